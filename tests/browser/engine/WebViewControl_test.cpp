/*
 * Runs a real web view in a GTK window against a loopback HTTP server and checks what the control
 * reports about loading, history, zoom, placement and document text. The fixture registers pages
 * and shows the window before the test body runs. A test that loads then navigates and waits until
 * the count of completed loads has risen and the control is idle. That count is shared between the
 * event recorder and the wait helpers, so it has to be read before a navigation starts. The last
 * test works without the fixture and looks at the folders and cookie file of the shared engine.
 */
#include "browser/engine/WebViewControl.h"

#include "base/Utf8.h"
#include "browser/engine/EngineTestSupport.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtk/gtk.h>

#include <unistd.h>

#include <array>
#include <filesystem>

namespace zelvo::engine {
namespace {

using namespace std::chrono_literals;

// Member order matters: events is built from control, so it must come after it, and server is
// declared first so that it outlives the view that loads from it.
class WebViewControlTest : public test::GuiTest {
protected:
    WebViewControlTest()
    {
        // The capital P is deliberate input for the document test, which has to search without
        // regard to case because serialised HTML writes tag names in lower case.
        server.route("/page.htm",
                     test::answer("<html><head><title>First page</title></head><body><P>124</P></body></html>"));
        server.route("/second.htm", test::answer("<title>Second page</title><p>two</p>"));
        server.route("/never", test::neverAnswer());
        gtk_container_add(GTK_CONTAINER(window), fixed);
        gtk_fixed_put(GTK_FIXED(fixed), control.widget(), 0, 0);
        gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
        gtk_widget_show_all(window);
    }
    // This body runs before the members are destroyed, so the window and the widgets in it go
    // while control and events still exist.
    ~WebViewControlTest() override { gtk_widget_destroy(window); }

    // Needs both conditions: a completion beyond the given count proves that a new load ended, and
    // Busy() shows that nothing else is still running. Pass 0 for the first load of a test.
    bool loadEnds(int completesBefore, std::chrono::milliseconds limit = 20s)
    {
        return test::waitFor([&] { return events.completes > completesBefore && !control.Busy(); }, limit);
    }

    bool load(const std::string& address)
    {
        // Read before Navigate, so that a completion arriving early still counts as new. A refused
        // address returns false at once through the && and does not wait out the 20 seconds.
        const int before = events.completes;
        return control.Navigate(address) && loadEnds(before);
    }

    test::LoopbackServer server;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    WebViewControl control{test::sharedEngine()};
    test::LoadEvents events{control};
};

TEST_F(WebViewControlTest, LoadsAPageAndReportsItsEnd)
{
    EXPECT_EQ(control.LocationURL(), "");
    EXPECT_FALSE(control.Busy());
    ASSERT_TRUE(control.Navigate(server.url("/page.htm")));
    // Checked before any waiting, so the control must count as busy from the moment Navigate
    // returns.
    EXPECT_TRUE(control.Busy());
    ASSERT_TRUE(loadEnds(0));
    EXPECT_EQ(events.completes, 1);
    EXPECT_EQ(control.LocationURL(), server.url("/page.htm"));
    EXPECT_EQ(control.LocationName(), "First page");
    ASSERT_FALSE(events.progress.empty());
    // The pair (-1, 10000) marks the end of a load and must come last. The pairs before it are
    // ordinary progress, from 0 up to their own maximum.
    EXPECT_EQ(events.progress.back(), std::make_pair(-1, 10000));
    // Written as i + 1 < size() because size() is unsigned: size() - 1 would wrap round on an
    // empty list.
    for (std::size_t i = 0; i + 1 < events.progress.size(); ++i) {
        EXPECT_GE(events.progress[i].first, 0);
        EXPECT_LE(events.progress[i].first, events.progress[i].second);
    }
}

TEST_F(WebViewControlTest, TypedHostNamesAndFilePathsLoad)
{
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
    ASSERT_TRUE(load(hostAndPort + "/second.htm"));
    EXPECT_EQ(control.LocationURL(), "http://" + hostAndPort + "/second.htm");
    EXPECT_EQ(control.LocationName(), "Second page");

    test::TempDir dir;
    // The space in the name checks that a plain path is turned into a valid file URL.
    test::writeFile(dir / "local page.htm", "<title>On disk</title>");
    ASSERT_TRUE(load((dir / "local page.htm").string()));
    EXPECT_EQ(control.LocationName(), "On disk")
        << control.LocationURL() << " " << control.Document().value_or("(none)");
    EXPECT_TRUE(control.LocationURL().starts_with("file://"));

    ASSERT_TRUE(load("about:blank"));
    EXPECT_EQ(control.LocationURL(), "about:blank");
    // Both addresses are turned down by the return value, so there is no load to wait for.
    EXPECT_FALSE(control.Navigate(""));
    EXPECT_FALSE(control.Navigate("javascript:alert(1)"));
}

TEST_F(WebViewControlTest, FailedLoadsStillComplete)
{
    std::string closed;
    {
        // This server lives only inside the block, so its address is kept but nobody answers there
        // when the load starts.
        test::LoopbackServer gone;
        closed = gone.url("/page.htm");
    }
    ASSERT_TRUE(load(closed));
    EXPECT_EQ(events.completes, 1);
    // No route exists for this path, so the server is reached but has no such page. It must count
    // as one more completion, like the refused connection before it.
    ASSERT_TRUE(load(server.url("/missing")));
    EXPECT_EQ(events.completes, 2);
    EXPECT_EQ(events.progress.back().first, -1);
}

TEST_F(WebViewControlTest, StopEndsANeverAnsweringLoad)
{
    ASSERT_TRUE(control.Navigate(server.url("/never")));
    // Waiting for the hit makes sure the request is already at the server when Stop is called; the
    // next test covers a Stop that comes before that.
    ASSERT_TRUE(test::waitFor([&] { return server.hits("/never") > 0; }, 10s));
    EXPECT_TRUE(control.Busy());
    EXPECT_EQ(events.completes, 0);
    EXPECT_TRUE(control.Stop());
    ASSERT_TRUE(loadEnds(0, 5s));
    EXPECT_EQ(events.completes, 1);
}

TEST_F(WebViewControlTest, StopRightAfterNavigateStillEndsTheLoad)
{
    ASSERT_TRUE(control.Navigate(server.url("/never")));
    EXPECT_TRUE(control.Stop());
    ASSERT_TRUE(loadEnds(0, 5s)) << events.completes << " hits " << server.hits("/never");
    // Leaves time for a second, late completion to show up; the count must still be 1 afterwards.
    test::spinFor(300ms);
    EXPECT_EQ(events.completes, 1);
    EXPECT_FALSE(control.Busy());
}

TEST_F(WebViewControlTest, ArchivesGoToTheDownloadHandler)
{
    server.route("/ZelvoQV.zip", test::answer(std::string(3000, '\x01'), "application/zip"));
    std::vector<std::string> downloads;
    control.onDownloadRequested = [&](const std::string& uri) { downloads.push_back(uri); };
    ASSERT_TRUE(load(server.url("/page.htm")));
    // A load that turns into a download still has to complete, or this helper would time out. The
    // page shown before keeps its address and title.
    ASSERT_TRUE(load(server.url("/ZelvoQV.zip")));
    EXPECT_EQ(downloads, std::vector<std::string>{server.url("/ZelvoQV.zip")});
    EXPECT_EQ(control.LocationURL(), server.url("/page.htm"));
    EXPECT_EQ(control.LocationName(), "First page");
}

TEST_F(WebViewControlTest, HistoryStepsOnlyWhereThereIsHistory)
{
    // Before the first page there is nothing to go back to, forward to or reload, and the refused
    // calls must not raise a completion either.
    EXPECT_FALSE(control.GoBack());
    EXPECT_FALSE(control.GoForward());
    EXPECT_FALSE(control.Refresh());
    EXPECT_EQ(events.completes, 0);
    ASSERT_TRUE(load(server.url("/page.htm")));
    EXPECT_FALSE(control.GoBack());
    ASSERT_TRUE(load(server.url("/second.htm")));
    ASSERT_TRUE(control.GoBack());
    // The title is still "Second page" when GoBack returns, so waiting for the other title cannot
    // succeed too early.
    ASSERT_TRUE(test::waitFor([&] { return control.LocationName() == "First page" && !control.Busy(); }, 20s));
    ASSERT_TRUE(control.GoForward());
    ASSERT_TRUE(test::waitFor([&] { return control.LocationName() == "Second page" && !control.Busy(); }, 20s));
}

TEST_F(WebViewControlTest, DocumentIsTheOuterHtml)
{
    EXPECT_FALSE(control.Document());
    ASSERT_TRUE(load(server.url("/page.htm")));
    const auto doc = control.Document();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->starts_with("<html>")) << *doc;
    EXPECT_NE(utf8::findNoCase(*doc, "<P>124"), std::string::npos) << *doc;
}

TEST_F(WebViewControlTest, ZoomLevelsStayInRange)
{
    int level = -1;
    // Without an input value the call reads the current level into the last argument; with one it
    // sets the level.
    ASSERT_TRUE(control.ExecWB(19, 2, std::nullopt, level));
    EXPECT_EQ(level, 2);
    // Covers both ends of the range and ends on 3, which the last check relies on to show that the
    // refused calls changed nothing.
    for (int set : {0, 4, 3}) {
        ASSERT_TRUE(control.ExecWB(19, 2, set, level));
        ASSERT_TRUE(control.ExecWB(19, 2, std::nullopt, level));
        EXPECT_EQ(level, set);
    }
    EXPECT_FALSE(control.ExecWB(19, 2, 5, level));
    EXPECT_FALSE(control.ExecWB(19, 2, -1, level));
    EXPECT_FALSE(control.ExecWB(6, 2, std::nullopt, level));
    ASSERT_TRUE(control.ExecWB(19, 2, std::nullopt, level));
    EXPECT_EQ(level, 3);
}

TEST_F(WebViewControlTest, BundledSitePagesLoad)
{
    ASSERT_TRUE(load("zelvo-site://velmarch/ZelvoStatus.htm"));
    EXPECT_EQ(control.LocationName(), "Zelvo status");
    const auto doc = control.Document();
    ASSERT_TRUE(doc);
    EXPECT_NE(utf8::findNoCase(*doc, "<P>123"), std::string::npos);
    // An unknown bundled page still completes and shows a page of its own. The load after it has
    // no title, so the old "Not found" must not linger.
    ASSERT_TRUE(load("zelvo-site://velmarch/no-such-page.htm"));
    EXPECT_EQ(control.LocationName(), "Not found");
    ASSERT_TRUE(load(server.url("/never-started")));
    EXPECT_EQ(control.LocationName(), "");
}

TEST_F(WebViewControlTest, PlaceAndVisibilityInTwipsReachTheWidget)
{
    // One pixel is 15 twips: 150 and 300 become position 10, 20, and 6000 by 4500 becomes 400 by
    // 300 pixels. The getters still return twips.
    control.SetLeft(150);
    control.SetTop(300);
    control.SetWidth(6000);
    control.SetHeight(4500);
    EXPECT_EQ(control.Left(), 150);
    EXPECT_EQ(control.Height(), 4500);
    int x = -1, y = -1, w = -1, h = -1;
    gtk_container_child_get(GTK_CONTAINER(fixed), control.widget(), "x", &x, "y", &y, nullptr);
    gtk_widget_get_size_request(control.widget(), &w, &h);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);

    EXPECT_TRUE(control.Visible());
    control.SetVisible(false);
    EXPECT_FALSE(control.Visible());
    EXPECT_FALSE(gtk_widget_get_visible(control.widget()));
}

TEST_F(WebViewControlTest, PlaceRoundsEveryEdgeAloneLikeTheWindowsControls)
{
    // Left 0.47 px and width 1.07 px: the right edge lands on 1.53 px, so the
    // view is 2 px wide, where rounding the width alone would give 1.
    control.SetLeft(7);
    control.SetWidth(16);
    // The top edge, 22.5 / 15 = 1.5 px, goes to 2 and the bottom edge, 37.5 / 15 = 2.5 px, to 3,
    // which gives height 1. Halves must round up: rounding them to even would put both edges on 2
    // and leave no height.
    control.SetTop(22.5);
    control.SetHeight(15);
    int x = -1, y = -1, w = -1, h = -1;
    gtk_container_child_get(GTK_CONTAINER(fixed), control.widget(), "x", &x, "y", &y, nullptr);
    gtk_widget_get_size_request(control.widget(), &w, &h);
    EXPECT_EQ((std::array{x, y, w, h}), (std::array{0, 2, 2, 1}));
}

TEST(EngineContextSetup, KeepsCookiesInItsOwnFolderAndSkipsTheSandboxAsRoot)
{
    auto& engine = test::sharedEngine();
    EXPECT_TRUE(engine.paths().dataDir.string().ends_with("zelvo/web"));
    EXPECT_TRUE(std::filesystem::is_directory(engine.paths().dataDir));
    EXPECT_TRUE(std::filesystem::is_directory(engine.paths().cacheDir));
    // Only root has a fixed expectation here; for other users the result is not checked.
    if (geteuid() == 0) {
        EXPECT_FALSE(engine.sandboxEnabled());
    }

    test::LoopbackServer server;
    // Max-Age makes the cookie outlast the session; a session cookie would not have to be written
    // to disk.
    server.route("/cookie",
                 test::answer("<title>c</title>", "text/html", 200, {{"Set-Cookie", "zelvo=1; Max-Age=3600"}}));
    WebViewControl control(engine);
    test::LoadEvents events(control);
    ASSERT_TRUE(control.Navigate(server.url("/cookie")));
    ASSERT_TRUE(test::waitFor([&] { return events.completes > 0; }, 20s));
    // The cookie store may write its file some time after the load has ended, so this waits
    // instead of checking once.
    EXPECT_TRUE(test::waitFor([&] { return std::filesystem::exists(engine.paths().dataDir / "cookies.sqlite"); }, 10s));
}

} // namespace
} // namespace zelvo::engine
