#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "sidebar/NewsPage.h"
#include "sidebar/gtk/FetchWait.h"
#include "sidebar/gtk/SidebarTestSupport.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

struct Story {
    std::string title;
    std::string link;
    std::string description;  // as it stands in the feed (escaped)
    std::string pubDate;
};

std::string rss(const std::vector<Story>& stories)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>t</title>";
    for (const Story& s : stories)
        xml += "<item><title>" + s.title + "</title><link>" + s.link + "</link><description>" + s.description +
               "</description><pubDate>" + s.pubDate + "</pubDate></item>";
    return xml + "</channel></rss>";
}

LoopbackServer::Response feed(const std::vector<Story>& stories)
{
    return {.contentType = "application/rss+xml", .body = rss(stories)};
}

class NewsViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        saved_ = sidebarTimeouts();
        sidebarTimeouts().feed = 400ms;
        sidebarTimeouts().photo = 400ms;
        server.route("/rss/topstories", feed({
            {"Storm hits the coast today (AP)", server.url("/story1"), "&lt;p&gt;Winds &amp;amp; rain&lt;/p&gt;",
             "Mon, 03 Mar 2008 10:00:00 GMT"},
            {"Markets rally again (Reuters)", server.url("/story2"), "Stocks up", "Mon, 03 Mar 2008 11:00:00 GMT"},
        }));
        server.route("/rss/world", feed({
            {"Talks resume in capital city (AFP)", server.url("/world1"), "Envoys meet", "Tue, 04 Mar 2008"},
        }));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        sidebarTimeouts() = saved_;
    }

    std::string caption(const char* name) { return labelText(*window, name); }
    std::string storyText() { return widgetNamed<Gtk::TextView>(*window, "NewText").get_buffer()->get_text(); }
    void click(const char* button) { widgetNamed<Gtk::Button>(*window, button).clicked(); }
    std::string newsPage() { return readFile(dataFile(kNewsPageFileName)); }

private:
    SidebarTimeouts saved_;
};

TEST_F(NewsViewTest, FirstOpeningShowsTheFirstTopStory)
{
    MainWindow& w = openWindow();
    EXPECT_EQ(caption("labelCategory"), "Top Stories");
    // "(" is character 28: the caption keeps the first 21 characters.
    EXPECT_EQ(caption("NewHead"), "Storm hits the coast ");
    EXPECT_EQ(storyText(), "Winds + rain");
    EXPECT_EQ(newsPage(), NewsPageText({"Storm hits the coast today (AP)", server.url("/story1"),
                                        "<p>Winds &amp; rain</p>", "Mon, 03 Mar 2008 10:00:00 GMT"}));
    EXPECT_EQ(server.hits("/rss/topstories"), 2);
    const std::string pageUri = Glib::filename_to_uri(dataFile(kNewsPageFileName).string());
    EXPECT_TRUE(waitFor([&] { return w.webFeeds().LocationURL() == pageUri; }));
    EXPECT_TRUE(w.layout().SidebarOpen());

    clickBox(widgetNamed<Gtk::Widget>(w, "NewHead"));
    EXPECT_TRUE(waitFor([&] { return server.hits("/story1") == 1; }));
}

TEST_F(NewsViewTest, NextCategoryThenNextStory)
{
    openWindow();
    click("cmdright");
    EXPECT_EQ(caption("labelCategory"), "World News");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
    EXPECT_EQ(storyText(), "Envoys meet");
    EXPECT_NE(newsPage().find("Tue, 04 Mar 2008"), std::string::npos);

    // One story only: the next story is the same one again.
    click("cmdNewStory");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");

    click("cmdright");  // U.S. News: not served, so nothing new is shown
    EXPECT_EQ(caption("labelCategory"), "U.S. News");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
    EXPECT_EQ(storyText(), "Envoys meet");
}

TEST_F(NewsViewTest, NextStoryStepsThroughTheFeed)
{
    openWindow();
    click("cmdNewStory");
    EXPECT_EQ(caption("NewHead"), "Markets rally ");
    EXPECT_EQ(storyText(), "Stocks up");
    click("cmdNewStory");
    EXPECT_EQ(caption("NewHead"), "Storm hits the coast ");
}

TEST_F(NewsViewTest, SilentFeedLeavesTheWindowWorking)
{
    server.route("/rss/topstories", LoopbackServer::Response{.never = true});
    const auto start = std::chrono::steady_clock::now();
    MainWindow& w = openWindow();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(w.layout().SidebarOpen());
    EXPECT_EQ(caption("labelCategory"), "Top Stories");
    EXPECT_EQ(caption("NewHead"), "Retrieving data...");
    EXPECT_EQ(storyText(), "");
    EXPECT_EQ(newsPage(), NewsPageText({"", "", "", "No Information"}));
    // The photo is still tried after the feeds gave up.
    bool photoTried = false;
    for (const std::string& r : server.requests())
        photoTried = photoTried || r.rfind("/images/today/user/", 0) == 0;
    EXPECT_TRUE(photoTried);

    click("cmdright");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
}

TEST_F(NewsViewTest, ButtonPressDuringTheFirstLoadKeepsListAndStoryTogether)
{
    // The first request for the feed presses the button while the window waits for the answer.
    bool pressed = false;
    server.route("/rss/topstories", [&](const std::string&) {
        if (!pressed) {
            pressed = true;
            Glib::signal_idle().connect_once([&] { click("cmdright"); });
        }
        LoopbackServer::Response r = feed({{"Slow story arrives late (AP)", server.url("/slow"), "Late", "x"}});
        r.delay = 300ms;
        return r;
    });
    sidebarTimeouts().feed = 3000ms;
    openWindow();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(server.hits("/rss/topstories"), 1);  // the late answer is dropped, no second load follows
    EXPECT_EQ(caption("labelCategory"), "World News");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
    EXPECT_EQ(storyText(), "Envoys meet");
    click("cmdNewStory");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
    int photoRequests = 0;
    for (const std::string& r : server.requests())
        photoRequests += r.rfind("/images/today/user/", 0) == 0 ? 1 : 0;
    EXPECT_EQ(photoRequests, 2);  // this year's and last year's, once
}

} // namespace
} // namespace zelvo::test
