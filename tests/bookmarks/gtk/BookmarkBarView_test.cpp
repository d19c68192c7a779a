#include "bookmarks/BookmarkTypes.h"
#include "support/WidgetEvents.h"
#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace zelvo::test {
namespace {

constexpr guint kLeft = 1;
constexpr guint kRight = 3;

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
    Gtk::Label& label(int i, PaneId bar = PaneId::Top)
    {
        return widgetNamed<Gtk::Label>(*window, (bar == PaneId::Top ? "BookmarkLabel" : "BookmarkLabelB") + std::to_string(i));
    }
    // The label's event box receives its clicks and moves.
    Gtk::Widget& labelBox(int i, PaneId bar = PaneId::Top) { return *label(i, bar).get_parent(); }
    Gtk::Widget& titleBox(PaneId bar) { return *named(bar == PaneId::Top ? "lblBP1" : "lblBP2").get_parent(); }
    void type(PaneId pane, const std::string& text) { window->pane(pane).setAddressText(text); }
    std::string captions() const { return savedFile("CaptionsQV.dll"); }
    // Both panes, so the bottom bar is on screen too.
    void split()
    {
        ASSERT_TRUE(window->layout().ClickSplit());
        window->applyLayout();
        ASSERT_TRUE(waitFor([&] { return named("BM2").get_mapped(); }));
    }

    std::pair<int, int> placeOf(int i)
    {
        Gtk::Widget& box = labelBox(i);
        int x = -1, y = -1;
        gtk_container_child_get(GTK_CONTAINER(box.get_parent()->gobj()), box.gobj(), "x", &x, "y", &y, nullptr);
        return {x, y};
    }

    // "blue", "black" or "initial" (no colour of its own).
    static std::string colourOf(Gtk::Label& l)
    {
        PangoAttrList* list = gtk_label_get_attributes(l.gobj());
        if (!list)
            return "initial";
        PangoAttrIterator* it = pango_attr_list_get_iterator(list);
        auto* colour = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND));
        std::string name = "initial";
        if (colour) {
            const PangoColor c = colour->color;
            name = (c.red == 0 && c.green == 0 && c.blue == 65535) ? "blue"
                 : (c.red == 0 && c.green == 0 && c.blue == 0)    ? "black"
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
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(placeOf(i), places[i]) << "label " << i;
    EXPECT_EQ(named("BM1").get_tooltip_text(),
              "Right-click here to add a bookmark or replace a previous one, left-click to navigate");
}

TEST_F(BookmarkBars, FullBarTakesNothingFromFrameOrTitleButLabelSevenIsReplaced)
{
    const BookmarkBar full = fullBar();
    writeFile(dataFile("CaptionsQV.dll"), captionsFile(full));
    openWindow();
    type(PaneId::Top, "http://www.newcomer.example/");
    pressButton(named("BM1"), kRight);
    pressButton(titleBox(PaneId::Top), kRight);
    EXPECT_EQ(captions(), captionsFile(full));
    for (int i = 0; i < kBookmarkSlots; ++i)
        EXPECT_EQ(label(i).get_text(), full[i].caption);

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
    EXPECT_FALSE(savedFileExists("CaptionsQV.dll"));
    EXPECT_EQ(label(3).get_text(), "");
}

TEST_F(BookmarkBars, TitleStoreWaitsForTheNextSave)
{
    openWindow();
    split();
    type(PaneId::Bottom, "http://www.alpha.example/");
    pressButton(titleBox(PaneId::Bottom), kRight);
    EXPECT_EQ(label(0, PaneId::Bottom).get_text(), "Alpha");
    EXPECT_FALSE(savedFileExists("CaptionsQV.dll"));

    type(PaneId::Bottom, "http://www.bravo.example/");
    pressButton(named("BM2"), kRight);
    BookmarkBar expected;
    expected[0] = {"Alpha", "http://www.alpha.example/"};
    expected[1] = {"Bravo", "http://www.bravo.example/"};
    EXPECT_EQ(captions(), captionsFile({}, expected));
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
    ASSERT_EQ(w.targetPane(), PaneId::Top);

    pressButton(labelBox(3, PaneId::Bottom), kLeft);
    EXPECT_EQ(w.pane(PaneId::Bottom).addressText(), address);
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Bottom).browser().LocationURL() == address; }));
    EXPECT_NE(w.pane(PaneId::Top).browser().LocationURL(), address);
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

    pressButton(titleBox(PaneId::Bottom), 2);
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
    moveOver(labelBox(1));
    EXPECT_EQ(colourOf(label(0)), "blue");
    EXPECT_EQ(colourOf(label(1)), "blue");
    moveOver(titleBox(PaneId::Top));
    EXPECT_EQ(colourOf(label(0)), "blue");

    moveOver(named("BM1"));
    for (int i = 0; i < kBookmarkSlots; ++i)
        EXPECT_EQ(colourOf(label(i)), "black") << "label " << i;
    EXPECT_EQ(colourOf(label(0, PaneId::Bottom)), "initial");

    moveOver(labelBox(25, PaneId::Bottom));
    EXPECT_EQ(colourOf(label(25, PaneId::Bottom)), "blue");
    moveOver(named("clientArea"));
    EXPECT_EQ(colourOf(label(25, PaneId::Bottom)), "black");
}

} // namespace
} // namespace zelvo::test
