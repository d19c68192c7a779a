#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "sidebar/NewsPage.h"
#include "sidebar/gtk/FetchWait.h"
#include "sidebar/gtk/SidebarTestSupport.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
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

// Each laid-out line of `text` that does not fit the part of the box its
// holder shows, or that begins inside a word.
std::vector<std::string> linesOutsideTheBox(Gtk::TextView& text, Gtk::Widget& holder)
{
    int left = 0, top = 0;
    text.translate_coordinates(holder, 0, 0, left, top);
    const int shownWidth = holder.get_allocated_width() - left;
    std::vector<std::string> faults;
    auto buffer = text.get_buffer();
    for (Gtk::TextIter start = buffer->begin(); !start.is_end();) {
        Gtk::TextIter end = start;
        if (!text.forward_display_line_end(end))
            end = buffer->end();
        int right = 0;
        for (Gtk::TextIter at = start; at != end; ++at) {
            if (g_unichar_isspace(*at))
                continue;  // spaces at a line's end may hang past it
            Gdk::Rectangle box;
            text.get_iter_location(at, box);
            int x = 0, y = 0;
            text.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, box.get_x() + box.get_width(), box.get_y(), x, y);
            right = std::max(right, x);
        }
        const std::string line = buffer->get_text(start, end);
        if (right > shownWidth)
            faults.push_back("\"" + line + "\" reaches " + std::to_string(right) + " px of " + std::to_string(shownWidth));
        Gtk::TextIter before = start;
        if (!start.is_start() && before.backward_char() && !g_unichar_isspace(*before))
            faults.push_back("\"" + line + "\" begins inside a word");
        start = end;
        if (!text.forward_display_line(start))
            break;
    }
    return faults;
}

// A long story wraps at word boundaries inside the shown part of the box from
// the first frame it is drawn in, at start-up and after a change of category;
// also where the theme's scroll bar is narrower than the part cut off.
class LongStoryTest : public NewsViewTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        NewsViewTest::SetUp();
        theme_->load_from_data(GetParam());
        Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), theme_,
                                                   GTK_STYLE_PROVIDER_PRIORITY_USER);
    }
    void TearDown() override
    {
        NewsViewTest::TearDown();
        Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), theme_);
    }

private:
    Glib::RefPtr<Gtk::CssProvider> theme_ = Gtk::CssProvider::create();
};

INSTANTIATE_TEST_SUITE_P(Themes, LongStoryTest,
                         ::testing::Values("", "scrollbar, scrollbar trough, scrollbar slider "
                                                               "{ padding: 0; margin: 0; border: 0; min-width: 2px; }"));

TEST_P(LongStoryTest, WrapsInsideTheBoxFromItsFirstFrame)
{
    const std::string stories[] = {
        "Monday's meeting of the committee was delayed when the spokesperson said that details would follow "
        "later in the week, after the ministers had met again with the delegates of every neighbouring state.",
        "Negotiators representing the administration and the opposition reconvened yesterday afternoon; "
        "spokespeople declined to characterise the atmosphere, though observers described it as constructive.",
    };
    server.route("/rss/topstories", feed({{"Long story here (AP)", server.url("/long1"), stories[0], "x"}}));
    server.route("/rss/world", feed({{"Another long story (AP)", server.url("/long2"), stories[1], "x"}}));
    openWindow(false);
    auto& text = widgetNamed<Gtk::TextView>(*window, "NewText");
    auto& holder = widgetNamed<Gtk::Widget>(*window, "Picture6");
    std::string shown;
    int frames = 0;
    std::vector<std::string> faults;
    text.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
        if (text.get_buffer()->get_text() == shown) {
            ++frames;
            for (std::string& fault : linesOutsideTheBox(text, holder))
                faults.push_back(std::move(fault));
        }
        return false;
    }, false);

    shown = stories[0];
    window->RunLoadSequence();
    ASSERT_EQ(storyText(), stories[0]);
    ASSERT_TRUE(waitFor([&] { return frames > 0; }));
    EXPECT_EQ(faults, std::vector<std::string>{});

    frames = 0;
    faults.clear();
    shown = stories[1];
    click("cmdright");
    ASSERT_EQ(storyText(), stories[1]);
    ASSERT_TRUE(waitFor([&] { return frames > 0; }));
    EXPECT_EQ(faults, std::vector<std::string>{});
}

} // namespace
} // namespace zelvo::test
