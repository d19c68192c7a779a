/*
 * Drives the two bookmark bars in a real main window and compares the widgets with the saved
 * captions file. Most tests send events straight to a widget; the last two move and click the real
 * pointer, because only that shows which of two overlapping widgets takes a click. Slots are
 * loaded when the window opens, so a test that needs filled bars writes the file before
 * openWindow(). The bottom bar is usable only after split(). The address box supplies what a
 * right-click stores, so it is filled before the click.
 */
#include "base/OutsideAddresses.h"
#include "bookmarks/BookmarkCaption.h"
#include "bookmarks/BookmarkTypes.h"
#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "support/MainWindowFixture.h"
#include "support/ScreenEvents.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace zelvo::test {
namespace {

// GDK numbers the buttons 1 left, 2 middle, 3 right.
constexpr guint kLeft = 1;
constexpr guint kRight = 3;

// Builds the expected file: all top slots, then all bottom slots, each as a caption line and an
// address line ending in CRLF. Empty slots still give two empty lines, because a slot is known
// only by its position in the file.
std::string captionsFile(const BookmarkBar& top, const BookmarkBar& bottom = {})
{
    std::string out;
    for (const BookmarkBar* bar : {&top, &bottom})
        for (const BookmarkSlot& slot : *bar)
            out += slot.caption + "\r\n" + slot.address + "\r\n";
    return out;
}

class BookmarkBars : public MainWindowTest {
protected:
    Gtk::Widget& named(const std::string& name) { return widgetNamed(*window, name); }
    // Bottom labels carry an extra B before the number: BookmarkLabel3 on top, BookmarkLabelB3
    // below.
    Gtk::Label& label(int i, PaneId bar = PaneId::Top)
    {
        return widgetNamed<Gtk::Label>(*window,
                                       (bar == PaneId::Top ? "BookmarkLabel" : "BookmarkLabelB") + std::to_string(i));
    }
    // The label's event box receives its clicks and moves.
    Gtk::Widget& labelBox(int i, PaneId bar = PaneId::Top) { return *label(i, bar).get_parent(); }
    Gtk::Widget& title(PaneId bar) { return named(bar == PaneId::Top ? "lblBP1" : "lblBP2"); }
    Gtk::Widget& frame(PaneId bar) { return named(bar == PaneId::Top ? "BM1" : "BM2"); }
    // The middle of the title in the frame's coordinates: the title has no
    // window, the frame gets its events.
    std::pair<int, int> titleMiddle(PaneId bar)
    {
        Gtk::Widget& t = title(bar);
        int x = 0, y = 0;
        t.translate_coordinates(frame(bar), t.get_allocated_width() / 2, t.get_allocated_height() / 2, x, y);
        return {x, y};
    }
    // The press goes to the frame at the title's position, as GTK would deliver it for a widget
    // without a window of its own.
    void pressTitle(PaneId bar, guint button)
    {
        const auto [x, y] = titleMiddle(bar);
        pressButton(frame(bar), button, GDK_BUTTON_PRESS, x, y);
    }
    // This differs from a move over the frame only in its position. The hover test relies on that:
    // here the labels stay blue, elsewhere on the frame they turn black.
    void moveOverTitle(PaneId bar)
    {
        const auto [x, y] = titleMiddle(bar);
        moveOver(frame(bar), x, y);
    }
    // A widget's place inside the bar's area, where the labels and the title lie.
    static Gdk::Rectangle placeInArea(Gtk::Widget& widget)
    {
        // GTK 3 measures an allocation from the enclosing window's origin, not from the widget
        // itself. Rectangles from here can therefore be intersected only for widgets that share
        // that window, as labels and title of one bar do.
        const Gtk::Allocation a = widget.get_allocation();
        return Gdk::Rectangle(a.get_x(), a.get_y(), a.get_width(), a.get_height());
    }
    // The label that the title covers most, and where they overlap.
    std::pair<int, Gdk::Rectangle> labelUnderTheTitle(PaneId bar)
    {
        const Gdk::Rectangle t = placeInArea(title(bar));
        // The start value has area 0, so the first real overlap replaces it, and an equal later
        // one does not. An index of -1 comes back when no label touches the title.
        std::pair<int, Gdk::Rectangle> best{-1, Gdk::Rectangle()};
        for (int i = 0; i < kBookmarkSlots; ++i) {
            bool overlaps = false;
            const Gdk::Rectangle both = placeInArea(labelBox(i, bar)).intersect(t, overlaps);
            if (overlaps && both.get_width() * both.get_height() > best.second.get_width() * best.second.get_height())
                best = {i, both};
        }
        return best;
    }
    // A point of the title that no label covers, in the title's coordinates.
    std::pair<int, int> freePointOfTheTitle(PaneId bar)
    {
        const Gdk::Rectangle t = placeInArea(title(bar));
        // Walks the title's middle row from its centre to the right edge and returns the first
        // uncovered point.
        for (int x = t.get_width() / 2; x < t.get_width(); ++x) {
            bool covered = false;
            for (int i = 0; i < kBookmarkSlots && !covered; ++i) {
                const Gdk::Rectangle l = placeInArea(labelBox(i, bar));
                // The point is moved from the title's coordinates into the area's before it is
                // compared. Bounds are half open: a label at x 10 with width 5 covers 10 to 14.
                const int ax = t.get_x() + x, ay = t.get_y() + t.get_height() / 2;
                covered = l.get_width() > 0 && ax >= l.get_x() && ax < l.get_x() + l.get_width() && ay >= l.get_y()
                    && ay < l.get_y() + l.get_height();
            }
            if (!covered)
                return {x, t.get_height() / 2};
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so a value still has to be
        // returned.
        ADD_FAILURE() << "every point of the title's middle row is covered";
        return {0, 0};
    }
    // The title shown, and the window and the title staying where they are:
    // the window manager places and maximizes the window after it is shown.
    bool titleSettled(PaneId bar)
    {
        // Takes five numbers to compare at once: screen x and y, width, height, and the mapped
        // flag as 0 or 1. An unmapped title has no screen position and gets -1, -1.
        const auto place = [&] {
            Gtk::Widget& t = title(bar);
            const auto [sx, sy] = t.get_mapped() ? screenPoint(t, 0, 0) : std::pair<int, int>{-1, -1};
            return std::vector<int>{sx, sy, t.get_allocated_width(), t.get_allocated_height(), t.get_mapped()};
        };
        std::vector<int> last;
        int stable = 0;
        return waitFor([&] {
            spinFor(std::chrono::milliseconds(100));
            const std::vector<int> now = place();
            // Counts samples, 100 ms apart, that equal the one before. A move, a resize or an
            // unmapped title sets the count back to 0, so true means about 300 ms of rest. A width
            // of 1 is what GTK reports before layout and does not count.
            stable = (now == last && now[4] && now[2] > 1) ? stable + 1 : 0;
            last = now;
            return stable >= 3;
        });
    }
    void type(PaneId pane, const std::string& text) { window->pane(pane).setAddressText(text); }
    std::string captions() const { return savedFile("CaptionsQV.dll"); }
    // Both panes, so the bottom bar is on screen too.
    void split()
    {
        // The click changes only the layout's state; applyLayout() carries it over to the widgets.
        ASSERT_TRUE(window->layout().ClickSplit());
        window->applyLayout();
        // Mapping can come later than the call, and tests go on to click and hover in this bar.
        ASSERT_TRUE(waitFor([&] { return named("BM2").get_mapped(); }));
    }

    std::pair<int, int> placeOf(int i)
    {
        Gtk::Widget& box = labelBox(i);
        int x = -1, y = -1;
        // Reads the position given to the parent container rather than the allocation. The nullptr
        // ends the variable argument list, and -1 stays if nothing was written.
        gtk_container_child_get(GTK_CONTAINER(box.get_parent()->gobj()), box.gobj(), "x", &x, "y", &y, nullptr);
        return {x, y};
    }

    // "blue", "black" or "initial" (no colour of its own).
    static std::string colourOf(Gtk::Label& l)
    {
        // The list still belongs to the label and is not freed here, unlike the iterator below,
        // which must be destroyed.
        PangoAttrList* list = gtk_label_get_attributes(l.gobj());
        if (!list)
            return "initial";
        PangoAttrIterator* it = pango_attr_list_get_iterator(list);
        // A new iterator stands on the first range of the text, so the colour at the label's start
        // decides.
        auto* colour = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND));
        std::string name = "initial";
        if (colour) {
            // Pango's channels have 16 bits, so full blue is 65535 and not 255.
            const PangoColor c = colour->color;
            name = (c.red == 0 && c.green == 0 && c.blue == 65535) ? "blue"
                : (c.red == 0 && c.green == 0 && c.blue == 0)      ? "black"
                                                                   : "other";
        }
        pango_attr_iterator_destroy(it);
        return name;
    }

    static BookmarkBar fullBar()
    {
        BookmarkBar bar;
        for (int i = 0; i < kBookmarkSlots; ++i)
            bar[i] = {"Site" + std::to_string(i), "http://www.site" + std::to_string(i) + ".example/"};
        return bar;
    }
};

TEST_F(BookmarkBars, FrameRightClicksFillTheFirstFreeSlotsInOrderAndSave)
{
    openWindow();
    const std::vector<std::string> words = {"alpha", "bravo", "charlie", "delta", "echo"};
    for (const std::string& word : words) {
        type(PaneId::Top, "http://www." + word + ".example/");
        // Each right-click takes the address box's text into the lowest free slot, so the loop's
        // order becomes the slot order.
        pressButton(named("BM1"), kRight);
    }
    BookmarkBar expected;
    expected[0] = {"Alpha", "http://www.alpha.example/"};
    expected[1] = {"Bravo", "http://www.bravo.example/"};
    expected[2] = {"Charlie", "http://www.charlie.example/"};
    expected[3] = {"Delta", "http://www.delta.example/"};
    expected[4] = {"Echo", "http://www.echo.example/"};
    EXPECT_EQ(captions(), captionsFile(expected));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(label(i).get_text(), expected[i].caption);
        EXPECT_EQ(labelBox(i).get_tooltip_text(), expected[i].address);
    }
    EXPECT_EQ(label(5).get_text(), "");
    // (60,120), (60,300), (1500,120), (1500,300), (2940,120) twips.
    const std::vector<std::pair<int, int>> places = {{4, 8}, {4, 20}, {100, 8}, {100, 20}, {196, 8}};
    // At 15 twips to the pixel, (1500,300) becomes (100,20). Slots run down first, two to a
    // column, and columns start 96 pixels apart.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(placeOf(i), places[i]) << "label " << i;
    EXPECT_EQ(named("BM1").get_tooltip_text(),
              "Right-click here to add a bookmark or replace a previous one, left-click to navigate");
}

// A tooltip shows the start and end of an address too long for it; the file
// keeps the whole address.
TEST_F(BookmarkBars, FullBarTakesNothingFromFrameOrTitleButLabelSevenIsReplaced)
{
    BookmarkBar full = fullBar();
    full[3].address = "http://www.site3.example/#" + std::string(100'000, 'Q') + "!end";
    writeFile(dataFile("CaptionsQV.dll"), captionsFile(full));
    openWindow();
    // The expected text is the first 256 characters, an ellipsis and the last 256, so it ends in
    // "!end". The file comparisons below use the address in full.
    EXPECT_EQ(labelBox(3).get_tooltip_text(),
              full[3].address.substr(0, 256) + "\u2026" + full[3].address.substr(full[3].address.size() - 256));
    type(PaneId::Top, "http://www.newcomer.example/");
    // Frame and title look for a free slot; with none left, they change neither the file nor a
    // caption.
    pressButton(named("BM1"), kRight);
    pressTitle(PaneId::Top, kRight);
    EXPECT_EQ(captions(), captionsFile(full));
    for (int i = 0; i < kBookmarkSlots; ++i)
        EXPECT_EQ(label(i).get_text(), full[i].caption);

    // A label names its own slot, so a right-click replaces it even when it is taken.
    pressButton(labelBox(7), kRight);
    BookmarkBar expected = full;
    expected[7] = {"Newcomer", "http://www.newcomer.example/"};
    EXPECT_EQ(captions(), captionsFile(expected));
    EXPECT_EQ(label(7).get_text(), "Newcomer");
}

TEST_F(BookmarkBars, EmptyAddressBoxStoresNothingThroughLabelOrFrame)
{
    openWindow();
    type(PaneId::Top, "");
    pressButton(labelBox(3), kRight);
    pressButton(named("BM1"), kRight);
    // The file would exist after any save, so its absence shows that the refused clicks did not
    // save unchanged bars either.
    EXPECT_FALSE(savedFileExists("CaptionsQV.dll"));
    EXPECT_EQ(label(3).get_text(), "");
}

// Bookmarks are not written at close: a title store saved later would be lost.
TEST_F(BookmarkBars, TitleStoreIsSavedAtOnceAndShownAtTheNextStart)
{
    openWindow();
    split();
    type(PaneId::Bottom, "http://www.alpha.example/");
    pressTitle(PaneId::Bottom, kRight);
    EXPECT_EQ(label(0, PaneId::Bottom).get_text(), "Alpha");
    BookmarkBar expected;
    expected[0] = {"Alpha", "http://www.alpha.example/"};
    // Checked while the window is still open, so a write at close could not make this pass.
    EXPECT_EQ(captions(), captionsFile({}, expected));

    type(PaneId::Bottom, "http://www.bravo.example/");
    // The frame goes on where the title stopped: both fill the same row of slots, here slot 1
    // after slot 0.
    pressButton(named("BM2"), kRight);
    expected[1] = {"Bravo", "http://www.bravo.example/"};
    EXPECT_EQ(captions(), captionsFile({}, expected));

    // The first window is gone before the second opens, so the captions below can come only from
    // the file.
    window.reset();
    openWindow();
    EXPECT_EQ(label(0, PaneId::Bottom).get_text(), "Alpha");
    EXPECT_EQ(label(1, PaneId::Bottom).get_text(), "Bravo");
}

TEST_F(BookmarkBars, FollowingASlotDrivesTheBarsOwnPaneNotTheTargetPane)
{
    server.route("/followed.htm", LoopbackServer::Response{.body = "<html><title>F</title>followed</html>"});
    const std::string address = server.url("/followed.htm");
    BookmarkBar bottom;
    bottom[3] = {"Followed", address};
    writeFile(dataFile("CaptionsQV.dll"), captionsFile({}, bottom));
    MainWindow& w = openWindow();
    split();
    // Makes the test meaningful: the general target is the top pane, so a bar that used it would
    // load the page there.
    ASSERT_EQ(w.targetPane(), PaneId::Top);

    pressButton(labelBox(3, PaneId::Bottom), kLeft);
    EXPECT_EQ(w.pane(PaneId::Bottom).addressText(), address);
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Bottom).browser().LocationURL() == address; }));
    EXPECT_NE(w.pane(PaneId::Top).browser().LocationURL(), address);
    // Exactly one request shows that the click did not load the page twice.
    EXPECT_TRUE(waitFor([&] { return server.hits("/followed.htm") == 1; }));
}

TEST_F(BookmarkBars, FrameAndTitleClicksGoToTheProductSite)
{
    server.route("/product.htm", LoopbackServer::Response{.body = "<html>product</html>"});
    // A host name without scheme, as the product page is written.
    const std::string product = "127.0.0.1:" + std::to_string(server.port()) + "/product.htm";
    addresses().productPage = product;
    MainWindow& w = openWindow();
    split();

    pressButton(named("BM1"), kLeft);
    EXPECT_EQ(w.pane(PaneId::Top).addressText(), product);
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Top).browser().LocationURL() == "http://" + product; }));

    // The middle button navigates too; on frame and title only the right button stores.
    pressTitle(PaneId::Bottom, 2);
    EXPECT_EQ(w.pane(PaneId::Bottom).addressText(), product);
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Bottom).browser().LocationURL() == "http://" + product; }));
    EXPECT_FALSE(savedFileExists("CaptionsQV.dll"));
}

TEST_F(BookmarkBars, HoverTurnsLabelsBlueAndTheFrameOrBackgroundTurnsThemBlack)
{
    openWindow();
    split();
    EXPECT_EQ(colourOf(label(0)), "initial");
    moveOver(labelBox(0));
    // Going straight from one label to the next does not reset the first, so both are blue at
    // once.
    moveOver(labelBox(1));
    EXPECT_EQ(colourOf(label(0)), "blue");
    EXPECT_EQ(colourOf(label(1)), "blue");
    moveOverTitle(PaneId::Top);
    EXPECT_EQ(colourOf(label(0)), "blue");

    // The frame turns all labels of its bar black, even those never hovered, and leaves the other
    // bar alone.
    moveOver(named("BM1"));
    for (int i = 0; i < kBookmarkSlots; ++i)
        EXPECT_EQ(colourOf(label(i)), "black") << "label " << i;
    EXPECT_EQ(colourOf(label(0, PaneId::Bottom)), "initial");

    moveOver(labelBox(25, PaneId::Bottom));
    EXPECT_EQ(colourOf(label(25, PaneId::Bottom)), "blue");
    // The window's background resets a bar too, without the pointer crossing its frame.
    moveOver(named("clientArea"));
    EXPECT_EQ(colourOf(label(25, PaneId::Bottom)), "black");
}

// The title lies behind the labels: a full bar's labels under it are drawn in
// front of it and take the real mouse's clicks.
TEST_F(BookmarkBars, LabelsUnderTheTitleAreDrawnInFrontAndTakeRealClicks)
{
    server.route("/followed.htm", LoopbackServer::Response{.body = "<html><title>F</title>followed</html>"});
    BookmarkBar full = fullBar();
    // Long captions make the labels wide enough to reach the title. Each slot gets its own query,
    // as in "?Site12", so the address box later tells which label was followed while one route
    // serves them all. The new slot is built before it is assigned, so both fields still read the
    // old caption.
    for (BookmarkSlot& slot : full)
        slot = {"Wide caption " + slot.caption.substr(4), server.url("/followed.htm?" + slot.caption)};
    writeFile(dataFile("CaptionsQV.dll"), captionsFile(full));
    MainWindow& w = openWindow();
    ASSERT_TRUE(titleSettled(PaneId::Top));
    const auto [i, overlap] = labelUnderTheTitle(PaneId::Top);
    ASSERT_GE(i, 0) << "no label lies under the title";
    Gtk::Widget& box = labelBox(i);
    const Gdk::Rectangle place = placeInArea(box);
    // The centre of the overlap in the label's own coordinates. With the label at 100 and an
    // overlap from 130 of width 20, x is 130 - 100 + 10 = 40.
    const int x = overlap.get_x() - place.get_x() + overlap.get_width() / 2;
    const int y = overlap.get_y() - place.get_y() + overlap.get_height() / 2;

    // The pointer over the label turns it blue; its pure blue pixels stay
    // when the title is drawn too. No tooltip may pop up over what is read.
    box.set_has_tooltip(false);
    frame(PaneId::Top).set_has_tooltip(false);
    ASSERT_TRUE(movePointerOnScreen(box, x, y));
    ASSERT_TRUE(waitFor([&] { return colourOf(label(i)) == "blue"; })) << "label " << i;
    const auto drawn = [&] {
        spinFor(std::chrono::milliseconds(300));
        return drawnPixels(box);
    };
    // Two pictures of the same label, with and without the title. The pointer rests in between, so
    // the label stays blue in both.
    const Glib::RefPtr<Gdk::Pixbuf> withTitle = drawn();
    title(PaneId::Top).hide();
    const Glib::RefPtr<Gdk::Pixbuf> alone = drawn();
    // The title has to be back before the clicks below, which must reach the label with the title
    // in place.
    title(PaneId::Top).show();
    ASSERT_TRUE(withTitle && alone);
    // Rows may be padded, so a pixel is found by the row stride and not by width times channels.
    const int stride = alone->get_rowstride(), channels = alone->get_n_channels();
    int blue = 0, covered = 0, differing = 0;
    for (int py = 0; py < alone->get_height(); ++py)
        for (int px = 0; px < alone->get_width(); ++px) {
            const guint8* a = alone->get_pixels() + py * stride + px * channels;
            const guint8* t = withTitle->get_pixels() + py * stride + px * channels;
            // Counts pixels that the title changes anywhere in the label's box.
            differing += std::equal(a, a + 3, t) ? 0 : 1;
            // Within 40 of pure blue in each channel; the blended edges of letters are left out.
            if (a[0] < 40 && a[1] < 40 && a[2] > 215) {
                ++blue;
                covered += (t[0] < 40 && t[1] < 40 && t[2] > 215) ? 0 : 1;
            }
        }
    // The first two checks give the third its value: without blue text, or with a title that draws
    // nothing here, no covered pixel would prove nothing.
    EXPECT_GT(blue, 10) << "label " << i << " drew no text";
    EXPECT_GT(differing, 0) << "the title draws nothing where label " << i << " lies";
    EXPECT_EQ(covered, 0) << "the title covers label " << i;

    // A left-click follows that slot; once the page is there, a right-click
    // replaces the slot with the address box's text and saves.
    ASSERT_TRUE(clickOnScreen(box, x, y, kLeft));
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Top).addressText() == full[i].address; }))
        << "label " << i << " under the title did not take the click";
    // The page's title in the window caption shows that it has loaded. Typing sooner could be
    // undone by the follow timer.
    EXPECT_TRUE(waitFor([&] { return w.get_title() == "F - brought to you by Velmarch Software"; }));
    spinFor(std::chrono::milliseconds(500)); // the pane's follow timer writes the final address
    const std::string replaced = server.url("/replaced.htm");
    type(PaneId::Top, replaced);
    ASSERT_TRUE(clickOnScreen(box, x, y, kRight));
    // The line ends on both sides make the whole line match, not just a part of a longer address.
    EXPECT_TRUE(waitFor([&] { return captions().find("\r\n" + replaced + "\r\n") != std::string::npos; }))
        << "label " << i << " under the title did not take the right-click";
    // The address holds the test server's port, so the caption is computed rather than written
    // out.
    EXPECT_EQ(label(i).get_text(), MakeBookmarkCaption(replaced));
}

// Where no label lies over it, the title takes the real mouse's clicks: a
// right-click stores and saves, another button opens the bundled maker's site,
// which the program names as its product page unless a packager says otherwise.
TEST_F(BookmarkBars, RealClicksOnTheTitleStoreAndSaveOrOpenTheProductPage)
{
    addresses().productPage = OutsideAddresses::builtIn().productPage;
    MainWindow& w = openWindow();
    ASSERT_TRUE(titleSettled(PaneId::Top));
    // Once the home page is there, the pane's follow timer no longer writes the address box.
    ASSERT_TRUE(waitFor([&] { return w.get_title() == "Home - brought to you by Velmarch Software"; }));
    spinFor(std::chrono::milliseconds(500));
    type(PaneId::Top, "http://www.alpha.example/");
    const auto [x, y] = freePointOfTheTitle(PaneId::Top);
    ASSERT_TRUE(clickOnScreen(title(PaneId::Top), x, y, kRight));
    BookmarkBar expected;
    expected[0] = {"Alpha", "http://www.alpha.example/"};
    // A real click is handled some time after it is sent, so the file is waited for before it is
    // read.
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(dataFile("CaptionsQV.dll")); }));
    EXPECT_EQ(captions(), captionsFile(expected));

    // Looked up again, because the label of slot 0 now has a caption and may cover the earlier
    // point.
    const auto [fx, fy] = freePointOfTheTitle(PaneId::Top);
    ASSERT_TRUE(clickOnScreen(title(PaneId::Top), fx, fy, kLeft));
    const std::string product = OutsideAddresses::builtIn().productPage;
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Top).addressText() == product; }));
    const std::string caption = "Zelvo by Velmarch Software - brought to you by Velmarch Software";
    EXPECT_TRUE(waitFor([&] { return w.get_title() == caption; })) << w.get_title();
}

} // namespace
} // namespace zelvo::test
