#include "base/ShownLines.h"
#include "base/Utf8.h"
#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "sidebar/NewsCache.h"
#include "sidebar/NewsPage.h"
#include "sidebar/gtk/FetchWait.h"
#include "sidebar/gtk/SidebarTestSupport.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

struct Story {
    std::string title;
    std::string link;
    std::string description; // as it stands in the feed (escaped)
    std::string pubDate;
};

std::string rss(const std::vector<Story>& stories)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>t</title>";
    for (const Story& s : stories)
        xml += "<item><title>" + s.title + "</title><link>" + s.link + "</link><description>" + s.description
            + "</description><pubDate>" + s.pubDate + "</pubDate></item>";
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
        server.route(
            "/rss/topstories",
            feed({
                {"Storm hits the coast today (AP)", server.url("/story1"), "&lt;p&gt;Winds &amp;amp; rain&lt;/p&gt;",
                 "Mon, 03 Mar 2008 10:00:00 GMT"},
                {"Markets rally again (Reuters)", server.url("/story2"), "Stocks up", "Mon, 03 Mar 2008 11:00:00 GMT"},
            }));
        server.route(
            "/rss/world",
            feed({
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
    EXPECT_EQ(newsPage(),
              NewsPageText({"Storm hits the coast today (AP)", server.url("/story1"), "<p>Winds &amp; rain</p>",
                            "Mon, 03 Mar 2008 10:00:00 GMT"}));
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

    click("cmdright"); // U.S. News: not served, so it says so
    EXPECT_EQ(caption("labelCategory"), "U.S. News");
    EXPECT_EQ(caption("NewHead"), "News unavailable");
    EXPECT_EQ(storyText(), "");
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
    EXPECT_EQ(caption("NewHead"), "News unavailable");
    EXPECT_EQ(storyText(), "");
    EXPECT_EQ(newsPage(), NewsPageText({"", "", "", "No Information"}));
    // The photo is still tried after the feeds gave up.
    bool photoTried = false;
    for (const std::string& r : server.requests())
        photoTried = photoTried || r.rfind("/api/rest_v1/feed/featured/", 0) == 0;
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
    EXPECT_EQ(server.hits("/rss/topstories"), 1); // the late answer is dropped, no second load follows
    EXPECT_EQ(caption("labelCategory"), "World News");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
    EXPECT_EQ(storyText(), "Envoys meet");
    click("cmdNewStory");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
    int photoRequests = 0;
    for (const std::string& r : server.requests())
        photoRequests += r.rfind("/api/rest_v1/feed/featured/", 0) == 0 ? 1 : 0;
    EXPECT_EQ(photoRequests, 2); // today's and yesterday's, once
}

// Feeds in the formats sites publish today, at addresses the user chose.
TEST_F(NewsViewTest, AtomAndRss1FeedsThroughTheWholeNewsArea)
{
    writeFile(settingsFile(),
              "home_page=" + server.url("/home.htm") + "\nnews_feed_1=" + server.url("/feeds/top.atom")
                  + "\nnews_feed_2=" + server.url("/feeds/world.rdf") + "\n");
    server.route("/feeds/top.atom",
                 LoopbackServer::Response{
                     .contentType = "application/atom+xml",
                     .body =
                         "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>T</title>"
                         "<entry><title>Atom headline here (AP)</title><link rel=\"self\" href=\"/self\"/>"
                         "<link href=\"../story/atom1\"/><summary type=\"html\">&lt;p&gt;Atom &amp;amp; text&lt;/p&gt;"
                         "</summary><updated>2024-05-01T10:00:00Z</updated></entry></feed>"});
    server.route(
        "/feeds/world.rdf",
        LoopbackServer::Response{
            .contentType = "application/rdf+xml",
            .body = "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                    "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                    "<channel><title>W</title></channel><item><title>RDF story from afar (AFP)</title>"
                    "<link>"
                + server.url("/story/rdf1")
                + "</link><description>Old format</description>"
                  "<dc:date>2024-06-01</dc:date></item></rdf:RDF>"});
    MainWindow& w = openWindow();
    EXPECT_EQ(server.hits("/rss/topstories"), 0);
    EXPECT_EQ(caption("labelCategory"), "Top Stories");
    EXPECT_EQ(caption("NewHead"), "Atom headline");
    EXPECT_EQ(storyText(), "Atom + text");
    EXPECT_EQ(newsPage(),
              NewsPageText({"Atom headline here (AP)", server.url("/story/atom1"), "<p>Atom &amp; text</p>",
                            "2024-05-01T10:00:00Z"}));
    clickBox(widgetNamed<Gtk::Widget>(w, "NewHead"));
    EXPECT_TRUE(waitFor([&] { return server.hits("/story/atom1") == 1; }));

    click("cmdright");
    EXPECT_EQ(caption("labelCategory"), "World News");
    EXPECT_EQ(caption("NewHead"), "RDF story from");
    EXPECT_EQ(storyText(), "Old format");
    EXPECT_NE(newsPage().find("2024-06-01"), std::string::npos);
}

// Every way a feed can fail says so on the title line; the story button then
// tries the category shown again.
TEST_F(NewsViewTest, FailedCategoriesSayNewsUnavailableAndTheStoryButtonRetries)
{
    bool worldFixed = false;
    server.route("/rss/world", [&](const std::string&) {
        if (worldFixed)
            return feed({{"Talks resume in capital city (AFP)", server.url("/world1"), "Envoys meet", "x"}});
        return LoopbackServer::Response{.status = 500, .body = "<html>down</html>"};
    });
    server.route("/rss/us", LoopbackServer::Response{.never = true});
    server.route("/rss/tech", LoopbackServer::Response{.body = "<html><body>moved</body></html>"});
    server.route("/rss/business",
                 LoopbackServer::Response{.contentType = "application/rss+xml",
                                          .body = "<rss version=\"2.0\"><channel><title>e</title></channel></rss>"});
    openWindow();
    for (const char* category : {"World News", "U.S. News", "Technology", "Business News"}) {
        SCOPED_TRACE(category);
        click("cmdright");
        EXPECT_EQ(caption("labelCategory"), category);
        EXPECT_EQ(caption("NewHead"), "News unavailable");
        EXPECT_EQ(storyText(), "");
        const int requests = static_cast<int>(server.requests().size());
        click("cmdNewStory"); // tries this category again: still nothing
        EXPECT_GT(static_cast<int>(server.requests().size()), requests);
        EXPECT_EQ(caption("NewHead"), "News unavailable");
    }
    for (int i = 0; i < 9; ++i) // round to row 2
        click("cmdright");
    ASSERT_EQ(caption("labelCategory"), "World News");
    EXPECT_EQ(caption("NewHead"), "News unavailable");
    worldFixed = true;
    click("cmdNewStory");
    EXPECT_EQ(caption("NewHead"), "Talks resume in capital");
    EXPECT_EQ(storyText(), "Envoys meet");
    const int worldHits = server.hits("/rss/world");
    click("cmdNewStory"); // stories again: the button steps, it does not reload
    EXPECT_EQ(server.hits("/rss/world"), worldHits);
}

// The last good copy of a feed, across runs of the window: asked about with
// its ETag, shown when the service fails, replaced when the feed changed, and
// no longer shown once it is over a week old.
TEST_F(NewsViewTest, TheLastGoodCopyOfAFeedCarriesOverToTheNextRun)
{
    enum class Answer { Current, Error, Silence };
    Answer answer = Answer::Current;
    std::string etag = "\"v1\"";
    std::vector<Story> stories = {{"Storm hits the coast today (AP)", server.url("/story1"), "Winds", "d1"}};
    std::vector<std::string> askedWith; // the If-None-Match of each request
    server.route("/rss/topstories", [&](const std::string&) {
        const auto& headers = server.requestHeaders().back();
        const auto asked = headers.find("if-none-match");
        askedWith.push_back(asked == headers.end() ? "" : asked->second);
        if (answer == Answer::Error)
            return LoopbackServer::Response{.status = 500, .body = "<html>down</html>"};
        if (answer == Answer::Silence)
            return LoopbackServer::Response{.never = true};
        if (asked != headers.end() && asked->second == etag)
            return LoopbackServer::Response{.status = 304, .contentType = "", .body = ""};
        LoopbackServer::Response r = feed(stories);
        r.headers = {{"ETag", etag}, {"Last-Modified", "Mon, 03 Mar 2008 10:00:00 GMT"}};
        return r;
    });
    const auto run = [&] {
        window.reset();
        askedWith.clear();
        openWindow();
    };

    // First run: the feed, then the second load of the opening is answered "not modified".
    run();
    EXPECT_EQ(askedWith, (std::vector<std::string>{"", "\"v1\""}));
    EXPECT_EQ(caption("NewHead"), "Storm hits the coast ");
    struct stat info {};
    ASSERT_EQ(::stat(newsCacheDir().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The service fails, then stays silent: the copy is shown.
    for (Answer failing : {Answer::Error, Answer::Silence}) {
        answer = failing;
        run();
        EXPECT_EQ(askedWith, (std::vector<std::string>{"\"v1\"", "\"v1\""}));
        EXPECT_EQ(caption("NewHead"), "Storm hits the coast ");
        EXPECT_EQ(storyText(), "Winds");
    }

    // The feed changed: the new one is shown and kept.
    answer = Answer::Current;
    etag = "\"v2\"";
    stories = {{"Markets rally again (Reuters)", server.url("/story2"), "Stocks up", "d2"}};
    run();
    EXPECT_EQ(caption("NewHead"), "Markets rally ");
    answer = Answer::Error;
    run();
    EXPECT_EQ(askedWith.front(), "\"v2\"");
    EXPECT_EQ(caption("NewHead"), "Markets rally ");

    // A copy more than a week old is not shown.
    NewsCache cache(newsCacheDir());
    std::optional<CachedFeed> copy = cache.load(server.url("/rss/topstories"));
    ASSERT_TRUE(copy);
    copy->storedAt = static_cast<std::int64_t>(std::time(nullptr)) - kCachedFeedMaxAgeSeconds - 3600;
    ASSERT_EQ(cache.store(*copy).error(), "");
    run();
    EXPECT_EQ(caption("NewHead"), "News unavailable");
    EXPECT_EQ(storyText(), "");
}

// A story with a line too long for the box to lay out quickly (a feed's
// garbage, a key in the text) reaches the box broken into lines it can lay
// out; nothing of it is lost, and the news page keeps it as it came.
// So is a title far longer than the two lines of its caption: the caption
// gets only what it could show.
TEST_F(NewsViewTest, AStoryLineTooLongForTheBoxIsShownBroken)
{
    const std::string token(5 * kLongestShownWordBytes, 'Q');
    const std::string story = "Key: " + token + " ends";
    std::string title;
    while (title.size() < 64 * 1024)
        title += "caf\xC3\xA9 ";
    server.route("/rss/topstories", feed({{title + "(AP)", server.url("/key"), story, "x"}}));
    openWindow();
    auto& head = dynamic_cast<Gtk::Label&>(*widgetNamed<Gtk::Bin>(*window, "NewHead").get_child());
    EXPECT_TRUE(head.get_layout()->is_ellipsized());
    const std::string headShown = head.get_text();
    EXPECT_EQ(utf8::length(headShown), kLongestShownCaptionChars);
    EXPECT_TRUE(title.starts_with(headShown));
    std::string shown = storyText();
    std::size_t longestWord = 0;
    for (std::size_t start = 0; start <= shown.size();) {
        const std::size_t end = std::min(shown.find_first_of(" \n", start), shown.size());
        longestWord = std::max(longestWord, end - start);
        start = end + 1;
    }
    EXPECT_LE(longestWord, kLongestShownWordBytes);
    std::erase(shown, '\n');
    EXPECT_TRUE(shown == story);
    EXPECT_NE(newsPage().find(story), std::string::npos);
}

// A story of MBs comes into the box a piece at a time, whole in the end; a
// story chosen meanwhile replaces it, with nothing of the first following.
TEST_F(NewsViewTest, ALongStoryFillsTheBoxInPiecesUntilAnotherIsChosen)
{
    std::string story;
    while (story.size() < 2'000'000)
        story += "a paragraph that never ends ";
    server.route("/rss/topstories",
                 feed({{"Long story (AP)", server.url("/long"), story, "x"},
                       {"Short story (AP)", server.url("/short"), "Brief", "x"}}));
    openWindow();
    const auto storyShown = [&] {
        std::string shown = storyText();
        std::erase(shown, '\n');
        return shown;
    };
    ASSERT_TRUE(waitFor([&] { return storyShown().size() == story.size(); }, 60s));
    EXPECT_TRUE(storyShown() == story);

    click("cmdNewStory");
    EXPECT_EQ(storyText(), "Brief");
    click("cmdNewStory");
    ASSERT_LT(storyText().size(), story.size()) << "the long story came whole: nothing left to stop";
    click("cmdNewStory");
    spinFor(500ms);
    EXPECT_EQ(storyText(), "Brief");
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
                continue; // spaces at a line's end may hang past it
            Gdk::Rectangle box;
            text.get_iter_location(at, box);
            int x = 0, y = 0;
            text.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, box.get_x() + box.get_width(), box.get_y(), x, y);
            right = std::max(right, x);
        }
        const std::string line = buffer->get_text(start, end);
        if (right > shownWidth)
            faults.push_back("\"" + line + "\" reaches " + std::to_string(right) + " px of "
                             + std::to_string(shownWidth));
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
                         ::testing::Values("",
                                           "scrollbar, scrollbar trough, scrollbar slider "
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
    text.signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
            if (text.get_buffer()->get_text() == shown) {
                ++frames;
                for (std::string& fault : linesOutsideTheBox(text, holder))
                    faults.push_back(std::move(fault));
            }
            return false;
        },
        false);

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
