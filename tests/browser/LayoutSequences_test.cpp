// The resulting places of every arrangement over a grid of window sizes,
// worked out here from the table of places rather than from the model's
// statements, and random sequences of resizes, splits, merges and sidebar
// toggles that must never leave the window without a pane or a button.
#include "browser/MainWindowLayout.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace zelvo {
namespace {

using C = ControlId;

// Where one control should be. An empty member is not compared, which lets the table leave out
// values that depend on earlier steps.
struct Expected {
    std::optional<double> left, top, width, height;
    std::optional<bool> visible;
    std::optional<std::string> caption;
};
using Places = std::map<ControlId, Expected>;

// One arrangement and window size to reach and check. titleWidth decides where the strips' titles
// start and whether they are shown at all.
struct Scene {
    PaneLayout layout;
    bool sidebarOpen;
    double w, h;
    double titleWidth = MainWindowLayout::kDefaultTitleLabelWidth;
};

std::string describe(const Scene& s)
{
    // Indexed by the value of the PaneLayout, so the names must stand in the enum's order.
    static const char* names[] = {"TopOnly", "BothPanes", "BottomOnly"};
    std::ostringstream out;
    out << names[static_cast<int>(s.layout)] << (s.sidebarOpen ? " open " : " closed ") << s.w << "x" << s.h
        << " title " << s.titleWidth;
    return out.str();
}

// Fills in what holds in all three arrangements. It has to run before the arrangement's own
// entries, which replace some of these with fuller ones.
void expectSidebar(Places& p, const Scene& s)
{
    const double w = s.w, h = s.h;
    p[C::FrameSidebar] = {120, 360, 2425, h - 1000, s.sidebarOpen, {}};
    // The limits themselves still hide: at a height of 12500 Frame13 is hidden, at 12501 it is
    // shown.
    p[C::Frame13].visible = h > 12500;
    p[C::Frame8].visible = h > 10800;
    p[C::Frame3].visible = h > 10300;
    p[C::Frame11].visible = h > 9250;
    if (h >= 12850) // below that the notes frame keeps an older height
        p[C::FrameNotes] = {0, 11760, 2440, h - 12850, h - 12850 > 800, {}};
    // The text box is 450 shorter than its frame. At a height of 13000 the frame gets 150 but the
    // box would get -300, so the box has a limit of its own.
    if (h >= 13300)
        p[C::txtNotes] = {60, 360, 2275, h - 13300, {}, {}};
    p[C::SideArrowRight] = {0, h / 2, 150, 180, !s.sidebarOpen, {}};
    p[C::SideArrowLeft] = {0, h / 2, 150, 180, s.sidebarOpen, {}};
    // A layout pass collapses the progress bar to this width and leaves its left edge alone, so
    // nothing else is expected of it here.
    p[C::ProgressBar1].width = 4;
    // TopOnly and BothPanes replace these two entries whole. BottomOnly just adds that the arrows
    // are hidden, so there the left edge is still compared.
    p[C::up1].left = w - 1460;
    p[C::down1].left = w - 1460;
}

// A strip's bar, title and address box; a bar at or below `hideAt` gives its
// room to the box.
void expectStrip(Places& p, const Scene& s, ControlId bar, ControlId title, ControlId box, double boxTop, double barTop,
                 double hideAt)
{
    // At a window width of 7500 the bar is 350 wide. With a limit of 100 it is shown beside a box
    // of 3000; with a limit of 500 it is hidden and the box gets 7500 - 1275 - 3000 = 3225.
    const double barWidth = s.w - 7150;
    const double boxWidth = barWidth <= hideAt ? (s.w - 1275) - 3000 : 3000;
    p[bar] = {5640, barTop, barWidth, 500, barWidth > hideAt, {}};
    // Centred on the bar's width alone, without adding the bar's left edge of 5640. At a window
    // width of 12000 this is 4850 / 2 - 2205 / 2 = 1322.5. A title as wide as the bar or wider
    // would start at zero or below and is hidden.
    const double titleLeft = barWidth / 2 - s.titleWidth / 2;
    p[title] = {titleLeft, 105, s.titleWidth, {}, titleLeft > 0, {}};
    p[box] = {2580, boxTop, boxWidth, 315, boxWidth > 500, {}};
}

// Builds the table for one scene from its sizes alone, without asking the model, so that a mistake
// in the model cannot also slip into the expected values.
Places expectedPlaces(const Scene& s)
{
    Places p;
    expectSidebar(p, s);
    // sl is the split line, from which the bottom strip and pane are placed. At a height of 11520
    // it is 5610: the top pane ends at 5560 and the bottom one starts at 6110.
    const double w = s.w, h = s.h, sl = h / 2 - 150;
    // An open sidebar moves the panes' left edge by 2460 and takes 2455 off their width, so their
    // right edge stays within 5 of where it was.
    const double paneLeft = s.sidebarOpen ? 2580 : 120;
    const double paneWidth = s.sidebarOpen ? w - 2820 : w - 365;
    const bool toolbars = w > 4000;
    switch (s.layout) {
    case PaneLayout::TopOnly:
        p[C::brw1] = {paneLeft, 500, paneWidth, h - 1175, true, {}};
        p[C::tb1] = {120, 0, 2460, 390, toolbars, {}};
        expectStrip(p, s, C::BM1, C::lblBP1, C::Add1, 60, -50, 100);
        p[C::up1] = {w - 1460, 60, 165, 180, true, {}};
        p[C::down1] = {w - 1460, 240, 165, 180, true, {}};
        p[C::cmdSplit] = {w - 1275, 50, 1005, 375, true, "Split"};
        // Hidden controls are checked for being hidden and no more: their places are left over
        // from earlier arrangements and depend on the way taken here.
        for (const ControlId id : {C::brw2, C::tb2, C::Add2, C::BM2, C::cmdMergeUp})
            p[id].visible = false;
        break;
    case PaneLayout::BothPanes:
        p[C::brw1] = {paneLeft, 500, paneWidth, h / 2 - 700, true, {}};
        p[C::brw2] = {paneLeft, sl + 500, paneWidth, h / 2 - 1025, true, {}};
        p[C::tb1] = {120, 0, 2460, 390, toolbars, {}};
        expectStrip(p, s, C::BM1, C::lblBP1, C::Add1, 60, -50, 500);
        p[C::up1] = {w - 1460, 60, 165, 180, true, {}};
        p[C::down1] = {w - 1460, 240, 165, 180, true, {}};
        p[C::cmdSplit] = {w - 1275, 50, 1005, 375, true, "Merge"};
        // With the sidebar open the bottom toolbar goes to the pane's left and top edge; with it
        // closed it sits on the split line at the window's left.
        p[C::tb2] = {s.sidebarOpen ? paneLeft : 120, s.sidebarOpen ? sl + 500 : sl, 2460, 390, toolbars, {}};
        expectStrip(p, s, C::BM2, C::lblBP2, C::Add2, sl + 50, sl - 50, 500);
        p[C::cmdMergeUp] = {w - 1275, sl + 50, 1005, 350, true, "Merge"};
        p[C::up2] = {w - 1460, sl + 90, 165, 180, true, {}};
        p[C::down2] = {w - 1460, sl + 270, 165, 180, true, {}};
        if (s.sidebarOpen)
            p[C::holder].top = sl;
        break;
    case PaneLayout::BottomOnly:
        p[C::brw2] = {paneLeft, 500, paneWidth, h - 1175, true, {}};
        // The bottom strip now stands at the top of the window, but not quite where the top strip
        // would: its box is at 50 instead of 60 and its arrows start at 90 instead of 60.
        p[C::tb2] = {120, 0, 2460, 390, toolbars, {}};
        expectStrip(p, s, C::BM2, C::lblBP2, C::Add2, 50, -50, 100);
        // With one pane left this button brings the other back, so its caption changes from
        // "Merge" to "Split".
        p[C::cmdMergeUp] = {w - 1275, 50, 1005, 350, true, "Split"};
        p[C::up2] = {w - 1460, 90, 165, 180, true, {}};
        p[C::down2] = {w - 1460, 270, 165, 180, true, {}};
        for (const ControlId id : {C::brw1, C::tb1, C::Add1, C::BM1, C::up1, C::down1, C::cmdSplit})
            p[id].visible = false;
        break;
    }
    return p;
}

// Returns one line for each value that differs, so an empty string means a match. Values are
// compared exactly: the grid's sizes are whole or end in .5, and the table adds, subtracts and
// halves them, which doubles hold without rounding.
std::string mismatches(const MainWindowLayout& m, const Places& expected)
{
    std::ostringstream out;
    auto check = [&](ControlId id, const char* what, const auto& want, const auto& got) {
        if (want && *want != got)
            out << controlName(id) << "." << what << " is " << got << ", expected " << *want << "\n";
    };
    for (const auto& [id, e] : expected) {
        const Control& c = m[id];
        check(id, "left", e.left, c.left);
        check(id, "top", e.top, c.top);
        check(id, "width", e.width, c.width);
        check(id, "height", e.height, c.height);
        check(id, "visible", e.visible, c.visible);
        check(id, "caption", e.caption, c.caption);
    }
    return out.str();
}

// Reaches the scene's arrangement: at the scene's own size, or at the design
// size followed by a resize.
MainWindowLayout reach(const Scene& s, bool startAtSceneSize)
{
    MainWindowLayout m;
    m.setTitleLabelWidth(s.titleWidth);
    m.setWindowSize(startAtSceneSize ? s.w : 15360, startAtSceneSize ? s.h : 11520);
    m.PlaceAtStartup();
    m.LayoutMainWindow();
    m.ShowSidebarOpener();
    if (s.sidebarOpen)
        m.OpenSidebar();
    // BottomOnly is reached through BothPanes, because cmdMergeUp is hidden while the top pane
    // stands alone and appears with the split.
    if (s.layout != PaneLayout::TopOnly)
        m.ClickSplit();
    if (s.layout == PaneLayout::BottomOnly)
        m.ClickMergeUp();
    // Two Resize events: the first pass places some controls by others'
    // places from before it (the zoom arrows, the bottom bar after a merge).
    m.setWindowSize(s.w, s.h);
    m.LayoutMainWindow();
    m.LayoutMainWindow();
    return m;
}

TEST(LayoutResultingPlaces, MatchTheTableOverAGridOfSizes)
{
    // Many sizes lie on a limit or one past it. A width of 7150 gives a bar of 0, 7250 one of 100
    // and 7650 one of 500; a height of 13650 is the last that hides the notes frame. 7777.5 and
    // 11521 bring in fractions.
    const double widths[] = {7150, 7200, 7250, 7275, 7649, 7650, 7651, 8000, 9001, 12000, 15360, 19200, 38400, 7777.5};
    const double heights[] = {2400,  2401,  4000,  9250,  9251,  10300, 10301, 10800, 11520,
                              12500, 12850, 13300, 13650, 13651, 16200, 21600, 40000, 11521};
    int scenes = 0;
    for (const PaneLayout layout : {PaneLayout::TopOnly, PaneLayout::BothPanes, PaneLayout::BottomOnly})
        for (const bool open : {false, true})
            for (const double w : widths)
                for (const double h : heights)
                    for (const bool atSceneSize : {false, true}) {
                        // The title width is tied to the way of starting rather than looped over
                        // by itself, which tests two widths without doubling the scenes.
                        const Scene s{layout, open, w, h, atSceneSize ? 2205.0 : 3105.0};
                        const MainWindowLayout m = reach(s, atSceneSize);
                        ASSERT_EQ(mismatches(m, expectedPlaces(s)), "") << describe(s);
                        ASSERT_EQ(m.ReadPaneLayout(), layout) << describe(s);
                        ++scenes;
                    }
    // 3024 scenes; the count fails if a list or loop is shortened without notice.
    EXPECT_EQ(scenes, 3 * 2 * 14 * 18 * 2);
}

TEST(LayoutResultingPlaces, SidebarTogglesInEveryArrangementKeepTheTable)
{
    for (const PaneLayout layout : {PaneLayout::TopOnly, PaneLayout::BothPanes, PaneLayout::BottomOnly}) {
        Scene s{layout, false, 15360, 11520};
        MainWindowLayout m = reach(s, true);
        // Repeated so that a place which drifts a little with each toggle would show.
        for (int i = 0; i < 3; ++i) {
            m.OpenSidebar();
            m.LayoutMainWindow();
            s.sidebarOpen = true;
            ASSERT_EQ(mismatches(m, expectedPlaces(s)), "") << describe(s);
            m.CloseSidebar();
            m.LayoutMainWindow();
            s.sidebarOpen = false;
            ASSERT_EQ(mismatches(m, expectedPlaces(s)), "") << describe(s);
        }
    }
}

// ---- Random sequences ------------------------------------------------------

class RandomSequence {
public:
    // A fixed seed makes a failing sequence repeatable. The standard leaves the mapping in
    // uniform_int_distribution to the library, so the same seed may give other steps with another
    // standard library.
    explicit RandomSequence(unsigned seed) : rng_(seed) {}

    // Draws from four sources with equal chance: listed values at or near the limits, whole
    // numbers from 0 to 2999, halves up to 40000.5, and whole numbers from -2000 to 40000. Among
    // the listed ones, a height of 1175 makes a lone pane exactly 0 high.
    double size()
    {
        static const double special[] = {-15000, -1,   0,    1,    100,  364,  365,   366,   525,   1000,
                                         1074,   1075, 1175, 1599, 1600, 2050, 2399,  2400,  2819,  2820,
                                         4000,   4001, 7150, 7250, 7650, 9250, 12850, 13650, 15360, 40000};
        switch (pick(4)) {
        case 0: return special[pick(std::size(special))];
        case 1: return static_cast<double>(pick(3000));
        case 2: return static_cast<double>(pick(40001)) + 0.5 * static_cast<double>(pick(2));
        default: return static_cast<double>(pick(42001)) - 2000;
        }
    }
    // Gives 0 to n - 1. n must not be 0, because n - 1 would wrap to the largest size_t.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

private:
    std::mt19937 rng_;
};

// Describes what is wrong after a step, or returns an empty string. These rules must hold even
// when a refused size has stopped an arrangement half-way, so they say nothing of exact places.
std::string brokenInvariants(const MainWindowLayout& m)
{
    std::ostringstream out;
    if (!m[C::brw1].visible && !m[C::brw2].visible)
        out << "both panes hidden\n";
    if (!m[C::cmdSplit].visible && !m[C::cmdMergeUp].visible)
        out << "both buttons hidden\n";
    const auto layout = m.ReadPaneLayout();
    if (!layout)
        out << "no arrangement matches the buttons\n";
    else if (*layout != PaneLayout::BottomOnly && !m[C::brw1].visible)
        out << "top pane hidden outside BottomOnly\n";
    else if (*layout != PaneLayout::TopOnly && !m[C::brw2].visible)
        out << "bottom pane hidden outside TopOnly\n";
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const Control& c = m.controls()[static_cast<ControlId>(i)];
        // Written as !(width >= 0) because a NaN makes both width >= 0 and width < 0 false; this
        // form reports it.
        if (!std::isfinite(c.left) || !std::isfinite(c.top) || !(c.width >= 0) || !(c.height >= 0)
            || !std::isfinite(c.width) || !std::isfinite(c.height))
            out << controlName(static_cast<ControlId>(i)) << " has a bad place\n";
    }
    return out.str();
}

TEST(LayoutRandomSequences, NeverLoseBothPanesOrBothButtons)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        RandomSequence r(seed);
        // Braces fix the order of the two draws, width before height, so a seed means the same
        // sizes whatever the compiler.
        WindowSize size{r.size(), r.size()};
        // The model asks for the size through this reference, so assigning to size is enough, and
        // it can also change between two events.
        MainWindowLayout m([&] { return size; });
        m.PlaceAtStartup();
        m.LayoutMainWindow();
        m.ShowSidebarOpener();
        std::ostringstream log;
        for (int step = 0; step < 150; ++step) {
            switch (r.pick(8)) {
            case 0:
            case 1:
                size = {r.size(), r.size()};
                log << "resize " << size.width << "x" << size.height << "; ";
                m.LayoutMainWindow();
                break;
            case 2: log << "split " << m.ClickSplit() << "; "; break;
            case 3: log << "mergeUp " << m.ClickMergeUp() << "; "; break;
            case 4:
                log << (m.SidebarOpen() ? "close; " : "open; ");
                m.SidebarOpen() ? m.CloseSidebar() : m.OpenSidebar();
                break;
            case 5: m.PlaceZoomArrows(); break;
            default:
                // The size changes and a click arrives before the Resize.
                size = {r.size(), r.size()};
                log << "late resize " << size.width << "x" << size.height << " then ";
                log << (r.pick(2) ? m.ClickSplit() : m.ClickMergeUp()) << "; ";
                m.LayoutMainWindow();
                break;
            }
            // Checked after each step rather than at the end, so the last entry in the log is the
            // one that broke the rule.
            ASSERT_EQ(brokenInvariants(m), "") << "seed " << seed << ": " << log.str();
        }
    }
}

TEST(LayoutRandomSequences, TwoPassesAtAUsableSizeAlwaysGiveTheTable)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        RandomSequence r(seed);
        WindowSize size{15360, 11520};
        MainWindowLayout m([&] { return size; });
        m.PlaceAtStartup();
        m.LayoutMainWindow();
        m.ShowSidebarOpener();
        for (int step = 0; step < 40; ++step) {
            switch (r.pick(5)) {
            case 0:
                size = {r.size(), r.size()};
                m.LayoutMainWindow();
                break;
            case 1: m.ClickSplit(); break;
            case 2: m.ClickMergeUp(); break;
            default: m.SidebarOpen() ? m.CloseSidebar() : m.OpenSidebar(); break;
            }
        }
        // From 7150 by 2400 upwards no bar or pane gets a negative size: the bar is at least 0
        // wide and the lower of two panes at least 1200 - 1025 = 175 high. Neither pass is
        // therefore cut short.
        size = {7150 + static_cast<double>(r.pick(30000)), 2400 + static_cast<double>(r.pick(30000))};
        m.LayoutMainWindow();
        m.LayoutMainWindow();
        // The random clicks decide the arrangement, so it is read back from the model before the
        // table is built.
        const auto layout = m.ReadPaneLayout();
        ASSERT_TRUE(layout) << "seed " << seed;
        Scene s{*layout, m.SidebarOpen(), size.width, size.height};
        Places expected = expectedPlaces(s);
        if (*layout == PaneLayout::BottomOnly) {
            // A split from the bottom that stopped at a too-short window has
            // shown the top pane's zoom arrows already; nothing hides them
            // again until the next merge.
            expected[C::up1].visible.reset();
            expected[C::down1].visible.reset();
        }
        ASSERT_EQ(mismatches(m, expected), "") << "seed " << seed << " " << describe(s);
    }
}

} // namespace
} // namespace zelvo
