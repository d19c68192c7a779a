#include "base/TwipsToPixels.h"
#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "sidebar/PhotoOfTheDay.h"
#include "sidebar/gtk/FetchWait.h"
#include "sidebar/gtk/GadgetsView.h"
#include "sidebar/gtk/SidebarTestSupport.h"
#include "support/MainWindowFixture.h"
#include "support/ScreenEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

// The program's threads of that name, as `top -H` would show them.
int threadsNamed(const std::string& name)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            ++count;
    }
    return count;
}

// Encodes a picture of one colour in memory. The colour is red 0x33, green 0x66 and blue 0xcc,
// which the drawing test looks for on screen; the last byte is alpha and has no effect, as the
// pixbuf has no alpha channel.
std::string pngBytes(int width, int height)
{
    auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, width, height);
    pixbuf->fill(0x3366ccff);
    gchar* buffer = nullptr;
    gsize size = 0;
    pixbuf->save_to_buffer(buffer, size, "png");
    // The length is passed because PNG data contains zero bytes. The string takes a copy, so
    // GLib's buffer can be released right after.
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
}

// A real PNG whose header claims 60000 x 60000 pixels.
std::string hugePngHeader()
{
    std::string bytes = pngBytes(4, 3);
    // A PNG keeps its width at byte 16 and its height at byte 20, high byte first, and 0x0000EA60
    // is 60000. The pixel data remains that of the 4 x 3 picture.
    for (std::size_t at : {16u, 20u}) {
        bytes[at] = 0, bytes[at + 1] = 0, bytes[at + 2] = char(0xEA), bytes[at + 3] = char(0x60);
    }
    return bytes;
}

LoopbackServer::Response picture(std::string bytes)
{
    return {.contentType = "image/png", .body = std::move(bytes)};
}

LoopbackServer::Response json(std::string body)
{
    return {.contentType = "application/json; charset=utf-8", .body = std::move(body)};
}

// A featured-content feed of the service's shape, with other content around the image.
std::string featured(const std::string& image)
{
    // The image argument goes in as raw JSON, so callers can pass "null" or an array to get a feed
    // with the wrong shape. The thumbnail under "tfa" is a decoy for a reader that takes the first
    // thumbnail it meets.
    return "{\"tfa\":{\"title\":\"x\",\"thumbnail\":{\"source\":\"http://127.0.0.1:9/not-this.png\"}},"
           "\"image\":"
        + image + ",\"news\":[{\"story\":\"s\"}]}";
}

std::string image(const std::string& thumbnail, const std::string& filePage, const std::string& description = "",
                  const std::string& artist = "")
{
    // The full picture's address differs from the thumbnail's by "?full", so the server's hit
    // counts tell which was fetched. Texts are inserted without escaping: a line break has to be
    // passed as a backslash and an n.
    return "{\"title\":\"File:Pic.jpg\",\"thumbnail\":{\"source\":\"" + thumbnail
        + "\",\"width\":640,\"height\":480},"
          "\"image\":{\"source\":\""
        + thumbnail
        + "?full\",\"width\":4000,\"height\":3000},"
          "\"file_page\":\""
        + filePage + "\",\"artist\":{\"html\":\"<a>x</a>\",\"text\":\"" + artist
        + "\"},"
          "\"description\":{\"html\":\"<b>d</b>\",\"text\":\""
        + description + "\",\"lang\":\"en\"}}";
}

std::string pathOf(const std::string& address, const LoopbackServer& server)
{
    // Routes are registered by path, so the server's base is cut off by its length. The address
    // must begin with that base; this is not checked.
    return address.substr(server.base().size());
}

class GadgetsViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the server and the window are used further down.
        MainWindowTest::SetUp();
        // Saved before the first change, so that TearDown can put back the values from before the
        // test.
        saved_ = sidebarTimeouts();
        sidebarTimeouts().photo = 2000ms;
        todayFeed_ = pathOf(featuredFeedAddress(server.base(), localToday()), server);
        yesterdayFeed_ = pathOf(featuredFeedAddress(server.base(), previousDay(localToday())), server);
        openWindow(false);
        gadgets = std::make_unique<GadgetsView>(*window);
    }
    void TearDown() override
    {
        // The view was built on the window, so it is destroyed before the base fixture tears down
        // its part.
        gadgets.reset();
        MainWindowTest::TearDown();
        sidebarTimeouts() = saved_;
    }

    bool topPaneShows(const std::string& address)
    {
        // A click only starts the navigation; waiting lets the main loop carry it through before
        // the address is compared.
        return waitFor([&] { return window->pane(PaneId::Top).browser().LocationURL() == address; });
    }

    // Shows the memory meter alone in `host` with a first reading and lets it settle.
    bool showMeterAlone(Gtk::Window& host, const MemoryStatus& first)
    {
        Gtk::Widget& frame = gadgets->memoryFrame();
        frame.set_size_request(200, 100);
        host.add(frame);
        // The reading is set before the window is shown, so the first drawing already has it.
        gadgets->ShowMemoryStatus(first);
        host.show_all();
        if (!waitFor([&] { return host.get_mapped(); }))
            return false;
        // Gives the first layout and drawing time to finish, so that tests which count them start
        // from rest.
        spinFor(300ms);
        return true;
    }

    // Tooltip and click are tested on the widget around "pix", not on the picture itself.
    Gtk::Widget& pixBox() { return *widgetNamed<Gtk::Widget>(gadgets->photoFrame(), "pix").get_parent(); }

    // Yesterday's feed with a good picture.
    void serveYesterday()
    {
        server.route("/pics/yesterday.png", picture(pngBytes(30, 40)));
        server.route(yesterdayFeed_,
                     json(featured(image(server.url("/pics/yesterday.png"), server.url("/wiki/Yesterday")))));
    }

    std::unique_ptr<GadgetsView> gadgets;
    std::string todayFeed_;
    std::string yesterdayFeed_;

private:
    SidebarTimeouts saved_;
};

TEST_F(GadgetsViewTest, PhotoOfTheDayFromTheFeaturedFeed)
{
    server.route("/pics/today.png", picture(pngBytes(40, 30)));
    server.route(todayFeed_,
                 json(featured(image(server.url("/pics/today.png"), server.url("/wiki/File:Heron.jpg"),
                                     "A grey heron\\nat dawn", "Jane Doe"))));
    gadgets->LoadPhotoOfTheDay();
    ASSERT_TRUE(gadgets->hasPhoto());
    EXPECT_EQ(gadgets->PhotoAddress(), server.url("/wiki/File:Heron.jpg"));
    // The line break in the description comes out as a blank, so the tooltip keeps to two lines,
    // and the artist follows after a dash.
    EXPECT_EQ(pixBox().get_tooltip_text(), "Click here for full size image\nA grey heron at dawn \u2014 Jane Doe");
    // A good picture for today must not cost a request for yesterday's feed.
    EXPECT_EQ(server.hits(yesterdayFeed_), 0);
    EXPECT_EQ(server.hits("/pics/today.png"), 1);
    EXPECT_EQ(server.hits("/pics/today.png?full"), 0); // the thumbnail, not the full picture
    // The service asks its clients to say who they are.
    EXPECT_TRUE(server.requestHeaders().front().at("user-agent").starts_with("Zelvo/1.23"))
        << server.requestHeaders().front().at("user-agent");

    // What the user sees: the picture drawn in `pix`.
    Gtk::Window host;
    Gtk::Widget& frame = gadgets->photoFrame();
    frame.set_size_request(170, 140);
    host.add(frame);
    host.show_all();
    ASSERT_TRUE(waitFor([&] { return host.get_mapped(); }));
    // The pixels are read back from the window, so the drawing has to be done by then; being
    // mapped is not enough.
    spinFor(300ms);
    Gtk::Widget& pix = widgetNamed<Gtk::Widget>(frame, "pix");
    // Takes a point relative to "pix", converts it to the host window's coordinates and reads that
    // single pixel. The comparison is exact, which works because the picture has one flat colour.
    const auto pictureAt = [&](int left, int top) {
        int x = 0, y = 0;
        pix.translate_coordinates(host, left, top, x, y);
        auto pixel = Gdk::Pixbuf::create(host.get_window(), x, y, 1, 1);
        const guint8* p = pixel->get_pixels();
        return p[0] == 0x33 && p[1] == 0x66 && p[2] == 0xcc;
    };
    const int middle = pix.get_allocated_height() / 2;
    EXPECT_TRUE(pictureAt(pix.get_allocated_width() / 2, middle));
    // A 4:3 picture in a wider box keeps its shape: the box's sides stay clear.
    ASSERT_GT(pix.get_allocated_width() * 3, pix.get_allocated_height() * 4 + 30);
    // The assertion above makes the box more than 10 pixels wider than the picture: at a height of
    // 90 the picture is 120 wide and the box over 130. Centred, that leaves more than 5 clear
    // pixels on either side, so both probes miss the picture.
    EXPECT_FALSE(pictureAt(3, middle));
    EXPECT_FALSE(pictureAt(pix.get_allocated_width() - 4, middle));
    // The host served only to get the frame drawn; the frame is the view's and outlives it.
    host.remove();

    clickBox(pixBox());
    EXPECT_TRUE(topPaneShows(server.url("/wiki/File:Heron.jpg")));
}

// The window's own photo, clicked with the mouse where it shows on screen.
using PhotoInTheWindowTest = MainWindowTest;

TEST_F(PhotoInTheWindowTest, ClickOnThePictureOpensItInTheTargetPane)
{
    server.route("/pics/today.png", picture(pngBytes(40, 30)));
    const std::string filePage = server.url("/wiki/File:Heron.jpg");
    // The feed must be in place before the window opens, because the window loads its photo while
    // opening.
    server.route(pathOf(featuredFeedAddress(server.base(), localToday()), server),
                 json(featured(image(server.url("/pics/today.png"), filePage))));
    openWindow();
    auto& pix = widgetNamed<StretchedPicture>(*window, "pix");
    ASSERT_TRUE(pix.picture());
    // Before layout the size is not settled, and the middle computed from it would not be a point
    // on the picture.
    ASSERT_TRUE(waitFor([&] { return pix.get_mapped() && pix.get_allocated_width() > 50; }));
    const PaneId target = window->targetPane();
    // If the pane already showed this page, the last check would pass without any click.
    ASSERT_NE(window->pane(target).browser().LocationURL(), filePage);

    ASSERT_TRUE(clickOnScreen(pix, pix.get_allocated_width() / 2, pix.get_allocated_height() / 2));
    EXPECT_TRUE(waitFor([&] { return window->pane(target).browser().LocationURL() == filePage; }));
}

// Whatever keeps today's picture from showing, yesterday's is tried once.
TEST_F(GadgetsViewTest, PhotoOfTheDayFallsBackToYesterday)
{
    // This one arrives with a good status and an image type, so it fails only when it is decoded.
    server.route("/pics/junk.jpg", LoopbackServer::Response{.contentType = "image/jpeg", .body = "junk"});
    server.route("/pics/error.png", LoopbackServer::Response{.status = 404, .body = "<html>gone</html>"});
    struct Case {
        const char* what;
        LoopbackServer::Response today;
    };
    // The rows break the load at different points: the feed request, its JSON, the image entry,
    // the address in it, the decoding and the picture request.
    const Case cases[] = {
        {"no feed", {.status = 404, .body = "<html>no</html>"}},
        {"not JSON", json("<html>maintenance</html>")},
        {"no image", json(featured("null"))},
        {"image of the wrong type", json(featured("[\"" + server.url("/pics/today.png") + "\"]"))},
        {"sources of the wrong type", json(featured("{\"thumbnail\":{\"source\":42},\"image\":{\"source\":true}}"))},
        {"a source that is no web address", json(featured(image("file:///etc/passwd", server.url("/wiki/T"))))},
        {"a picture that does not decode", json(featured(image(server.url("/pics/junk.jpg"), server.url("/wiki/T"))))},
        {"a picture that is not there", json(featured(image(server.url("/pics/error.png"), server.url("/wiki/T"))))},
    };
    serveYesterday();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.route(todayFeed_, c.today);
        // The server's counts run on through the loop, so each case compares with the count it
        // started from.
        const int before = server.hits(yesterdayFeed_);
        // A fresh view has no photo from the case before that could satisfy hasPhoto(). The new
        // view is built before the old one is destroyed.
        gadgets = std::make_unique<GadgetsView>(*window);
        gadgets->LoadPhotoOfTheDay();
        EXPECT_TRUE(gadgets->hasPhoto());
        EXPECT_EQ(server.hits(yesterdayFeed_), before + 1);
        // Picture and page must come from the same day: several of today's feeds name /wiki/T,
        // which must not stay behind.
        EXPECT_EQ(gadgets->PhotoAddress(), server.url("/wiki/Yesterday"));
        EXPECT_EQ(pixBox().get_tooltip_text(), "Click here for full size image");
    }
}

TEST_F(GadgetsViewTest, NoPictureEitherDayLeavesPixEmptyAndTheCaptionsOpenThePageTried)
{
    // Today's names a picture that claims 60000 x 60000 pixels; yesterday's has none.
    server.route("/pics/huge.png", picture(hugePngHeader()));
    server.route(todayFeed_, json(featured(image(server.url("/pics/huge.png"), server.url("/wiki/Huge")))));
    // Valid JSON without an image entry, so yesterday offers neither a picture nor a page.
    server.route(yesterdayFeed_, json("{\"tfa\":{}}"));
    gadgets->LoadPhotoOfTheDay();
    EXPECT_FALSE(gadgets->hasPhoto());
    EXPECT_EQ(server.hits(todayFeed_), 1);
    EXPECT_EQ(server.hits(yesterdayFeed_), 1);
    // Today's page was named before its picture was refused, and yesterday's feed has nothing to
    // replace it with.
    EXPECT_EQ(gadgets->PhotoAddress(), server.url("/wiki/Huge"));
    EXPECT_EQ(pixBox().get_tooltip_text(), "Click here for full size image");
    // "Google search:" belongs to the photo's caption group.
    clickBox(widgetNamed<Gtk::Widget>(gadgets->searchFrame(), "label(1)"));
    EXPECT_TRUE(topPaneShows(server.url("/wiki/Huge")));
}

// Huge numbers and odd texts in the feed are no reason to fail.
TEST_F(GadgetsViewTest, OddSizesAndLongTextsStillShowThePicture)
{
    const std::string longText(2000, 'a');
    server.route("/pics/today.png", picture(pngBytes(40, 30)));
    // The width is beyond the range of a double and the height beyond a 64-bit integer. The file
    // page is a number and the artist a plain string where an object is usual, so both count as
    // absent.
    server.route(todayFeed_,
                 json("{\"image\":{\"thumbnail\":{\"source\":\"" + server.url("/pics/today.png")
                      + "\",\"width\":1e400,\"height\":-99999999999999999999999},\"file_page\":7,"
                        "\"description\":{\"text\":\""
                      + longText + "\"},\"artist\":\"flat\"}}"));
    gadgets->LoadPhotoOfTheDay();
    ASSERT_TRUE(gadgets->hasPhoto());
    EXPECT_EQ(gadgets->PhotoAddress(), server.url("/pics/today.png")); // no page: the picture itself
    const std::string tooltip = pixBox().get_tooltip_text();
    // Counted in characters, not bytes: 31 for the first line with its line break and 300 for what
    // remains of the 2000, 331 in all.
    EXPECT_EQ(g_utf8_strlen(tooltip.c_str(), -1),
              static_cast<glong>(std::string("Click here for full size image\n").size() + 300));
}

TEST_F(GadgetsViewTest, SilentPhotoServiceGivesUpInTime)
{
    // Shorter than the fixture's 2000 ms, to keep the waiting brief; TearDown restores the old
    // value.
    sidebarTimeouts().photo = 300ms;
    server.route(todayFeed_, LoopbackServer::Response{.never = true});
    // Yesterday's feed answers, its picture never does.
    server.route(yesterdayFeed_, json(featured(image(server.url("/pics/silent.png"), server.url("/wiki/Silent")))));
    server.route("/pics/silent.png", LoopbackServer::Response{.never = true});
    const auto start = std::chrono::steady_clock::now();
    gadgets->LoadPhotoOfTheDay();
    // The bound lies far above the 300 ms limit, so a slow machine passes, but a load that sits
    // through a much longer timeout does not. The steady clock is not affected by changes to the
    // system time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
    EXPECT_FALSE(gadgets->hasPhoto());
    // The silence of today's feed must not use up the attempt for yesterday: its picture is still
    // asked for.
    EXPECT_EQ(server.hits("/pics/silent.png"), 1);
    // Yesterday's feed did answer, so its page is kept although the picture never came.
    EXPECT_EQ(gadgets->PhotoAddress(), server.url("/wiki/Silent"));
}

TEST_F(GadgetsViewTest, LoadPictureRefusesAbsurdSizesAndReadsLocalFiles)
{
    server.route("/huge.png", picture(hugePngHeader()));
    // A refused picture comes back as an empty pointer, as does a missing file below.
    EXPECT_FALSE(gadgets->LoadPicture(server.url("/huge.png")));
    const std::filesystem::path local = dataFile("local.png");
    // Width and height differ, so a mix-up of the two would show.
    writeFile(local, pngBytes(5, 7));
    Glib::RefPtr<Gdk::Pixbuf> loaded = gadgets->LoadPicture(local.string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->get_width(), 5);
    EXPECT_EQ(loaded->get_height(), 7);
    EXPECT_FALSE(gadgets->LoadPicture(dataFile("missing.png").string()));
}

TEST_F(GadgetsViewTest, SearchSendsTheTextAsOneQueryValueAndEmptiesTheBox)
{
    struct Case {
        const char* typed;
        const char* query;
    };
    // Left as they are, "&" would start a new parameter, "+" could be read as a blank and "#"
    // would cut off the rest as a fragment. Other letters are escaped byte by byte in UTF-8, so
    // "é" becomes %C3%A9.
    const Case cases[] = {
        {"a b", "a%20b"},
        {"AT&T", "AT%26T"},
        {"C++ tips", "C%2B%2B%20tips"},
        {"C# #1", "C%23%20%231"},
        {"naïve café", "na%C3%AFve%20caf%C3%A9"},
    };
    auto& box = widgetNamed<Gtk::Entry>(gadgets->searchFrame(), "search_string");
    auto& button = widgetNamed<Gtk::Button>(gadgets->searchFrame(), "cmdGoogle");
    // The cases take turns between the Enter key's signal and the button, starting with Enter, so
    // both ways of sending are covered.
    bool useButton = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box.set_text(c.typed);
        if (useButton)
            button.clicked();
        else
            box.activate();
        useButton = !useButton;
        EXPECT_EQ(box.get_text(), "");
        const std::string expected = std::string("/search?hl=en&q=") + c.query;
        // The request reaches the server some time after the click. The whole list is searched, as
        // other requests may have come in between.
        EXPECT_TRUE(waitFor([&] {
            const auto& r = server.requests();
            return std::find(r.begin(), r.end(), expected) != r.end();
        }));
    }
}

TEST_F(GadgetsViewTest, MemoryMeterShowsTheReading)
{
    struct Case {
        MemoryStatus status;
        const char* inUse;
        const char* free;
        bool red;
        const char* inUseCaption;
        const char* freeCaption;
    };
    // Captions count in millions of bytes: 2,000,000,000 less 1,100,000,000 gives "900 MB" in use.
    // The free caption carries its unit at 1100 but not at 560 or 200. The percentages are red at
    // a load of 90, not yet at 72.
    const Case cases[] = {
        {{45, 2'000'000'000, 1'100'000'000}, "45%", "55%", false, "900 MB", "1100 MB"},
        {{72, 2'000'000'000, 560'000'000}, "72%", "28%", false, "1440 MB", "560"},
        {{90, 2'000'000'000, 200'000'000}, "90%", "10%", true, "1800 MB", "200"},
    };
    Gtk::Widget& frame = gadgets->memoryFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inUse);
        gadgets->ShowMemoryStatus(c.status);
        auto& topRam = widgetNamed<MeterFigure>(frame, "TopRam");
        auto& bRam = widgetNamed<MeterFigure>(frame, "BRam");
        EXPECT_EQ(topRam.text(), c.inUse);
        EXPECT_EQ(bRam.text(), c.free);
        EXPECT_EQ(topRam.colour() == "#ff0000", c.red);
        EXPECT_EQ(bRam.colour(), topRam.colour());
        // The accessible name has to follow the text, so that assistive tools report the same
        // figure that is drawn.
        for (const char* name : {"TopRam", "BRam", "inuse", "freeram"}) {
            auto& figure = widgetNamed<MeterFigure>(frame, name);
            EXPECT_EQ(figure.get_accessible()->get_name(), figure.text()) << name;
        }
        EXPECT_EQ(widgetNamed<MeterFigure>(frame, "inuse").text(), c.inUseCaption);
        EXPECT_EQ(widgetNamed<MeterFigure>(frame, "freeram").text(), c.freeCaption);
        EXPECT_EQ(labelText(frame, "labelmem1"), "RAM in use:");
        // "meter2" stands for the memory in use and "meter" for the free rest: a load of 72 gives
        // them 72 and 28.
        EXPECT_EQ(widgetNamed<MeterBar>(frame, "meter2").filledWidth(), twipsToPixels(memoryBarTwips(c.status.load)));
        EXPECT_EQ(widgetNamed<MeterBar>(frame, "meter").filledWidth(),
                  twipsToPixels(memoryBarTwips(100 - c.status.load)));
    }
}

// The figures change several times a second: each change must redraw the
// figure, and none may make GTK lay out the window again.
TEST_F(GadgetsViewTest, MemoryMeterShowsTheSystemsReadingsFromItsThread)
{
    Gtk::Widget& frame = gadgets->memoryFrame();
    auto& topRam = widgetNamed<MeterFigure>(frame, "TopRam");
    auto& bRam = widgetNamed<MeterFigure>(frame, "BRam");
    const std::optional<MemoryStatus> system = readMemoryStatus();
    ASSERT_TRUE(system);
    // The figures start with the designer's sample texts, which add up to 88 %.
    const auto showsTheSystem = [&] {
        const int inUse = std::atoi(topRam.text().c_str());
        return inUse + std::atoi(bRam.text().c_str()) == 100 && std::abs(inUse - system->load) <= 5;
    };
    EXPECT_FALSE(showsTheSystem());
    gadgets->StartMemoryMeter(10ms);
    spinFor(200ms);
    EXPECT_FALSE(showsTheSystem()) << "the meter read while it was not on screen";
    Gtk::Window host;
    frame.set_size_request(200, 100);
    host.add(frame);
    host.show_all();
    EXPECT_TRUE(waitFor(showsTheSystem)) << topRam.text() << " " << bRam.text();

    // Hidden (the sidebar closed), it reads nothing; shown again, it is
    // current at once.
    host.hide();
    ASSERT_TRUE(waitFor([&] { return !frame.get_mapped(); }));
    const MemoryStatus made{system->load > 50 ? 10 : 90, system->totalBytes, system->availableBytes};
    gadgets->ShowMemoryStatus(made);
    spinFor(200ms);
    EXPECT_EQ(topRam.text(), std::to_string(made.load) + "%") << "the meter read while it was hidden";
    host.show_all();
    EXPECT_TRUE(waitFor(showsTheSystem)) << topRam.text() << " " << bRam.text();

    // Minimized by the window manager, its widgets stay mapped; it reads
    // nothing all the same, and its thread no longer wakes.
    EXPECT_TRUE(waitFor([] { return threadsNamed("zelvo meter") == 1; }));
    host.iconify();
    ASSERT_TRUE(waitFor([&] {
        auto shown = host.get_window();
        return shown && (shown->get_state() & Gdk::WINDOW_STATE_ICONIFIED);
    }));
    EXPECT_TRUE(frame.get_mapped());
    EXPECT_EQ(threadsNamed("zelvo meter"), 0);
    gadgets->ShowMemoryStatus(made);
    host.deiconify();
    EXPECT_TRUE(waitFor(showsTheSystem)) << topRam.text() << " " << bRam.text();
    EXPECT_EQ(threadsNamed("zelvo meter"), 1);
}

TEST_F(GadgetsViewTest, NewReadingsRedrawTheMeterWithoutLayingOutTheWindow)
{
    Gtk::Window host;
    Gtk::Widget& frame = gadgets->memoryFrame();
    ASSERT_TRUE(showMeterAlone(host, {45, 2'000'000'000, 1'100'000'000}));

    // Counting starts only after showMeterAlone() has let the window settle, so the first layout
    // is not included.
    int allocations = 0;
    int draws = 0;
    host.signal_size_allocate().connect([&](Gtk::Allocation&) { ++allocations; });
    // This figure is watched because its text changes with each reading: from 1100 to 1090, 1012,
    // 560 and 200.
    auto& freeram = widgetNamed<MeterFigure>(frame, "freeram");
    // The handler runs before the figure's own drawing, as the last argument asks, and returns
    // false so that the drawing still takes place.
    freeram.signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
            ++draws;
            return false;
        },
        false);
    // The free megabytes move, the load stays; then the load moves the bars and percentages.
    const MemoryStatus readings[] = {{45, 2'000'000'000, 1'090'000'000},
                                     {45, 2'000'000'000, 1'012'000'000},
                                     {72, 2'000'000'000, 560'000'000},
                                     {90, 2'000'000'000, 200'000'000}};
    for (const MemoryStatus& reading : readings) {
        const int before = draws;
        gadgets->ShowMemoryStatus(reading);
        // Waiting after each reading matters: GTK may merge several pending redraws into one, and
        // a reading without a redraw of its own would go unnoticed.
        EXPECT_TRUE(waitFor([&] { return draws > before; })) << freeram.text();
    }
    EXPECT_EQ(freeram.text(), "200");
    // The texts grow shorter on the way, from "1100 MB" to "200", and even that must not ask for a
    // new layout.
    EXPECT_EQ(allocations, 0);
    host.remove();
}

// The bars keep one area as wide as a full bar; a reading must paint only
// its share of it, the rest shows what lies under the bar.
TEST_F(GadgetsViewTest, BarsPaintOnlyTheirShare)
{
    Gtk::Window host;
    Gtk::Widget& frame = gadgets->memoryFrame();
    ASSERT_TRUE(showMeterAlone(host, {10, 2'000'000'000, 1'800'000'000}));

    // Takes x relative to the bar and looks at its middle height. Blue has to exceed red by more
    // than 60, which allows for shades of blue but not for the light background.
    auto blueAt = [&](Gtk::Widget& bar, int x) {
        int left = 0, top = 0;
        bar.translate_coordinates(host, x, bar.get_allocated_height() / 2, left, top);
        auto pixel = Gdk::Pixbuf::create(host.get_window(), left, top, 1, 1);
        const guint8* p = pixel->get_pixels();
        return p[2] > p[0] + 60;
    };
    // A load of 10 fills 10 percent of "meter2" and 90 percent of "meter", so a short and a long
    // share are both tried.
    for (const auto& [name, share] : {std::pair{"meter2", 10}, std::pair{"meter", 90}}) {
        SCOPED_TRACE(name);
        auto& bar = widgetNamed<MeterBar>(frame, name);
        const int filled = twipsToPixels(memoryBarTwips(share));
        ASSERT_EQ(bar.filledWidth(), filled);
        // The probe to the right of the share must still lie inside the bar's own area, or it
        // would say nothing about what the bar paints.
        ASSERT_GT(bar.get_allocated_width(), filled + 3);
        EXPECT_TRUE(blueAt(bar, 2)); // left of the caption drawn over the bar
        EXPECT_FALSE(blueAt(bar, filled + 2));
    }
    host.remove();
}

// White figures on short bars lie mostly on the frame's light background:
// their dark outline must keep them readable there, and they stay white.
TEST_F(GadgetsViewTest, FiguresOnShortBarsReadOffTheBar)
{
    struct Case {
        const char* figure;
        const char* bar;
        MemoryStatus reading;
    };
    // The rows mirror each other: 3 percent of 64,000,000,000 bytes is 1,920,000,000, once in use
    // and once free. Either way a long caption stands on a very short bar.
    const Case cases[] = {
        {"inuse", "meter2", {3, 64'000'000'000, 62'080'000'000}},
        {"freeram", "meter", {97, 64'000'000'000, 1'920'000'000}},
    };
    Gtk::Window host;
    Gtk::Widget& frame = gadgets->memoryFrame();
    ASSERT_TRUE(showMeterAlone(host, cases[0].reading));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        gadgets->ShowMemoryStatus(c.reading);
        spinFor(200ms);
        auto& figure = widgetNamed<MeterFigure>(frame, c.figure);
        auto& bar = widgetNamed<MeterBar>(frame, c.bar);
        constexpr int margin = 2;
        // The picture includes a margin around the figure, so a column in it is the figure's own x
        // plus margin.
        const Glib::RefPtr<Gdk::Pixbuf> drawn = drawnPixels(figure, margin);
        ASSERT_TRUE(drawn);
        // Columns of the picture right of the bar's filled part.
        int barEnd = 0, unused = 0;
        // The end of the filled part is known in the bar's coordinates and is needed in the
        // figure's.
        bar.translate_coordinates(figure, bar.filledWidth(), 0, barEnd, unused);
        const int offBarFrom = barEnd + margin + 2;
        // The search area has to cover more than half of the picture; otherwise hardly any text
        // would lie off the bar.
        ASSERT_LT(offBarFrom, drawn->get_width() / 2) << "the bar is not short";

        const auto pixel = [&](int x, int y) {
            // Rows may be padded in memory, so the step from one to the next is the rowstride, not
            // width times channels.
            return drawn->get_pixels() + y * drawn->get_rowstride() + x * drawn->get_n_channels();
        };
        const auto white = [&](int x, int y) {
            const guint8* p = pixel(x, y);
            return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
        };
        const auto dark = [&](int x, int y) {
            const guint8* p = pixel(x, y);
            // The three channels must average below 96.
            return p[0] + p[1] + p[2] < 3 * 96;
        };
        int whiteOffBar = 0, outlined = 0;
        for (int y = 0; y < drawn->get_height(); ++y) {
            for (int x = offBarFrom; x < drawn->get_width(); ++x) {
                if (!white(x, y))
                    continue;
                ++whiteOffBar;
                bool nearDark = false;
                // Looks at the 5 x 5 pixels around a white one. The bounds are tested before
                // dark() is called, so nothing outside the picture is read.
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        nearDark = nearDark
                            || (x + dx >= 0 && y + dy >= 0 && x + dx < drawn->get_width()
                                && y + dy < drawn->get_height() && dark(x + dx, y + dy));
                outlined += nearDark ? 1 : 0;
            }
        }
        // Without a minimum of white pixels the share below would mean little: with none at all it
        // would hold as 0 >= 0.
        EXPECT_GT(whiteOffBar, 10) << figure.text() << ": no white text off the bar";
        // A tenth may lack a dark neighbour, as pixels inside a thick stroke can be too far from
        // the edge.
        EXPECT_GE(outlined, whiteOffBar * 9 / 10) << figure.text() << ": white text without a dark edge";
    }
    host.remove();
}

TEST_F(GadgetsViewTest, ClockShowsTheTimeAndDate)
{
    // Called directly, so the test need not wait for a timer.
    gadgets->ClockTick();
    const std::string time = labelText(gadgets->clockFrame(), "labelTime");
    // "Time" is the label's sample text; finding it would mean that the tick wrote nothing. The
    // true time cannot be predicted, so beyond that only a colon is asked for.
    EXPECT_NE(time, "Time");
    EXPECT_NE(time.find(':'), std::string::npos);
    auto& date = widgetNamed<Gtk::Label>(gadgets->clockFrame(), "LabelDate");
    EXPECT_NE(date.get_text(), "LabelDate");
    EXPECT_FALSE(date.get_tooltip_text().empty());
}

// The picture is scaled once for the size it is drawn at: a new picture and
// a new size must each be drawn anew, never the scaled copy of before.
class StretchedPictureTest : public GuiTest {};

TEST_F(StretchedPictureTest, ANewPictureAndANewSizeAreDrawnNotTheOldCopy)
{
    // The picture is larger than the widget but has the same 4:3 shape, so it must be scaled and
    // still fills the area.
    const auto filled = [](guint32 rgba) {
        auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 400, 300);
        pixbuf->fill(rgba);
        return pixbuf;
    };
    const auto drawnAt = [](StretchedPicture& picture, int x, int y) { return drawnColourAt(picture, x, y); };
    Gtk::Window window;
    StretchedPicture picture;
    picture.set_size_request(160, 120);
    window.add(picture);
    picture.setPicture(filled(0xcc3333ff));
    window.show_all();
    // The red picture must have been drawn before it is replaced, because only then is there an
    // old scaled copy that could wrongly be used again.
    ASSERT_TRUE(waitFor([&] { return drawnAt(picture, 80, 60) == "cc3333"; }, 5s));

    picture.setPicture(filled(0x33cc33ff));
    EXPECT_TRUE(waitFor([&] { return drawnAt(picture, 80, 60) == "33cc33"; }, 5s)) << drawnAt(picture, 80, 60);

    // Grown, the picture fills the new room up to the border, not the old size.
    window.resize(320, 240);
    // The point at 300, 220 lies outside the former 160 x 120 area, so only a picture scaled anew
    // can colour it. The width is checked first, as the resize takes effect through the main loop.
    picture.set_size_request(320, 240);
    EXPECT_TRUE(
        waitFor([&] { return picture.get_allocated_width() >= 320 && drawnAt(picture, 300, 220) == "33cc33"; }, 5s))
        << drawnAt(picture, 300, 220);
}

} // namespace
} // namespace zelvo::test
