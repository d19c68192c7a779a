/*
 * Drives the window's layout model through start-up, resizes, splits, merges and sidebar toggles,
 * then checks the places, visibility and captions that result. Start-up needs its order: a size,
 * PlaceAtStartup, LayoutMainWindow, then ShowSidebarOpener. A negative pane or bar size is refused
 * and ends that arrangement there, so controls placed later keep their old state. Some controls
 * are placed by others' places from before the pass, which is why a few tests resize twice to the
 * same size.
 */
#include "browser/MainWindowLayout.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zelvo {
namespace {

using C = ControlId;

// The window as the load sequence leaves it, before the sidebar opens.
class MainWindowLayoutTest : public ::testing::Test {
protected:
    // resize already runs a pass, so here the start-up places are set after one pass and the next
    // pass works from them.
    void startAt(double w, double h)
    {
        resize(w, h);
        m.PlaceAtStartup();
        m.LayoutMainWindow();
        m.ShowSidebarOpener();
    }
    // Stands for one Resize event: the new size, then a single layout pass.
    void resize(double w, double h)
    {
        m.setWindowSize(w, h);
        m.LayoutMainWindow();
    }
    const Control& operator[](ControlId id) const { return m[id]; }

    MainWindowLayout m;
};

TEST_F(MainWindowLayoutTest, StartsWithOnlyTheTopPaneWhateverTheDesign)
{
    // At design the bottom pane's controls and both buttons are shown.
    EXPECT_TRUE(m[C::brw2].visible);
    EXPECT_TRUE(m[C::cmdMergeUp].visible);
    EXPECT_EQ(m[C::cmdMergeUp].caption, "&Merge");

    startAt(15360, 11520);
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::TopOnly);
    EXPECT_EQ(m[C::cmdSplit].caption, "Split");
    EXPECT_TRUE(m[C::cmdSplit].visible);
    for (const ControlId id : {C::brw2, C::tb2, C::Add2, C::BM2, C::cmdMergeUp})
        EXPECT_FALSE(m[id].visible) << controlName(id);
    EXPECT_TRUE(m[C::brw1].visible);
    EXPECT_EQ(m[C::brw1].left, 120);
    EXPECT_EQ(m[C::FrameSidebar].top, 360);
    EXPECT_FALSE(m.SidebarOpen());
    EXPECT_TRUE(m[C::SideArrowRight].visible);
    EXPECT_EQ(m.TargetPane(), PaneId::Top);
}

TEST_F(MainWindowLayoutTest, TopOnlyWithTheSidebarOpenAt12000)
{
    startAt(12000, 11520);
    m.OpenSidebar();
    EXPECT_EQ(m[C::brw1].left, 2580);
    // 12000 - 2820 for the pane; below, 12000 - 7150 = 4850 for the bar and 12000 - 1275 = 10725
    // for the button.
    EXPECT_EQ(m[C::brw1].width, 9180);
    EXPECT_EQ(m[C::brw1].top, 500);
    EXPECT_EQ(m[C::brw1].height, 11520 - 1175);
    EXPECT_EQ(m[C::BM1].width, 4850);
    EXPECT_TRUE(m[C::BM1].visible);
    EXPECT_EQ(m[C::Add1].width, 3000);
    EXPECT_EQ(m[C::cmdSplit].left, 10725);
    EXPECT_EQ(m[C::lblBP1].left, 4850.0 / 2 - 2205.0 / 2);
    EXPECT_TRUE(m[C::lblBP1].visible);
}

TEST_F(MainWindowLayoutTest, NarrowBarsGiveTheirRoomToTheAddressBoxes)
{
    startAt(7200, 11520);
    EXPECT_EQ(m[C::BM1].width, 50);
    EXPECT_FALSE(m[C::BM1].visible);
    // 7200 - 1275 - 3000 = 2925: this close to the limit, the box that takes over the bar's room
    // is narrower than its usual 3000.
    EXPECT_EQ(m[C::Add1].width, 2925);
    EXPECT_TRUE(m[C::tb1].visible);
    EXPECT_FALSE(m[C::lblBP1].visible); // 25 - 1102.5 is not > 0

    ASSERT_TRUE(m.ClickSplit());
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::BothPanes);
    EXPECT_FALSE(m[C::BM1].visible);
    EXPECT_FALSE(m[C::BM2].visible);
    EXPECT_EQ(m[C::Add1].width, 2925);
    EXPECT_EQ(m[C::Add2].width, 2925);
}

TEST_F(MainWindowLayoutTest, BothPanesHideBarsUpTo500WhereOnePaneHidesUpTo100)
{
    startAt(7500, 11520); // bars 350 wide
    // 350 lies between the two limits, so the same bar is shown beside one pane and hidden beside
    // two.
    EXPECT_TRUE(m[C::BM1].visible);
    m.ClickSplit();
    EXPECT_FALSE(m[C::BM1].visible);
    EXPECT_EQ(m[C::Add1].width, 7500 - 1275 - 3000);
    m.ClickMergeUp();
    resize(7500, 11520);
    EXPECT_TRUE(m[C::BM2].visible);
    EXPECT_EQ(m[C::Add2].width, 3000);
}

TEST_F(MainWindowLayoutTest, ShortWindowsHideTheLowerGadgets)
{
    struct Case {
        double h;
        bool notes, photo, time, memory, search;
    };
    // Each row starts from the start-up place (FrameSidebar 15000, notes 3150 high).
    const Case cases[] = {
        {13000, false, true, true, true, true},   {13650, false, true, true, true, true},
        {13651, true, true, true, true, true},    {12500, true, false, true, true, true},
        {10800, true, false, false, true, true},  {10500, true, false, false, true, true},
        {10300, true, false, false, false, true}, {9251, true, false, false, false, true},
        {9250, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each row needs its own model: a notes frame whose new height is refused keeps the last
        // one, which would otherwise come from the row before.
        MainWindowLayout fresh;
        fresh.setWindowSize(15360, c.h);
        fresh.PlaceAtStartup();
        fresh.LayoutMainWindow();
        SCOPED_TRACE(c.h);
        EXPECT_EQ(fresh[C::FrameSidebar].height, c.h - 1000);
        // At 12500 the height would be -350, so it is refused and the start-up height of 3150
        // stays. That is above 800, which is why the notes show in this short window but not at
        // 13000, where the frame is set to 150.
        EXPECT_EQ(fresh[C::FrameNotes].height, c.h >= 12850 ? c.h - 12850 : 3150);
        EXPECT_EQ(fresh[C::FrameNotes].visible, c.notes);
        EXPECT_EQ(fresh[C::Frame13].visible, c.photo);
        EXPECT_EQ(fresh[C::Frame8].visible, c.time);
        EXPECT_EQ(fresh[C::Frame3].visible, c.memory);
        EXPECT_EQ(fresh[C::Frame11].visible, c.search);
    }
    startAt(15360, 13000);
    EXPECT_EQ(m[C::FrameNotes].height, 150);
    EXPECT_FALSE(m[C::FrameNotes].visible);
}

TEST_F(MainWindowLayoutTest, NotesFrameKeepsItsLastHeightWhenTheWindowIsTooShort)
{
    startAt(15360, 14000);
    // 14000 - 12850 for the frame and 14000 - 13300 = 700 for its text box.
    EXPECT_EQ(m[C::FrameNotes].height, 1150);
    EXPECT_EQ(m[C::txtNotes].height, 700);
    EXPECT_TRUE(m[C::FrameNotes].visible);
    resize(15360, 12000); // notes height would be -850: refused
    EXPECT_EQ(m[C::FrameNotes].height, 1150);
    EXPECT_EQ(m[C::txtNotes].height, 700);
    EXPECT_TRUE(m[C::FrameNotes].visible);
    resize(15360, 13500); // 650: set, and hidden by its own height
    EXPECT_EQ(m[C::txtNotes].height, 200);
    EXPECT_FALSE(m[C::FrameNotes].visible);
}

TEST_F(MainWindowLayoutTest, BothPanesSplitTheAreaAtHalfTheHeight)
{
    for (const bool sidebarOpen : {false, true}) {
        MainWindowLayout fresh;
        fresh.setWindowSize(15360, 12000);
        fresh.PlaceAtStartup();
        fresh.LayoutMainWindow();
        if (sidebarOpen)
            fresh.OpenSidebar();
        fresh.ClickSplit();
        SCOPED_TRACE(sidebarOpen);
        // Half of 12000 less 150 puts the split line at 5850. The top pane ends 50 above it, the
        // bottom bar starts there too, the address box and button 50 below it, and the bottom pane
        // 500 below it.
        EXPECT_EQ(fresh[C::brw1].top, 500);
        EXPECT_EQ(fresh[C::brw1].top + fresh[C::brw1].height, 5800);
        EXPECT_EQ(fresh[C::brw2].top, 6350);
        EXPECT_EQ(fresh[C::brw2].height, 4975);
        EXPECT_EQ(fresh[C::Add2].top, 5900);
        EXPECT_EQ(fresh[C::cmdMergeUp].top, 5900);
        EXPECT_EQ(fresh[C::BM2].top, 5800);
        EXPECT_EQ(fresh[C::tb2].left, sidebarOpen ? 2580 : 120);
        EXPECT_EQ(fresh[C::tb2].top, sidebarOpen ? 6350 : 5850);
        if (sidebarOpen) {
            EXPECT_EQ(fresh[C::holder].top, 5850);
        }
    }
}

TEST_F(MainWindowLayoutTest, ClosingTheSidebarInBothPanesPutsTheBottomToolbarOnTheSplitLine)
{
    startAt(15360, 12000);
    m.OpenSidebar();
    m.ClickSplit();
    EXPECT_EQ(m[C::tb2].left, 2580);
    // No layout pass follows, so CloseSidebar itself has to move the panes and the bottom toolbar
    // back.
    m.CloseSidebar();
    EXPECT_EQ(m[C::tb2].left, 120);
    EXPECT_EQ(m[C::tb2].top, 5850);
    EXPECT_EQ(m[C::brw1].left, 120);
    EXPECT_EQ(m[C::brw2].width, 15360 - 365);
    EXPECT_FALSE(m.SidebarOpen());
    // Timer1 goes with the sidebar: opening enables it and closing stops it.
    EXPECT_FALSE(m.Timer1Enabled());
    EXPECT_TRUE(m[C::SideArrowRight].visible);
    EXPECT_FALSE(m[C::SideArrowLeft].visible);
}

TEST_F(MainWindowLayoutTest, SplitThenMergeWithTheTopButtonReturnsToTopOnly)
{
    startAt(15360, 11520);
    // A copy, so the clicks that follow do not change it.
    const WindowControls before = m.controls();
    m.ClickSplit();
    EXPECT_EQ(m[C::cmdSplit].caption, "Merge");
    // While both panes are shown, the top button merges back to the top pane and the top pane is
    // the target.
    EXPECT_EQ(m.TargetPane(), PaneId::Top);
    m.ClickSplit();
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::TopOnly);
    // The bottom strip stays where the split put it, hidden.
    EXPECT_EQ(differences(m.controls(), before, true), "");
}

TEST_F(MainWindowLayoutTest, MergeWithTheMiddleButtonKeepsTheBottomPane)
{
    startAt(15360, 11520);
    m.ClickSplit();
    ASSERT_TRUE(m.ClickMergeUp());
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::BottomOnly);
    EXPECT_EQ(m.TargetPane(), PaneId::Bottom);
    for (const ControlId id : {C::brw1, C::tb1, C::Add1, C::BM1, C::cmdSplit, C::up1, C::down1})
        EXPECT_FALSE(m[id].visible) << controlName(id);
    for (const ControlId id : {C::brw2, C::tb2, C::Add2, C::cmdMergeUp})
        EXPECT_TRUE(m[id].visible) << controlName(id);
    EXPECT_EQ(m[C::tb2].left, 120);
    EXPECT_EQ(m[C::tb2].top, 0);
    EXPECT_EQ(m[C::Add2].top, 60);
    EXPECT_EQ(m[C::BM2].top, -50);
    EXPECT_EQ(m[C::cmdMergeUp].caption, "Split");
    EXPECT_EQ(m[C::cmdMergeUp].top, 50);
    EXPECT_EQ(m[C::up2].top, 90);
    EXPECT_EQ(m[C::down2].top, 270);
    EXPECT_EQ(m[C::brw2].top, 500);
    EXPECT_EQ(m[C::brw2].height, 11520 - 1175);

    // The first pass after the merge reads the address box's old top.
    resize(15360, 11520);
    // The bar goes 100 above the box's top as it was before the pass. The merge left the box at
    // 60, which gives -40; the box then moves to 50.
    EXPECT_EQ(m[C::BM2].top, -40);
    EXPECT_EQ(m[C::Add2].top, 50);
    EXPECT_EQ(m[C::cmdMergeUp].left, 15360 - 1275);
    // The box now starts the pass at 50, so the bar settles at 50 - 100 = -50.
    resize(15360, 11520);
    EXPECT_EQ(m[C::BM2].top, -50);
}

TEST_F(MainWindowLayoutTest, SplitFromTheBottomShowsBothPanesAgain)
{
    startAt(15360, 11520);
    m.ClickSplit();
    m.ClickMergeUp();
    resize(15360, 11520);
    ASSERT_FALSE(m.ClickSplit()); // hidden: cannot be clicked
    // What this button does depends on the arrangement: with the bottom pane alone it splits again
    // instead of merging.
    ASSERT_TRUE(m.ClickMergeUp());
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::BothPanes);
    for (const ControlId id : {C::brw1, C::brw2, C::tb1, C::tb2, C::Add1, C::Add2, C::BM1, C::BM2, C::cmdSplit,
                               C::cmdMergeUp, C::up1, C::down1})
        EXPECT_TRUE(m[id].visible) << controlName(id);
    EXPECT_EQ(m[C::cmdSplit].caption, "Merge");
    EXPECT_EQ(m[C::cmdMergeUp].caption, "Merge");
    EXPECT_EQ(m[C::brw2].top, 11520 / 2 - 150 + 500);
    EXPECT_EQ(m[C::brw1].height, 11520 / 2 - 700);
}

TEST_F(MainWindowLayoutTest, ShowingBothPanesDoesWhatTheShownSplitButtonDoes)
{
    // From the top pane alone, from the bottom pane alone, and when both show.
    for (int clicksBefore = 0; clicksBefore < 3; ++clicksBefore) {
        // Both models take the same steps and part at the last one: one gets a click on the button
        // that is shown, the other a call to ShowBothPanes.
        MainWindowLayout byClick;
        MainWindowLayout shown;
        for (MainWindowLayout* layout : {&byClick, &shown}) {
            layout->setWindowSize(15360, 11520);
            layout->PlaceAtStartup();
            layout->LayoutMainWindow();
            if (clicksBefore >= 1)
                layout->ClickSplit();
            if (clicksBefore >= 2)
                layout->ClickMergeUp();
        }
        // After one click both panes are already shown, so no click is made and ShowBothPanes must
        // leave everything as it is.
        if (clicksBefore == 0)
            byClick.ClickSplit();
        else if (clicksBefore == 2)
            byClick.ClickMergeUp();
        EXPECT_TRUE(shown.ShowBothPanes()) << clicksBefore;
        EXPECT_EQ(shown.ReadPaneLayout(), PaneLayout::BothPanes) << clicksBefore;
        // Hidden controls are compared as well, since their leftover places must also agree.
        EXPECT_EQ(differences(shown.controls(), byClick.controls(), false), "") << clicksBefore;
    }
}

TEST_F(MainWindowLayoutTest, ATooNarrowWindowStopsTheArrangementAtTheBarWidth)
{
    startAt(12000, 11520);
    const Control bm1 = m[C::BM1];
    const Control add1 = m[C::Add1];
    resize(7000, 11520);
    // The bar would be 7000 - 7150 = -150 wide, which is refused. The button and the pane are
    // placed before that step and follow the new width; the bar and the address box come after it
    // and keep what 12000 gave them.
    EXPECT_EQ(m[C::cmdSplit].left, 7000 - 1275);
    EXPECT_EQ(m[C::brw1].width, 7000 - 365);
    EXPECT_EQ(m[C::BM1], bm1);
    EXPECT_EQ(m[C::Add1], add1);
    EXPECT_EQ(m[C::up1].left, 7000 - 1460);
}

TEST_F(MainWindowLayoutTest, AMinimizedWindowRefusesNegativeSizesAndTheNextResizeRestores)
{
    startAt(15360, 11520);
    m.ClickSplit();
    const WindowControls laidOut = m.controls();
    resize(2400, 525); // a minimized window's outer size
    // Half of 525 less 700 and, for the sidebar, 525 - 1000 are both negative, so the old heights
    // stay.
    EXPECT_EQ(m[C::brw1].height, laidOut[C::brw1].height);
    EXPECT_EQ(m[C::FrameSidebar].height, laidOut[C::FrameSidebar].height);
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::BothPanes);
    resize(15360, 11520);
    // One pass brings everything back, hidden controls included, because the arrangement itself
    // was never lost.
    EXPECT_EQ(differences(m.controls(), laidOut), "");
}

TEST_F(MainWindowLayoutTest, OpeningTheSidebarLoadsItsContentOnlyOnce)
{
    startAt(15360, 11520);
    std::vector<std::string> calls;
    SidebarHooks hooks;
    hooks.setBusyPointer = [&](bool busy) { calls.push_back(busy ? "busy" : "idle"); };
    hooks.letPendingEventsRun = [&] { calls.push_back("events"); };
    hooks.loadSidebarContent = [&] {
        calls.push_back("load");
        // A nested open (e.g. from a pending click) must not load again.
        m.OpenSidebar();
    };
    m.OpenSidebar(hooks);
    // The nested open passes no hooks and so adds nothing to this list; it shows in the count of
    // two calls below.
    EXPECT_EQ(calls, (std::vector<std::string>{"busy", "events", "events", "events", "load", "events", "idle"}));
    EXPECT_EQ(m.OpenSidebarCalls(), 2);
    EXPECT_TRUE(m.SidebarOpen());
    EXPECT_TRUE(m.Timer1Enabled());
    EXPECT_TRUE(m[C::SideArrowLeft].visible);
    EXPECT_FALSE(m[C::SideArrowRight].visible);
    EXPECT_EQ(m[C::brw1].left, 2580);
    EXPECT_EQ(m[C::brw2].left, 2580);
    EXPECT_EQ(m[C::brw1].width, 15360 - 2820);

    m.CloseSidebar();
    calls.clear();
    // Disabled beforehand to show that opening the sidebar enables both buttons again.
    m.setTopButtonEnabled(false);
    m.setBottomButtonEnabled(false);
    m.OpenSidebar(hooks);
    // On a later opening the load is gone, and with it two of the four event runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"busy", "events", "events", "idle"}));
    EXPECT_TRUE(m.TopButtonEnabled());
    EXPECT_TRUE(m.BottomButtonEnabled());
}

TEST_F(MainWindowLayoutTest, ZoomArrowsFollowTheWindowAndTheMiddleButton)
{
    startAt(15360, 11520);
    m.ClickSplit(); // cmdMergeUp now at S + 50 = 5660
    EXPECT_EQ(m[C::cmdMergeUp].top, 5660);
    // The common part places up2 before the arrangement moves cmdMergeUp.
    resize(15360, 12000);
    EXPECT_EQ(m[C::cmdMergeUp].top, 5900);
    // Placed 40 below the button's old top of 5660. Placing the arrows again reads the new top:
    // 5900 + 40 = 5940, and 5900 + 220 = 6120 for the lower arrow.
    EXPECT_EQ(m[C::up2].top, 5700);
    EXPECT_TRUE(m.PlaceZoomArrows());
    EXPECT_EQ(m[C::up2].top, 5940);
    EXPECT_EQ(m[C::down2].top, 6120);
    EXPECT_EQ(m[C::up2].left, 15360 - 1460);
}

TEST_F(MainWindowLayoutTest, ProgressBarCollapsesOnEveryPassAndFitsItsPanelOnEveryEvent)
{
    startAt(15360, 11520);
    EXPECT_EQ(m[C::ProgressBar1].width, 4);
    EXPECT_FALSE(m[C::ProgressBar1].visible);
    m.FitProgressBar(panelRectToTwips(400, 2, 535, 18));
    // The panel's edges are turned into twips at 15 a pixel: 400 gives 6000, 2 gives 30, the width
    // is (535 - 400) * 15 = 2025 and the height (18 - 2) * 15 = 240.
    EXPECT_EQ(m[C::ProgressBar1], (Control{6000, 30, 2025, 240, true, true, ""}));
    // With a negative width the rectangle's left is not taken either: 6000 stays, not 10.
    m.FitProgressBar(TwipsRect{10, 10, -15, 240});
    EXPECT_EQ(m[C::ProgressBar1].left, 6000);
    resize(15360, 11520);
    EXPECT_EQ(m[C::ProgressBar1].width, 4);
    EXPECT_EQ(m[C::ProgressBar1].left, 6000);
}

TEST_F(MainWindowLayoutTest, SizesAreReadFromTheSourceAtEveryUse)
{
    WindowSize size{15360, 11520};
    MainWindowLayout live([&] { return size; });
    live.PlaceAtStartup();
    live.LayoutMainWindow();
    // No setter is called; the next pass asks the function again and gets the new size.
    size = {12000, 9000};
    live.LayoutMainWindow();
    EXPECT_EQ(live[C::brw1].width, 12000 - 365);
    EXPECT_EQ(live[C::brw1].height, 9000 - 1175);
}

TEST_F(MainWindowLayoutTest, TitleLabelsAreCentredByTheirMeasuredWidth)
{
    startAt(15360, 11520);
    m.setTitleLabelWidth(3000);
    m.LayoutMainWindow();
    EXPECT_EQ(m[C::lblBP1].width, 3000);
    // 8210 / 2 - 1500 = 2605. The new title width takes effect with the layout pass.
    EXPECT_EQ(m[C::lblBP1].left, (15360.0 - 7150) / 2 - 1500);
    EXPECT_EQ(m[C::lblBP1].top, 105);
}

TEST_F(MainWindowLayoutTest, ATinyWindowAtStartUpKeepsTheDesignPanesUntilItGrows)
{
    // The first step of collapsing to the top pane is refused (300 - 365 < 0),
    // so nothing of the bottom strip is hidden yet.
    startAt(300, 11520);
    // TopOnly is reported although the bottom pane is still on screen, so this answer alone does
    // not show that the arrangement was carried through.
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::TopOnly);
    for (const ControlId id : {C::brw1, C::brw2, C::tb2, C::Add2, C::BM2, C::cmdSplit, C::cmdMergeUp})
        EXPECT_TRUE(m[id].visible) << controlName(id);
    EXPECT_EQ(m[C::cmdMergeUp].caption, "&Merge");
    // A merge at the same size is refused at its first step too.
    EXPECT_TRUE(m.ClickMergeUp());
    // The click was accepted because the button is shown, yet nothing moved; accepting a click
    // does not promise a changed arrangement.
    EXPECT_TRUE(m[C::brw1].visible);
    resize(15360, 11520);
    for (const ControlId id : {C::brw2, C::tb2, C::Add2, C::BM2, C::cmdMergeUp})
        EXPECT_FALSE(m[id].visible) << controlName(id);
}

TEST_F(MainWindowLayoutTest, ASplitFromTheBottomInATooShortWindowStopsAfterShowingTheTopPane)
{
    startAt(15360, 11520);
    m.ClickSplit();
    m.ClickMergeUp();
    resize(15360, 1500);
    m.ClickMergeUp(); // brw1 height 1500/2 - 800 < 0: refused
    // The top pane is shown before its height is set, while the top button would be shown after
    // that. The refusal falls between the two, so the arrangement still reads as BottomOnly with
    // brw1 visible.
    EXPECT_EQ(m.ReadPaneLayout(), PaneLayout::BottomOnly);
    EXPECT_TRUE(m[C::brw1].visible);
    EXPECT_FALSE(m[C::cmdSplit].visible);
    // This pass lays out the bottom pane alone again and so hides the top pane that the stopped
    // split had shown.
    resize(15360, 11520);
    EXPECT_FALSE(m[C::brw1].visible);
    // The top pane's zoom arrows stay shown until the next merge hides them.
    EXPECT_TRUE(m[C::up1].visible);
    EXPECT_TRUE(m[C::down1].visible);
}

TEST(WindowControls, RefuseNegativeAndNonFiniteSizes)
{
    WindowControls c;
    const double old = c[C::brw1].width;
    EXPECT_FALSE(c.setWidth(C::brw1, -1));
    EXPECT_FALSE(c.setHeight(C::brw1, -0.5));
    // NaN compares false with any number, so a plain check for sizes below zero would let it
    // through.
    EXPECT_FALSE(c.setWidth(C::brw1, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(c.setLeft(C::brw1, std::numeric_limits<double>::infinity()));
    // A refused call leaves the stored value as it was.
    EXPECT_EQ(c[C::brw1].width, old);
    // Zero is the smallest size accepted; even -0.5 is refused above.
    EXPECT_TRUE(c.setWidth(C::brw1, 0));
    EXPECT_TRUE(c.setTop(C::BM1, -50)); // places may be negative
    EXPECT_TRUE(c.setLeft(C::lblBP1, 12.5));
    EXPECT_EQ(c[C::lblBP1].left, 12.5);
    EXPECT_EQ(controlName(C::FrameMagicBookmarks), "FrameMagicBookmarks");
    EXPECT_EQ(controlName(C::StatusBar1), "StatusBar1");
}

} // namespace
} // namespace zelvo
