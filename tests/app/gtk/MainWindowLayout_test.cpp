/*
 * Checks where the main window's parts lie after maximizing, restoring, splitting and merging. The
 * geometry tests wait until sizes stop changing and then compare allocations, because GTK and the
 * window manager answer a resize request later, not within the call. Splitting and merging change
 * the layout object first, and applyLayout then carries the new state to the widgets. Hit counts
 * on the fixture's server show whether a pane fetched its page again.
 */
#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace zelvo::test {
namespace {

// Where a widget lies in the main window, in pixels.
Gdk::Rectangle placeInWindow(Gtk::Widget& widget, Gtk::Window& window)
{
    int x = 0, y = 0;
    widget.translate_coordinates(window, 0, 0, x, y);
    return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
}

// Searches depth first, the root included, and returns the first match or null. get_children
// leaves out a container's internal children, so those are not found.
Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name)
{
    if (root.get_name() == name)
        return &root;
    if (auto* container = dynamic_cast<Gtk::Container*>(&root))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::Widget* found = findByName(*child, name))
                return found;
    return nullptr;
}

class MainWindowGeometry : public MainWindowTest {
protected:
    // Waits until the window has its size and the layout pass has placed everything.
    void settle(MainWindow& w)
    {
        // No allocation is negative, so starting at -1 makes the first poll count as a change.
        int lastW = -1, lastH = -1, stable = 0;
        waitFor(
            [&] {
                const int ww = w.get_allocated_width(), hh = w.get_allocated_height();
                // A single differing poll puts the count back to 0, so the wait ends only after 21
                // polls in a row that match the one before.
                stable = (ww == lastW && hh == lastH) ? stable + 1 : 0;
                lastW = ww;
                lastH = hh;
                return stable > 20;
            },
            std::chrono::seconds(10));
    }
};

TEST_F(MainWindowGeometry, MaximizedWindowKeepsTheStatusBarAndTheLowestGadgetInView)
{
    MainWindow& w = openWindow();
    w.maximize();
    settle(w);
    Gtk::Widget* status = findByName(w, "StatusBar1");
    ASSERT_NE(status, nullptr);
    const Gdk::Rectangle bar = placeInWindow(*status, w);
    EXPECT_EQ(bar.get_y() + bar.get_height(), w.get_allocated_height());

    int lowest = 0;
    for (const char* frame : {"FrameMagicBookmarks", "Frame7", "Frame4", "Frame9", "Frame11", "Frame3", "Frame8",
                              "Frame13", "FrameNotes"}) {
        Gtk::Widget* f = findByName(w, frame);
        ASSERT_NE(f, nullptr) << frame;
        // A frame hidden by itself or through its parent takes no room on screen, so its
        // allocation must not count towards the lowest edge.
        if (f->is_visible() && f->get_parent()->is_visible()) {
            const Gdk::Rectangle r = placeInWindow(*f, w);
            lowest = std::max(lowest, r.get_y() + r.get_height());
        }
    }
    EXPECT_LE(lowest, bar.get_y());

    const Gdk::Rectangle pane = placeInWindow(w.pane(PaneId::Top).browserWidget(), w);
    // The pane may reach at most 3 pixels past the top of the status bar: with the bar at 700, a
    // pane ending at 703 passes and one ending at 704 fails.
    EXPECT_LE(pane.get_y() + pane.get_height() - bar.get_y(), 3);
}

// A window that is shown at its default size and maximized afterwards shows
// its first frames with the page laid out for the small size, and the page is
// laid out again once or twice before it settles.
TEST_F(MainWindowGeometry, ShownMaximizedEveryFrameHasThePageAtItsFinalSizeAndARestoreGivesTheDefaultSize)
{
    // The window is made hidden so that the draw handler below is connected before the first
    // frame.
    MainWindow& w = makeHiddenWindow();
    Gtk::Widget& page = w.pane(PaneId::Top).browserWidget();
    std::vector<std::pair<int, int>> drawnPageSizes;
    w.signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
            drawnPageSizes.emplace_back(page.get_allocated_width(), page.get_allocated_height());
            // Returning false lets the window's normal drawing go on; true would stop it.
            return false;
        },
        false);
    // Settled: the window manager has had its say and nothing moved for a while.
    const auto settleOn = [&](auto done) {
        ASSERT_TRUE(waitFor(done, std::chrono::seconds(10)));
        std::pair<int, int> before;
        // Goes round again until the size is the same before and after 400 ms of running events.
        do {
            before = {w.get_allocated_width(), w.get_allocated_height()};
            spinFor(std::chrono::milliseconds(400));
        } while (before != std::pair(w.get_allocated_width(), w.get_allocated_height()));
    };
    w.showMaximized();
    // Being maximized is not enough: without a recorded frame the loop over drawnPageSizes would
    // check nothing.
    settleOn([&] { return w.property_is_maximized().get_value() && !drawnPageSizes.empty(); });
    const std::pair<int, int> final(page.get_allocated_width(), page.get_allocated_height());
    // The whole window is 1024 wide at its default size, so a wider page cannot stem from the
    // small layout.
    EXPECT_GT(final.first, 1024);
    for (const auto& drawn : drawnPageSizes)
        EXPECT_EQ(drawn, final);

    w.unmaximize();
    settleOn([&] { return !w.property_is_maximized().get_value(); });
    EXPECT_EQ(w.get_allocated_width(), 1024);
    EXPECT_EQ(w.get_allocated_height(), 768);
    // Restored in the middle of the work area, not tucked into its corner
    // (within the borders the frame gets back with the restore).
    Gdk::Rectangle area, frame;
    w.get_display()->get_monitor_at_window(w.get_window())->get_workarea(area);
    w.get_window()->get_frame_extents(frame);
    // Compares the gap on the left with the gap on the right. In a 1920 wide area starting at 0, a
    // 1024 wide frame at x 448 leaves 448 on both sides. Each pixel off centre changes the
    // difference by 2, so the tolerance of 10 allows 5 pixels.
    EXPECT_NEAR(frame.get_x() - area.get_x(), area.get_width() - frame.get_width() - (frame.get_x() - area.get_x()),
                10);
    EXPECT_NEAR(frame.get_y() - area.get_y(), area.get_height() - frame.get_height() - (frame.get_y() - area.get_y()),
                10);
}

TEST_F(MainWindowGeometry, SplitAndMergeKeepEveryPanesPage)
{
    server.route("/top", LoopbackServer::Response{.body = "<title>Top page</title>"});
    server.route("/bottom", LoopbackServer::Response{.body = "<title>Bottom page</title>"});
    MainWindow& w = openWindow();
    settle(w);
    Pane& top = w.pane(PaneId::Top);
    Pane& bottom = w.pane(PaneId::Bottom);
    top.browser().Navigate(server.url("/top"));
    bottom.browser().Navigate(server.url("/bottom"));
    // Both titles must have arrived before the panes are rearranged, so the checks at the end
    // compare against finished loads.
    ASSERT_TRUE(waitFor([&] {
        return top.browser().LocationName() == "Top page" && bottom.browser().LocationName() == "Bottom page";
    }));

    EXPECT_FALSE(bottom.browserWidget().is_visible());
    ASSERT_TRUE(w.layout().ClickSplit());
    w.applyLayout();
    EXPECT_TRUE(top.browserWidget().is_visible());
    EXPECT_TRUE(bottom.browserWidget().is_visible());

    ASSERT_TRUE(w.layout().ClickMergeUp());
    w.applyLayout();
    EXPECT_FALSE(top.browserWidget().is_visible());
    EXPECT_TRUE(bottom.browserWidget().is_visible());
    // With the top pane merged away, the bottom one is also the target pane.
    EXPECT_EQ(w.targetPane(), PaneId::Bottom);

    ASSERT_TRUE(w.layout().ClickMergeUp()); // now reads "Split"
    w.applyLayout();
    EXPECT_TRUE(top.browserWidget().is_visible());
    EXPECT_EQ(top.browser().LocationName(), "Top page");
    EXPECT_EQ(bottom.browser().LocationName(), "Bottom page");
    // One hit each means that hiding and showing a pane kept its page and did not load it again.
    EXPECT_EQ(server.hits("/top"), 1);
    EXPECT_EQ(server.hits("/bottom"), 1);
}

} // namespace
} // namespace zelvo::test
