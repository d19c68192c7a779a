/*
 * Takes a LightControl through loads, failures, stopping, downloads, history and zoom, with an
 * HttpFetcher and a loopback server behind it. Navigate() returns at once and the outcome arrives
 * later on the main loop, so LoadEvents counts the completion events and loadEnds() waits for that
 * count to rise. Tests pass in the number of loads finished so far, starting from 0. Failed,
 * stopped and download loads raise the completion event as well, which is why the tests look at
 * title and document to tell how a load ended.
 */
#include "browser/engine/LightControl.h"

#include "base/Utf8.h"
#include "browser/engine/EngineTestSupport.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"

namespace zelvo::engine {
namespace {

using namespace std::chrono_literals;

class LightControlTest : public test::GuiTest {
protected:
    LightControlTest()
    {
        server.route("/ZelvoStatus.htm",
                     test::answer("<html><head><title>Status</title></head><body><P>124</P></body></html>"));
        server.route("/other.htm", test::answer("<title>Other</title>"));
        server.route("/never", test::neverAnswer());
    }

    // `completesBefore` is the number of loads already finished; without it, the event of an
    // earlier load would pass for this one. Busy() is checked too, since a completion handler may
    // have started another load.
    bool loadEnds(int completesBefore, std::chrono::milliseconds limit = 10s)
    {
        return test::waitFor([&] { return events.completes > completesBefore && !control.Busy(); }, limit);
    }

    // The order counts: the control is built on the fetcher, and `events` sets its callbacks on
    // the control.
    test::LoopbackServer server;
    HttpFetcher fetcher;
    LightControl control{fetcher};
    test::LoadEvents events{control};
};

TEST_F(LightControlTest, ReadsTitleAndDocumentOfAPage)
{
    EXPECT_FALSE(control.Busy());
    EXPECT_EQ(control.LocationURL(), "");
    EXPECT_FALSE(control.Document());
    ASSERT_TRUE(control.Navigate(server.url("/ZelvoStatus.htm")));
    EXPECT_TRUE(control.Busy());
    ASSERT_TRUE(loadEnds(0));
    EXPECT_EQ(events.completes, 1);
    EXPECT_EQ(control.LocationURL(), server.url("/ZelvoStatus.htm"));
    EXPECT_EQ(control.LocationName(), "Status");
    const auto doc = control.Document();
    ASSERT_TRUE(doc);
    EXPECT_NE(utf8::findNoCase(*doc, "<P>124"), std::string::npos) << *doc;
    ASSERT_FALSE(events.progress.empty());
    // The last progress event carries -1 in place of a position, which marks the end of the load.
    EXPECT_EQ(events.progress.back().first, -1);
}

TEST_F(LightControlTest, FailedLoadsEndWithoutADocument)
{
    // Keeps the /never round short, as that load ends only by timeout.
    control.setTimeout(300ms);
    std::string closed;
    {
        test::LoopbackServer gone;
        closed = gone.url("/page");
    }
    int completes = 0;
    // Each round first loads a good page, so there is a title and a document for the failing load
    // to clear. The address still moves to the failed one. With two loads a round, the first round
    // waits past 0 and then 1, and three rounds give 6 completions.
    for (const std::string& url : {server.url("/never"), server.url("/missing"), closed}) {
        ASSERT_TRUE(control.Navigate(server.url("/other.htm")));
        ASSERT_TRUE(loadEnds(completes++));
        ASSERT_TRUE(control.Document());
        ASSERT_TRUE(control.Navigate(url));
        ASSERT_TRUE(loadEnds(completes++, 5s)) << url;
        EXPECT_EQ(control.LocationURL(), url);
        EXPECT_EQ(control.LocationName(), "");
        EXPECT_FALSE(control.Document()) << url;
    }
    EXPECT_EQ(events.completes, 6);
}

TEST_F(LightControlTest, PagesOverTheSizeCapFail)
{
    server.route("/big", test::answer("<title>Big</title>" + std::string(5000, 'x')));
    // The page is over 5000 bytes against a cap of 1000. Its title lies within the first 1000
    // bytes and still must not be used.
    control.setMaxBytes(1000);
    ASSERT_TRUE(control.Navigate(server.url("/big")));
    ASSERT_TRUE(loadEnds(0));
    EXPECT_EQ(control.LocationName(), "");
    EXPECT_FALSE(control.Document());
}

TEST_F(LightControlTest, StopEndsANeverAnsweringLoad)
{
    ASSERT_TRUE(control.Navigate(server.url("/never")));
    test::spinFor(100ms);
    EXPECT_TRUE(control.Busy());
    // Stop() raises the completion event before it returns. The later wait shows that the
    // abandoned fetch does not report a second time, and a Stop() with nothing loading succeeds
    // without an event.
    EXPECT_TRUE(control.Stop());
    EXPECT_FALSE(control.Busy());
    EXPECT_EQ(events.completes, 1);
    test::spinFor(200ms);
    EXPECT_EQ(events.completes, 1);
    EXPECT_TRUE(control.Stop());
    EXPECT_EQ(events.completes, 1);
}

TEST_F(LightControlTest, ArchivesGoToTheDownloadHandler)
{
    // The first answer is an archive by its content type. The second claims to be text/html, but
    // its address ends in .zip and its body begins with PK; it must reach the download handler
    // too.
    server.route("/ZelvoQV.zip", test::answer(std::string(3000, '\x01'), "application/zip"));
    server.route("/sneaky.zip", test::answer("PK", "text/html"));
    std::vector<std::string> downloads;
    control.onDownloadRequested = [&](const std::string& uri) { downloads.push_back(uri); };
    ASSERT_TRUE(control.Navigate(server.url("/other.htm")));
    ASSERT_TRUE(loadEnds(0));
    ASSERT_TRUE(control.Navigate(server.url("/ZelvoQV.zip")));
    ASSERT_TRUE(loadEnds(1));
    ASSERT_TRUE(control.Navigate(server.url("/sneaky.zip")));
    ASSERT_TRUE(loadEnds(2));
    EXPECT_EQ(downloads, (std::vector<std::string>{server.url("/ZelvoQV.zip"), server.url("/sneaky.zip")}));
    // A load that turns into a download leaves the page before it in place, with its address and
    // title.
    EXPECT_EQ(control.LocationURL(), server.url("/other.htm"));
    EXPECT_EQ(control.LocationName(), "Other");
}

TEST_F(LightControlTest, AHandlerMayStartTheNextLoad)
{
    // Navigate() is called here from inside the control's own callback, so the control must not
    // overwrite the new load with what remains of the old one.
    control.onDownloadRequested = [&](const std::string&) { control.Navigate(server.url("/other.htm")); };
    server.route("/ZelvoQV.zip", test::answer("PK", "application/zip"));
    ASSERT_TRUE(control.Navigate(server.url("/ZelvoQV.zip")));
    ASSERT_TRUE(test::waitFor([&] { return control.LocationName() == "Other" && !control.Busy(); }, 10s));

    bool chained = false;
    // This replaces the counter set by LoadEvents, so loadEnds() cannot be used from here on.
    // `chained` limits the handler to one extra load; without it each completion would start the
    // next.
    control.DownloadComplete = [&] {
        if (!chained)
            control.Navigate(server.url("/ZelvoStatus.htm"));
        chained = true;
    };
    ASSERT_TRUE(control.Navigate(server.url("/other.htm")));
    ASSERT_TRUE(test::waitFor([&] { return control.LocationName() == "Status" && !control.Busy(); }, 10s));
}

TEST_F(LightControlTest, LoadsBundledPagesFilesAndBlank)
{
    ASSERT_TRUE(control.Navigate("zelvo-site://velmarch/ZelvoStatus.htm"));
    ASSERT_TRUE(loadEnds(0));
    EXPECT_EQ(control.LocationName(), "Zelvo status");
    ASSERT_TRUE(control.Document());
    EXPECT_NE(utf8::findNoCase(*control.Document(), "<P>123"), std::string::npos);

    ASSERT_TRUE(control.Navigate("about:blank"));
    ASSERT_TRUE(loadEnds(1));
    EXPECT_EQ(control.LocationURL(), "about:blank");
    // A blank page still has a document, unlike a failed load, which has none.
    EXPECT_EQ(control.Document(), "<html><head></head><body></body></html>");

    // Empty or blank text is refused at once and starts no load.
    EXPECT_FALSE(control.Navigate(""));
    EXPECT_FALSE(control.Navigate("  "));
    EXPECT_FALSE(control.Busy());
}

TEST_F(LightControlTest, HistoryStepsBackAndForward)
{
    EXPECT_FALSE(control.GoBack());
    EXPECT_FALSE(control.GoForward());
    ASSERT_TRUE(control.Navigate(server.url("/ZelvoStatus.htm")));
    ASSERT_TRUE(loadEnds(0));
    EXPECT_FALSE(control.GoBack());
    ASSERT_TRUE(control.Navigate(server.url("/other.htm")));
    ASSERT_TRUE(loadEnds(1));
    // With Status and Other in the history, going back lands on the first entry, so a second step
    // back is refused; going forward reaches the last entry, so a further step forward is refused.
    ASSERT_TRUE(control.GoBack());
    ASSERT_TRUE(loadEnds(2));
    EXPECT_EQ(control.LocationName(), "Status");
    EXPECT_FALSE(control.GoBack());
    ASSERT_TRUE(control.GoForward());
    ASSERT_TRUE(loadEnds(3));
    EXPECT_EQ(control.LocationName(), "Other");
    EXPECT_FALSE(control.GoForward());
    ASSERT_TRUE(control.Refresh());
    ASSERT_TRUE(loadEnds(4));
    // Navigate, GoForward and Refresh each fetched the page again: history steps reload from the
    // server and do not reuse an earlier answer.
    EXPECT_EQ(server.hits("/other.htm"), 3);
}

TEST_F(LightControlTest, ZoomLevelsAndPlace)
{
    int level = -1;
    // Without a value the call reads the current level into `level`; with one it sets it. The
    // level starts at 2, 4 is accepted, and 5 and -1 are refused. The last read still gives 4, so
    // a refused value changes nothing.
    ASSERT_TRUE(control.ExecWB(19, 2, std::nullopt, level));
    EXPECT_EQ(level, 2);
    EXPECT_TRUE(control.ExecWB(19, 2, 4, level));
    EXPECT_FALSE(control.ExecWB(19, 2, 5, level));
    EXPECT_FALSE(control.ExecWB(19, 2, -1, level));
    EXPECT_FALSE(control.ExecWB(20, 2, std::nullopt, level));
    ASSERT_TRUE(control.ExecWB(19, 2, std::nullopt, level));
    EXPECT_EQ(level, 4);

    // The control starts out not visible, yet it keeps the place it is given and returns the same
    // numbers.
    EXPECT_FALSE(control.Visible());
    control.SetWidth(1500);
    control.SetLeft(30);
    EXPECT_EQ(control.Width(), 1500);
    EXPECT_EQ(control.Left(), 30);
}

} // namespace
} // namespace zelvo::engine
