// Drives the real main window through the scenarios where Zelvo's own work
// could hold up the main loop, and reports per scenario how long its
// iterations took: the longest, the 99th percentile and every one over 16 ms
// with what ran in it. Needs a display with a window manager; run it through
// bench/window/run-on-own-display.sh, which makes a 2560 x 1440 screen.
//
//   WindowStalls_bench [--rounds N] [--report FILE] [--smoke]
//
// --smoke runs each scenario once and fails only on an error, never on a figure.

#include "app/gtk/AppServices.h"
#include "app/gtk/MainWindow.h"
#include "base/StallMonitor.h"
#include "browser/BrowserControl.h"
#include "browser/engine/EngineContext.h"
#include "browser/gtk/Pane.h"
#include "sidebar/PhotoOfTheDay.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/ScreenEvents.h"
#include "support/TempDir.h"
#include "support/WidgetEvents.h"
#include "ui/StallWatch.h"

#include <gdk/gdkx.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;
using namespace zelvo;
using test::spinFor;
using test::waitFor;

// GDK numbers the mouse buttons from 1 for the left one, which makes 3 the right one.
constexpr guint kRight = 3;

// Turns a failed expectation into an exception, which main prints and answers with exit status 1.
// The whole run stops there, so no report is printed for work that did not happen.
void require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// The description holds its HTML escaped, and the ampersand inside it escaped twice, so reading
// the XML still leaves tags and an entity for the story text to be stripped of.
std::string rssFeed(const std::string& category, int items)
{
    std::string out = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>" + category + "</title>";
    for (int i = 0; i < items; ++i)
        out += "<item><title>" + category + " story " + std::to_string(i) + "</title><link>http://127.0.0.1/story"
            + std::to_string(i) + "</link><description>&lt;p&gt;Story " + std::to_string(i)
            + " of the day, with &amp;amp; some &lt;b&gt;markup&lt;/b&gt;.&lt;/p&gt;</description>"
              "<pubDate>Sun, 13 Dec 2026 10:00:00 GMT</pubDate></item>";
    return out + "</channel></rss>";
}

// A feed of about 20 MB: few items, each with a long story, as full-text feeds send.
std::string largeFeed()
{
    // The story is built once, a little over 10,000 bytes, and used again in each item, so fewer
    // than 2,000 items reach the 20,000,000 bytes.
    std::string story;
    while (story.size() < 10'000)
        story += "A long paragraph of the full story, &lt;i&gt;with markup&lt;/i&gt; &amp;amp; entities. ";
    std::string out = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>large</title>";
    for (int i = 0; out.size() < 20'000'000; ++i)
        out += "<item><title>Large story " + std::to_string(i) + "</title><link>http://127.0.0.1/large"
            + std::to_string(i) + "</link><description>" + story + "</description></item>";
    return out + "</channel></rss>";
}

// Stories the story box cannot lay out as single lines: a key or an address
// with data in it (64 KB with no place to wrap), and 1 MB of words in one line.
std::string longLinesFeed()
{
    std::string words;
    while (words.size() < 1'000'000)
        words += "a paragraph that never ends ";
    const std::string stories[] = {std::string(65'536, 'Q'), words};
    std::string out = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>long lines</title>";
    // The bound is the number of entries in stories; change the two together.
    for (int i = 0; i < 2; ++i)
        out += "<item><title>Long line " + std::to_string(i) + "</title><link>http://127.0.0.1/line" + std::to_string(i)
            + "</link><description>" + stories[i] + "</description></item>";
    return out + "</channel></rss>";
}

// A photo as the service sends it: a few hundred KB of JPEG, 1600 x 1200.
std::string photoBytes()
{
    auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 1600, 1200);
    guint8* pixels = pixbuf->get_pixels();
    // A pixbuf may pad its rows, so a row starts at y * stride and not at y * 1600 * 3.
    const int stride = pixbuf->get_rowstride();
    // A fixed seed gives the same noise in each run. The noise keeps the JPEG from shrinking to
    // the small size a smooth gradient would have.
    unsigned seed = 12345;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600 * 3; ++x) {
            seed = seed * 1103515245u + 12345u;
            // x counts bytes, so x / 3 is the pixel column. For x = 2400 and y = 400 the gradient
            // is (800 + 400) / 12 = 100, and noise of 0 to 31 makes that 100 to 131.
            pixels[y * stride + x] = static_cast<guint8>((x / 3 + y) / 12 + ((seed >> 16) & 31));
        }
    gchar* buffer = nullptr;
    gsize size = 0;
    pixbuf->save_to_buffer(buffer, size, "jpeg");
    std::string bytes(buffer, size);
    // save_to_buffer hands over memory allocated by GLib; the string above has its own copy, so
    // the buffer is released here with g_free.
    g_free(buffer);
    return bytes;
}

// Runs the scenarios one after another against a single window and the loopback server. The order
// in run matters: the files and routes must exist before the window is built, and later scenarios
// start from what earlier ones leave, such as the open sidebar and the loaded notes. Each scenario
// names itself to the recorder first, and the figures that follow count for it until the next
// name.
class Bench {
public:
    Bench(int rounds, stalls::Recorder& recorder) : rounds_(rounds), recorder_(recorder) {}

    void run()
    {
        setUpProfile();
        startUp();
        storeBookmarks();
        magicBookmarks();
        splitAndMerge();
        sidebar();
        news();
        typeIntoNotes();
        resizeMaximized();
        recorder_.startScenario("shut-down (the window closes, saves finish)");
        {
            // A Scope names the work done up to the closing brace, so the report can say what ran
            // in a slow iteration. The small blocks keep the waiting that follows a click out of
            // that name.
            const stalls::Scope scope("bench: destroy the window");
            window_.reset();
        }
        // Keeps the main loop running after the window is gone, so that whatever its closing left
        // to do still falls into this scenario.
        spinFor(100ms);
    }

private:
    // Prepares what the window reads: service addresses that lead to the loopback server, routes
    // for the pages, feeds and photo, and the settings, bookmarks and notes files. It has to run
    // before startUp, which builds the window and loads from all this.
    void setUpProfile()
    {
        dataDir_ = home_ / "data";
        std::filesystem::create_directories(dataDir_);
        std::filesystem::create_directories(home_ / "config");
        const std::string site = server_.base() + "/";
        services_.addresses.makerSite = site;
        services_.addresses.newsFeeds = server_.base();
        services_.addresses.photoService = server_.base();
        services_.addresses.webSearch = server_.base();
        services_.addresses.encyclopedia = server_.url("/encyclopedia");
        services_.addresses.dictionary = server_.url("/dictionary");
        services_.addresses.donation = server_.base();
        services_.dataDir = dataDir_;
        services_.configDir = home_ / "config";
        services_.cacheDir = home_ / "cache";
        // The engine context is lent by pointer and stays owned by Bench, so it must outlive the
        // window.
        services_.engine = &engine_;
        server_.route("/ZelvoStatus.htm",
                      test::LoopbackServer::Response{.body = "<html><body><P>123</P></body></html>"});
        server_.route("/ZelvoUses.htm", test::LoopbackServer::Response{.body = "<html><body>uses</body></html>"});
        std::string page = "<html><head><title>Home</title></head><body><h1>Home</h1>";
        for (int i = 0; i < 200; ++i)
            page += "<p>Paragraph " + std::to_string(i) + " of an ordinary page, with <a href=\"/p" + std::to_string(i)
                + "\">a link</a>.</p>";
        server_.route("/home.htm", test::LoopbackServer::Response{.body = page + "</body></html>"});
        // These eight categories get 50 stories each; with world, us, oped and tech below they
        // make the twelve that news() steps through.
        for (const char* category :
             {"topstories", "business", "politics", "sports", "entertainment", "health", "oddlyenough", "science"})
            server_.route(
                std::string("/rss/") + category,
                test::LoopbackServer::Response{.contentType = "application/rss+xml", .body = rssFeed(category, 50)});
        // The categories the news scenario steps through: one with 10,000
        // stories, one of 20 MB, one whose server takes its time, one whose
        // stories are each one long line.
        server_.route(
            "/rss/world",
            test::LoopbackServer::Response{.contentType = "application/rss+xml", .body = rssFeed("world", 10'000)});
        server_.route("/rss/us",
                      test::LoopbackServer::Response{.contentType = "application/rss+xml", .body = largeFeed()});
        server_.route("/rss/oped",
                      test::LoopbackServer::Response{.contentType = "application/rss+xml", .body = longLinesFeed()});
        server_.route("/rss/tech",
                      test::LoopbackServer::Response{
                          .contentType = "application/rss+xml", .body = rssFeed("tech", 50), .delay = 1500ms});
        // The day's featured picture, at the size cap.
        const std::string feed = featuredFeedAddress(services_.addresses.photoService, localToday());
        // Thumbnail and full image both name the same picture, so either choice fetches the same
        // bytes.
        const std::string picture = server_.url("/photo.jpg");
        // The server takes paths, while featuredFeedAddress gives a whole address. Cutting off the
        // base works because photoService was set to that same base above.
        server_.route(feed.substr(server_.base().size()),
                      test::LoopbackServer::Response{.contentType = "application/json",
                                                     .body = "{\"image\":{\"thumbnail\":{\"source\":\"" + picture
                                                         + "\",\"width\":640,\"height\":480},\"image\":{\"source\":\""
                                                         + picture + "\"},\"file_page\":\""
                                                         + server_.url("/wiki/File:Photo.jpg") + "\"}}"});
        server_.route("/photo.jpg", test::LoopbackServer::Response{.contentType = "image/jpeg", .body = photoBytes()});
        // startUp waits for exactly this address in the top pane, so the two must stay the same.
        test::writeFile(home_ / "config" / "settings", "home_page=" + server_.url("/home.htm") + "\n");

        // 9,999 Magic Bookmarks: one addition fills the table of 10,000.
        std::string entries;
        // An entry is two lines, the name and then the address, each ended by CR LF.
        for (int i = 0; i < 9999; ++i)
            entries += "Site " + std::to_string(i) + "\r\nhttp://www.site" + std::to_string(i) + ".example/page\r\n";
        test::writeFile(dataDir_ / "MBQV.dll", entries);
        // The counter is the index of the last entry, counted from 0, so 9,999 entries give 9998.
        test::writeFile(dataDir_ / "MBCounter.dll", " 9998 \r\n");
        // A long-time user's notes: 10,000 lines, just under the 8 MiB the file may hold.
        std::string notes;
        std::string words;
        for (int i = 0; i < 130; ++i)
            words += "caf\u00e9 ";
        // A line is 12 bytes of number, 130 words of 6 bytes in UTF-8 and 2 bytes of line end, 794
        // in all. 10,000 of them make 7,940,000 bytes, below the limit of 8,388,608; a longer line
        // or more lines could pass it.
        for (int i = 0; i < 10'000; ++i) {
            char number[16];
            // The padding gives all lines the same length and yields the text "Note 05000" that
            // typeIntoNotes looks for at its end.
            std::snprintf(number, sizeof number, "Note %05d: ", i);
            notes += number + words + "\r\n";
        }
        test::writeFile(dataDir_ / "NotesQV.dll", notes);
    }

    void startUp()
    {
        // As the program does: built and loaded hidden behind the splash,
        // then shown maximized.
        recorder_.startScenario("start-up: load sequence (hidden)");
        window_ = std::make_unique<MainWindow>(services_);
        window_->maximize();
        {
            const stalls::Scope scope("load sequence");
            window_->RunLoadSequence();
        }
        recorder_.startScenario("start-up after the main window shows");
        {
            const stalls::Scope scope("bench: show the window");
            window_->show();
        }
        require(waitFor([&] { return window_->get_mapped(); }), "the main window never showed");
        // The page must have loaded before the next scenario, or its loading would be counted
        // there.
        require(waitFor([&] { return window_->pane(PaneId::Top).browser().LocationURL() == server_.url("/home.htm"); }),
                "the home page never loaded");
        // Work that start-up left for later gets time to run while this scenario is still the
        // current one. A single round, as with --smoke, waits for less.
        spinFor(rounds_ > 1 ? 3000ms : 1000ms);
    }

    Gtk::Widget& named(const std::string& name) { return test::widgetNamed(*window_, name); }

    void storeBookmarks()
    {
        recorder_.startScenario("storing a bookmark");
        // A full bar takes nothing more from its frame.
        for (int i = 0; i < std::min(rounds_, 26); ++i) {
            // The address differs in each round, so a click does not store the same one twice.
            window_->pane(PaneId::Top).setAddressText("http://www.store" + std::to_string(i) + ".example/");
            {
                const stalls::Scope scope("bench: right-click on BM1");
                test::pressButton(named("BM1"), kRight);
            }
            spinFor(100ms);
        }
        // Called before the next scenario is named, so that what the pending saves cost is counted
        // here.
        window_->finishSaves();
        spinFor(100ms);
    }

    void magicBookmarks()
    {
        recorder_.startScenario("Magic Bookmarks add and delete (10,000)");
        auto& list = test::widgetNamed<Gtk::TreeView>(*window_, "MBlist");
        auto& add = test::widgetNamed<Gtk::Button>(*window_, "cmdTop");
        // The table must start one short of full: each round adds the 10,000th entry and deletes
        // an entry again, so the next round meets the same size. The checks on the row count keep
        // a refused addition or a lost deletion from passing as a fast one.
        require(list.get_model()->children().size() == 9999, "the Magic Bookmarks did not load");
        for (int i = 0; i < rounds_; ++i) {
            window_->pane(PaneId::Top).setAddressText("http://www.added" + std::to_string(i) + ".example/");
            {
                const stalls::Scope scope("bench: click on cmdTop");
                add.clicked();
            }
            spinFor(100ms);
            require(list.get_model()->children().size() == 10000, "the addition did not reach the list");
            Gtk::TreePath last;
            // Rows count from 0, so this path names the last of the 10,000.
            last.push_back(9999);
            list.get_selection()->select(last);
            {
                const stalls::Scope scope("bench: right-click on MBlist (its menu pops up)");
                test::pressButton(list, kRight);
            }
            // GTK owns the list returned here, so it is read and not freed. Its first entry is
            // taken as the menu that the right-click brought up.
            GList* menus = gtk_menu_get_for_attach_widget(GTK_WIDGET(list.gobj()));
            require(menus != nullptr, "no menu on MBlist");
            GtkMenuShell* menu = GTK_MENU_SHELL(menus->data);
            {
                const stalls::Scope scope("bench: Delete chosen from the menu");
                // TRUE makes the menu shell close once the item has been activated, so no open
                // menu is left over for the next round.
                gtk_menu_shell_activate_item(menu, test::findWidget(GTK_WIDGET(menu), "mnuDelete"), TRUE);
            }
            spinFor(100ms);
            require(list.get_model()->children().size() == 9999, "the deletion did not reach the list");
        }
        window_->finishSaves();
        spinFor(100ms);
    }

    void splitAndMerge()
    {
        recorder_.startScenario("split and merge");
        for (int i = 0; i < rounds_; ++i) {
            for (const char* button : {"cmdSplit", "cmdMergeUp"}) {
                {
                    const stalls::Scope scope(std::string("bench: click on ") + button);
                    test::widgetNamed<Gtk::Button>(*window_, button).clicked();
                }
                // The pause lets the relayout finish before the next click, so that the two clicks
                // do not share iterations.
                spinFor(300ms);
            }
        }
    }

    void sidebar()
    {
        // The left arrow comes first because the round starts with the sidebar open, and the right
        // arrow opens it again. The check at the end matters for the news and notes scenarios,
        // which work on what the sidebar holds.
        recorder_.startScenario("sidebar close and open");
        for (int i = 0; i < rounds_; ++i) {
            for (const char* arrow : {"SideArrowLeft", "SideArrowRight"}) {
                {
                    const stalls::Scope scope(std::string("bench: click on ") + arrow);
                    test::pressButton(named(arrow), 1);
                }
                spinFor(300ms);
            }
        }
        require(window_->layout().SidebarOpen(), "the sidebar did not open again");
    }

    // Every category once per round, a few stories in each; a click returns
    // once its load is done, as the window lets events run while it waits.
    void news()
    {
        recorder_.startScenario(
            "news: categories (10,000 stories, 20 MB, a slow server, lines of 64 KB and 1 MB) and stories");
        // Two rounds at most, as each one takes in the 20 MB feed and the 1.5 second delay of the
        // slow server.
        for (int round = 0; round < std::min(rounds_, 2); ++round) {
            for (int category = 0; category < 12; ++category) {
                {
                    const stalls::Scope scope("bench: click on cmdright");
                    test::widgetNamed<Gtk::Button>(*window_, "cmdright").clicked();
                }
                // Five stories in each of twelve categories make 60 story clicks a round. The long
                // lines feed has only two stories, so there the clicks outnumber them.
                for (int story = 0; story < 5; ++story) {
                    {
                        const stalls::Scope scope("bench: click on cmdNewStory");
                        test::widgetNamed<Gtk::Button>(*window_, "cmdNewStory").clicked();
                    }
                    spinFor(50ms);
                }
            }
        }
        // The headline label sits inside an event box. Casting to a reference throws if the child
        // is something else, and main then reports the error instead of this code reading a wrong
        // widget.
        auto& head = dynamic_cast<Gtk::Label&>(*test::widgetNamed<Gtk::EventBox>(*window_, "NewHead").get_child());
        require(head.get_text() != "News unavailable", "the news did not load");
    }

    // Keys typed through the X server into the middle of 8 MiB of notes, as a
    // keyboard would: each keystroke is an edit of the notes.
    void typeIntoNotes()
    {
        recorder_.startScenario("typing into 8 MiB of notes");
        auto& notes = test::widgetNamed<Gtk::TextView>(*window_, "txtNotes");
        {
            const stalls::Scope scope("bench: click into the notes");
            // Keys from the X server go to the widget with the focus, so the notes box must have
            // it before any are sent.
            notes.grab_focus();
        }
        spinFor(200ms);
        auto buffer = notes.get_buffer();
        // Checked before typing, since keystrokes into a box that holds only part of the notes
        // would give figures that are too good.
        require(buffer->get_line_count() >= 10'000,
                "the notes were not all in the box (" + std::to_string(buffer->get_line_count()) + " lines)");
        // The cursor goes to the start of a line, so the keys land in front of its text and do not
        // split the words that the last check searches for.
        buffer->place_cursor(buffer->get_iter_at_line(5'000));
        spinFor(200ms);
        for (int i = 0; i < std::min(rounds_, 10); ++i) {
            const stalls::Scope scope("bench: keys typed");
            // Backspace takes away the break that Enter made, so each pass leaves just the two
            // letters. After ten passes the notes are 20 letters longer and have as many lines as
            // before.
            require(test::pressKeysOnScreen({GDK_KEY_a, GDK_KEY_b, GDK_KEY_Return, GDK_KEY_BackSpace}),
                    "the display takes no keys");
        }
        spinFor(300ms);
        // Looks at the notes the window holds and not at the text box, so it also shows that the
        // edits left that copy with its text.
        require(window_->notesText().find("Note 05000") != std::string::npos, "the notes lost their text");
    }

    void resizeMaximized()
    {
        // Only a window manager maximizes and restores. Where none manages the
        // display (one that died, or never took the screen), the scenario still
        // runs: the program then resizes the window itself between the same two
        // sizes, which costs the window the same relayout.
        const int maximizedWidth = window_->get_allocated_width();
        // This first restore finds out whether a window manager answers. It comes before the
        // scenario is named, so its cost is not in the resize figures.
        window_->unmaximize();
        if (!waitFor([&] { return window_->get_allocated_width() != maximizedWidth; }, 10s)) {
            std::fprintf(stderr,
                         "WindowStalls_bench: the window manager (%s) did not restore the window from %d x %d; "
                         "the program resizes it instead\n",
                         gdk_x11_screen_get_window_manager_name(window_->get_screen()->gobj()),
                         window_->get_allocated_width(), window_->get_allocated_height());
            // The fallback names its own scenario, so the report shows which way the window was
            // resized. Returning here skips the rounds below, which would fail without a window
            // manager.
            resizeFromProgram();
            return;
        }
        // Back to the maximized size, because each round below starts by leaving it.
        window_->maximize();
        require(waitFor([&] { return window_->get_allocated_width() == maximizedWidth; }, 10s),
                "the window did not get its maximized size back");
        spinFor(300ms);
        recorder_.startScenario("resize of the maximized window");
        for (int i = 0; i < rounds_; ++i) {
            window_->unmaximize();
            // Only the width is compared, so a restored size must differ from the maximized one in
            // width for the wait to end in time.
            require(waitFor([&] { return window_->get_allocated_width() != maximizedWidth; }, 10s),
                    "the window did not leave its maximized size");
            spinFor(300ms);
            window_->maximize();
            require(waitFor([&] { return window_->get_allocated_width() == maximizedWidth; }, 10s),
                    "the window did not get its maximized size back");
            spinFor(300ms);
        }
    }

    // Stands in for resizeMaximized where nothing answers a request to maximize, and sets the
    // window's size directly.
    void resizeFromProgram()
    {
        recorder_.startScenario("resize of the window (by the program: no window manager)");
        const auto screen = window_->get_screen();
        const int fullWidth = screen->get_width();
        const int fullHeight = screen->get_height();
        for (int i = 0; i < rounds_; ++i) {
            // Full screen size first, then 1024 x 768: on a wider screen both steps change the
            // width from the second round on, and the width is what the wait looks at.
            for (const auto& [width, height] : {std::pair{fullWidth, fullHeight}, std::pair{1024, 768}}) {
                window_->resize(width, height);
                require(waitFor([&] { return window_->get_allocated_width() == width; }, 10s),
                        "the window did not take the width " + std::to_string(width));
                spinFor(300ms);
            }
        }
    }

    // Members are destroyed from the last to the first, so window_ goes before the services, the
    // engine, the server and the scratch directory it uses. When a scenario throws, the reset in
    // run() is skipped and this order alone ends the window first.
    const int rounds_;
    stalls::Recorder& recorder_;
    test::TempDir home_;
    std::filesystem::path dataDir_;
    test::LoopbackServer server_;
    engine::EngineContext engine_;
    AppServices services_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace

// Reads the options, sets up an environment apart from the user's own, runs the scenarios and
// prints the report. The exit status is 2 for a wrong command line, 1 without a display or after a
// failed scenario, and 0 otherwise.
int main(int argc, char** argv)
{
    int rounds = 20;
    std::string reportFile;
    // atoi gives 0 for text that is not a number, and max raises that to 1. An option that lacks
    // its value at the end of the line falls through to the usage message.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke"))
            rounds = 1;
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--report") && i + 1 < argc)
            reportFile = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--report FILE] [--smoke]\n", argv[0]);
            return 2;
        }
    }
    // A second scratch directory beside the one in Bench: this one takes what GTK and other
    // libraries read and write under the home directory.
    zelvo::test::TempDir home;
    for (const char* dir : {"data", "config", "cache"})
        std::filesystem::create_directories(home / dir);
    // These must be set before GTK starts, because GLib looks up the user directories once and
    // keeps the answer.
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    // Settings changed through GSettings stay in this process and do not reach the user's desktop.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // Unlike gtk_init, this returns when no display can be opened, which leaves room for a message
    // that says how to run the program.
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "WindowStalls_bench: no display (run it through bench/window/run-on-own-display.sh)\n");
        return 1;
    }
    // GTK was started through its C function, so gtkmm's own type and wrapper tables have to be
    // set up here, before the first gtkmm object is made.
    Gtk::Main::init_gtkmm_internals();

    // Declared outside the try block because Bench keeps a reference to it and the report needs it
    // afterwards. The watch goes in before the window is built, so that start-up is recorded too.
    zelvo::stalls::Recorder recorder;
    zelvo::ui::installStallWatch(recorder);
    try {
        Bench(rounds, recorder).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "WindowStalls_bench: %s\n", e.what());
        return 1;
    }
    // With no active recorder, nothing adds to the figures once they are read below.
    zelvo::stalls::setActiveRecorder(nullptr);
    auto figures = recorder.figures();
    figures.erase(figures.begin()); // the set-up before the first scenario
    const std::string text = zelvo::stalls::report(figures);
    std::fputs(text.c_str(), stdout);
    // An earlier report of the same name is replaced. The stream is a temporary, so the file is
    // flushed and closed by the end of the statement.
    if (!reportFile.empty())
        std::ofstream(reportFile, std::ios::trunc) << text;
    return 0;
}
