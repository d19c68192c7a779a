/*
 * Computes where the main window's controls go and which of them show, in twips, and keeps the
 * results in controls_. A layout pass first places what the arrangements share, then reads the
 * captions and visibility of cmdSplit and cmdMergeUp to pick one arrangement step. The click and
 * sidebar methods therefore change those captions, or the panes' left edges, before a pass reads
 * them. A setter returns false when it is refused; an arrangement step then stops, and the changes
 * it has already made stay in place.
 */
#include "browser/MainWindowLayout.h"

#include "base/Utf8.h"

#include <cmath>
#include <utility>

namespace zelvo {
namespace {

using C = ControlId;

constexpr WindowSize kDesignSize{15360, 11520};
constexpr double kProgressBarCollapsedWidth = 4; // index of "PBar" (5) minus 1

bool captionIs(const Control& button, std::string_view text)
{
    return utf8::equalsNoCase(button.caption, text);
}

void run(const std::function<void()>& f)
{
    // Calling an empty std::function throws std::bad_function_call, so a hook that was left empty
    // is skipped here.
    if (f)
        f();
}

} // namespace

MainWindowLayout::MainWindowLayout()
{
    setWindowSize(kDesignSize.width, kDesignSize.height);
}

MainWindowLayout::MainWindowLayout(WindowSizeSource source)
{
    setSizeSource(std::move(source));
}

void MainWindowLayout::setSizeSource(WindowSizeSource source)
{
    // An empty source would make the next W() or H() throw, so the design size takes its place and
    // size_ stays callable.
    if (source)
        size_ = std::move(source);
    else
        setWindowSize(kDesignSize.width, kDesignSize.height);
}

void MainWindowLayout::setWindowSize(double widthTwips, double heightTwips)
{
    size_ = [size = WindowSize{widthTwips, heightTwips}] { return size; };
}

// Only the widths change here. The titles move when an arrangement step next calls centreTitle,
// which reads these widths.
void MainWindowLayout::setTitleLabelWidth(double twips)
{
    controls_.setWidth(C::lblBP1, twips);
    controls_.setWidth(C::lblBP2, twips);
}

// The closed left edge makes paneWidthFor choose the wider pane in the next layout pass. That pass
// also asks for a FrameSidebar height of H() - 1000 in place of the 15000 set here.
void MainWindowLayout::PlaceAtStartup()
{
    controls_.setLeft(C::brw1, kClosedPaneLeft);
    controls_.setLeft(C::brw2, kClosedPaneLeft);
    controls_.setTop(C::FrameSidebar, 360);
    controls_.setHeight(C::FrameSidebar, 15000);
}

void MainWindowLayout::ShowSidebarOpener()
{
    controls_.show(C::SideArrowRight);
}

// The pane's left edge stands for the sidebar's state, so it must be set before the width is asked
// for. The exact comparison works because OpenSidebar assigns the same constant; any other left
// counts as closed. At a window width of 15360, an open pane is 12540 wide and ends at 15120, and
// a closed one is 14995 wide and ends at 15115.
double MainWindowLayout::paneWidthFor(ControlId pane) const
{
    return controls_[pane].left == kOpenPaneLeft ? W() - 2820 : W() - 365;
}

bool MainWindowLayout::setPaneWidth(ControlId pane)
{
    return controls_.setWidth(pane, paneWidthFor(pane));
}

bool MainWindowLayout::setPaneWidths()
{
    return setPaneWidth(C::brw1) && setPaneWidth(C::brw2);
}

// ---- The layout pass -------------------------------------------------------

void MainWindowLayout::LayoutMainWindow()
{
    layoutCommonPart();
    // The arrangement is read afresh in each pass, so captions must be right before the call. With
    // nullopt only the common part has been applied, and a step that stops early is not reported
    // to the caller.
    const auto layout = ReadPaneLayout();
    if (!layout)
        return;
    switch (*layout) {
    case PaneLayout::TopOnly: ArrangeTopOnly(); break;
    case PaneLayout::BothPanes: ArrangeBothPanes(); break;
    case PaneLayout::BottomOnly: ArrangeBottomOnly(); break;
    }
}

// Every statement stands alone: a refused one is skipped.
void MainWindowLayout::layoutCommonPart()
{
    controls_.setWidth(C::ProgressBar1, kProgressBarCollapsedWidth);
    placeSidebarFrames();
    controls_.setLeft(C::up1, W() - 1460);
    controls_.setLeft(C::down1, W() - 1460);
    controls_.setTop(C::up2, controls_[C::cmdMergeUp].top + 40);
    controls_.setTop(C::down2, controls_[C::cmdMergeUp].top + 220);
    controls_.setLeft(C::up2, W() - 1460);
    controls_.setLeft(C::down2, W() - 1460);
    controls_.setTop(C::SideArrowRight, H() / 2);
    controls_.setTop(C::SideArrowLeft, H() / 2);
    setPaneWidth(C::brw1);
    setPaneWidth(C::brw2);
}

void MainWindowLayout::placeSidebarFrames()
{
    // Each height comes from the one set just before, so the order matters. At H() = 15000 the
    // sidebar gets 14000, FrameNotes 2150 and txtNotes 1700. The frames below then disappear one
    // by one as the window gets lower: at H() = 11000 Frame13 is hidden while Frame8, Frame3 and
    // Frame11 still show.
    controls_.setHeight(C::FrameSidebar, H() - 1000);
    controls_.setHeight(C::FrameNotes, controls_[C::FrameSidebar].height - 11850);
    controls_.setHeight(C::txtNotes, controls_[C::FrameNotes].height - 450);
    controls_.setVisible(C::FrameNotes, !(controls_[C::FrameNotes].height <= 800));
    controls_.setVisible(C::Frame13, !(H() <= 12500));
    controls_.setVisible(C::Frame8, !(H() <= 10800));
    controls_.setVisible(C::Frame3, !(H() <= 10300));
    controls_.setVisible(C::Frame11, !(H() <= 9250));
}

// A hidden button's caption is ignored, since it may be left over from an earlier arrangement.
// cmdSplit is tested first, so a visible "Split" there wins whatever cmdMergeUp says.
std::optional<PaneLayout> MainWindowLayout::ReadPaneLayout() const
{
    const Control& split = controls_[C::cmdSplit];
    const Control& mergeUp = controls_[C::cmdMergeUp];
    if (split.visible && captionIs(split, "Split"))
        return PaneLayout::TopOnly;
    if (mergeUp.visible && captionIs(mergeUp, "Merge"))
        return PaneLayout::BothPanes;
    if (mergeUp.visible && captionIs(mergeUp, "Split"))
        return PaneLayout::BottomOnly;
    return std::nullopt;
}

// ---- Arrangement steps (each stops at its first refused statement) --------

bool MainWindowLayout::ArrangeTopOnly()
{
    // The second stage has to run even if the first was refused, so the first result is stored and
    // combined afterwards; putting firstStage on the left of && would skip the call.
    const bool firstStage = CollapseToTop();
    return arrangeTopOnlySecondStage() && firstStage;
}

bool MainWindowLayout::CollapseToTop()
{
    if (!setPaneWidths())
        return false;
    controls_.hide(C::BM2);
    // This height is provisional when ArrangeTopOnly is the caller: at H() = 11520 it is 10445,
    // and the second stage then sets 10345.
    if (!controls_.setTop(C::brw1, 500) || !controls_.setHeight(C::brw1, H() - 1075))
        return false;
    controls_.setCaption(C::cmdSplit, "Split");
    controls_.hide(C::tb2);
    controls_.hide(C::brw2);
    controls_.hide(C::Add2);
    controls_.hide(C::cmdMergeUp);
    return true;
}

bool MainWindowLayout::arrangeTopOnlySecondStage()
{
    if (!setPaneWidth(C::brw1) || !controls_.setTop(C::brw1, 500) || !controls_.setHeight(C::brw1, H() - 1175))
        return false;
    controls_.hide(C::cmdMergeUp);
    // cmdSplit is moved before placeBarAndBox runs, because a hidden bar makes the address box's
    // width depend on the button's left edge.
    if (!controls_.setLeft(C::cmdSplit, W() - 1275) || !controls_.setWidth(C::BM1, W() - 7150))
        return false;
    if (!centreTitle(C::lblBP1, C::BM1) || !placeBarAndBox(C::BM1, C::Add1, C::cmdSplit, 100))
        return false;
    showIfWide(C::Add1);
    controls_.setVisible(C::tb1, W() > 4000);
    return true;
}

bool MainWindowLayout::ArrangeBothPanes()
{
    // At H() = 11520 the panes become 5060 and 4735 high. With brw1 at top 500 it ends at 5560,
    // just above the bottom strip at 5610, and brw2, starting at 6110, ends at 10845. The top of
    // brw1 is not set here, so it keeps the value it already had.
    if (!controls_.setHeight(C::brw1, H() / 2 - 700) || !controls_.setHeight(C::brw2, H() / 2 - 1025))
        return false;
    if (!controls_.setLeft(C::cmdSplit, W() - 1275) || !controls_.setLeft(C::cmdMergeUp, controls_[C::cmdSplit].left))
        return false;
    const bool placed = controls_[C::brw1].left == kOpenPaneLeft ? placeBottomStripOpen() : placeBottomStripClosed();
    if (!placed || !controls_.setWidth(C::BM1, W() - 7150) || !controls_.setWidth(C::BM2, W() - 7150))
        return false;
    if (!centreTitle(C::lblBP1, C::BM1) || !placeBarAndBox(C::BM1, C::Add1, C::cmdSplit, 500))
        return false;
    if (!centreTitle(C::lblBP2, C::BM2) || !placeBarAndBox(C::BM2, C::Add2, C::cmdMergeUp, 500))
        return false;
    showIfWide(C::Add1);
    showIfWide(C::Add2);
    controls_.setVisible(C::tb1, W() > 4000);
    controls_.setVisible(C::tb2, W() > 4000);
    return true;
}

// With the sidebar open the bottom toolbar sits on the bottom pane's corner.
bool MainWindowLayout::placeBottomStripOpen()
{
    // At H() = 11520, s is 5610: holder goes to 5610, brw2 to 6110, and Add2 and cmdMergeUp to
    // 5660. BM2 then takes 5560 from Add2, and tb2 takes its corner from brw2, so those two must
    // be placed first. The && chain ends at the first refusal.
    const double s = S();
    return controls_.setTop(C::holder, s) && controls_.setTop(C::brw2, s + 500) && controls_.setTop(C::Add2, s + 50)
        && controls_.setTop(C::cmdMergeUp, s + 50) && controls_.setLeft(C::BM2, controls_[C::BM1].left)
        && controls_.setTop(C::BM2, controls_[C::Add2].top - 100) && controls_.setTop(C::tb2, controls_[C::brw2].top)
        && controls_.setLeft(C::tb2, controls_[C::brw2].left) && controls_.setWidth(C::brw1, W() - 2820)
        && controls_.setWidth(C::brw2, W() - 2820);
}

bool MainWindowLayout::placeBottomStripClosed()
{
    // Here tb2 itself goes to the strip's top and holder is not touched. The left edge of tb2 is
    // not set either; CloseSidebar has to do that before its layout pass.
    const double s = S();
    return controls_.setTop(C::tb2, s) && controls_.setTop(C::brw2, s + 500) && controls_.setTop(C::Add2, s + 50)
        && controls_.setTop(C::cmdMergeUp, s + 50) && controls_.setLeft(C::BM2, controls_[C::BM1].left)
        && controls_.setTop(C::BM2, controls_[C::Add2].top - 100) && controls_.setWidth(C::brw1, W() - 365)
        && controls_.setWidth(C::brw2, W() - 365);
}

bool MainWindowLayout::ArrangeBottomOnly()
{
    if (!setPaneWidth(C::brw2) || !controls_.setTop(C::BM2, controls_[C::Add2].top - 100))
        return false;
    controls_.hide(C::brw1);
    // Hiding brw1 does not stop its top from being read, so the bottom pane can take over the top
    // pane's place.
    if (!controls_.setTop(C::brw2, controls_[C::brw1].top) || !controls_.setHeight(C::brw2, H() - 1175))
        return false;
    if (!controls_.setLeft(C::cmdMergeUp, W() - 1275) || !controls_.setTop(C::tb2, 0))
        return false;
    // Both tops are taken from tb2, which has just been moved to 0, so the button and the box land
    // at 50.
    if (!controls_.setTop(C::cmdMergeUp, controls_[C::tb2].top + 50)
        || !controls_.setTop(C::Add2, controls_[C::tb2].top + 50))
        return false;
    if (!controls_.setWidth(C::BM2, W() - 7150) || !centreTitle(C::lblBP2, C::BM2)
        || !placeBarAndBox(C::BM2, C::Add2, C::cmdMergeUp, 100))
        return false;
    showIfWide(C::Add2);
    controls_.setVisible(C::tb2, W() > 4000);
    return true;
}

bool MainWindowLayout::centreTitle(ControlId label, ControlId bar)
{
    // The bar's own left edge is not added, so the result is an offset within the bar. A bar 8210
    // wide and a label 2205 wide give 3002.5; a label at least as wide as the bar gives zero or
    // less and is hidden.
    if (!controls_.setLeft(label, controls_[bar].width / 2 - controls_[label].width / 2))
        return false;
    controls_.setVisible(label, controls_[label].left > 0);
    return true;
}

// A bar too narrow to be useful gives its room to the address box.
bool MainWindowLayout::placeBarAndBox(ControlId bar, ControlId box, ControlId button, double hideAtOrBelow)
{
    // Callers must have set the bar's width and the button's left edge already. In the top-only
    // arrangement at W() = 7200, the bar is 50 wide, which is within the limit of 100, so it is
    // hidden and the box gets 5925 - 3000 = 2925.
    if (controls_[bar].width <= hideAtOrBelow) {
        controls_.hide(bar);
        return controls_.setWidth(box, controls_[button].left - 3000);
    }
    controls_.show(bar);
    return controls_.setWidth(box, 3000);
}

void MainWindowLayout::showIfWide(ControlId box)
{
    controls_.setVisible(box, controls_[box].width > 500);
}

// ---- Sidebar ---------------------------------------------------------------

void MainWindowLayout::OpenSidebar(const SidebarHooks& hooks)
{
    if (hooks.setBusyPointer)
        hooks.setBusyPointer(true);
    // Pending events may call OpenSidebar again before the count is raised. The nested call then
    // does the first load, and this one finds the count already past 1.
    run(hooks.letPendingEventsRun);
    // Raised before the first load, so a call nested in it does not load again.
    if (++openSidebarCalls_ == 1) {
        run(hooks.letPendingEventsRun);
        run(hooks.letPendingEventsRun);
        run(hooks.loadSidebarContent);
    }
    controls_.show(C::SideArrowLeft);
    controls_.hide(C::SideArrowRight);
    controls_.show(C::FrameSidebar);
    // Both left edges must change before LayoutMainWindow, which derives the pane widths and the
    // placing of the bottom strip from them.
    controls_.setLeft(C::brw1, kOpenPaneLeft);
    controls_.setLeft(C::brw2, kOpenPaneLeft);
    cmdBottomEnabled_ = true;
    cmdTopEnabled_ = true;
    LayoutMainWindow();
    timer1Enabled_ = true;
    run(hooks.letPendingEventsRun);
    if (hooks.setBusyPointer)
        hooks.setBusyPointer(false);
}

void MainWindowLayout::CloseSidebar()
{
    timer1Enabled_ = false;
    controls_.show(C::SideArrowRight);
    controls_.hide(C::SideArrowLeft);
    controls_.hide(C::FrameSidebar);
    controls_.setLeft(C::tb2, kClosedPaneLeft);
    controls_.setLeft(C::brw1, kClosedPaneLeft);
    controls_.setLeft(C::brw2, kClosedPaneLeft);
    LayoutMainWindow();
}

// ---- Split and merge -------------------------------------------------------

bool MainWindowLayout::ClickSplit()
{
    if (!controls_[C::cmdSplit].visible)
        return false;
    // Both branches leave the final placing to the pass below, which goes by the captions they
    // set. Returning true means that the click was accepted, not that every step succeeded.
    if (captionIs(controls_[C::cmdSplit], "Split"))
        SplitFromTop();
    else
        ArrangeTopOnly();
    LayoutMainWindow();
    return true;
}

bool MainWindowLayout::ClickMergeUp()
{
    if (!controls_[C::cmdMergeUp].visible)
        return false;
    if (captionIs(controls_[C::cmdMergeUp], "Split"))
        SplitFromBottom();
    else
        MergeToBottom();
    return true;
}

bool MainWindowLayout::ShowBothPanes()
{
    // An unreadable arrangement is treated as needing no click. The second reading still gives
    // nullopt then, so the method returns false.
    switch (ReadPaneLayout().value_or(PaneLayout::BothPanes)) {
    case PaneLayout::TopOnly: ClickSplit(); break;
    case PaneLayout::BottomOnly: ClickMergeUp(); break;
    case PaneLayout::BothPanes: break;
    }
    return ReadPaneLayout() == PaneLayout::BothPanes;
}

bool MainWindowLayout::SplitFromTop()
{
    controls_.show(C::brw2);
    controls_.show(C::cmdMergeUp);
    controls_.show(C::Add2);
    controls_.show(C::tb2);
    // These captions make ReadPaneLayout answer BothPanes, so they must be in place before the
    // layout pass. BM2 is not shown here because placeBarAndBox decides that from its width.
    controls_.setCaption(C::cmdSplit, "Merge");
    controls_.setCaption(C::cmdMergeUp, "Merge");
    LayoutMainWindow();
    return true;
}

// The bottom pane's strip moves up into the top strip. No layout pass follows:
// the next Resize runs ArrangeBottomOnly.
bool MainWindowLayout::MergeToBottom()
{
    if (!setPaneWidths())
        return false;
    controls_.show(C::tb2);
    controls_.show(C::Add2);
    controls_.show(C::cmdMergeUp);
    // The tops are copied from the top strip's controls. A refusal up to the loop below returns
    // with both captions unchanged and the top pane not yet hidden.
    if (!controls_.setTop(C::brw2, controls_[C::brw1].top) || !controls_.setHeight(C::brw2, H() - 1175))
        return false;
    if (!controls_.setTop(C::Add2, controls_[C::Add1].top)
        || !controls_.setTop(C::cmdMergeUp, controls_[C::cmdSplit].top)
        || !controls_.setTop(C::tb2, controls_[C::tb1].top) || !controls_.setLeft(C::tb2, kClosedPaneLeft))
        return false;
    for (const ControlId id : {C::brw1, C::tb1, C::Add1, C::BM1})
        controls_.hide(id);
    if (!controls_.setTop(C::BM2, controls_[C::BM1].top))
        return false;
    controls_.hide(C::cmdSplit);
    // With cmdSplit hidden, this caption makes ReadPaneLayout answer BottomOnly and sends the next
    // ClickMergeUp to SplitFromBottom.
    controls_.setCaption(C::cmdMergeUp, "Split");
    controls_.hide(C::up1);
    controls_.hide(C::down1);
    return controls_.setTop(C::up2, controls_[C::cmdMergeUp].top + 40)
        && controls_.setTop(C::down2, controls_[C::cmdMergeUp].top + 220) && controls_.setLeft(C::up2, W() - 1460)
        && controls_.setLeft(C::down2, W() - 1460);
}

bool MainWindowLayout::SplitFromBottom()
{
    controls_.show(C::up1);
    controls_.show(C::down1);
    controls_.show(C::brw1);
    // The heights set in this method are interim values: at H() = 11520 they are 4960 and 4560,
    // and the closing layout pass asks for 5060 and 4735.
    if (!controls_.setHeight(C::brw1, H() / 2 - 800))
        return false;
    controls_.show(C::tb1);
    controls_.show(C::Add1);
    controls_.setCaption(C::cmdSplit, "Merge");
    controls_.show(C::cmdSplit);
    controls_.setCaption(C::cmdMergeUp, "Merge");
    controls_.show(C::cmdMergeUp);
    if (!controls_.setTop(C::cmdMergeUp, H() / 2 - 150)
        || !controls_.setTop(C::Add2, controls_[C::cmdMergeUp].top + 50))
        return false;
    controls_.show(C::Add2);
    controls_.show(C::tb2);
    if (!controls_.setTop(C::tb2, H() / 2 - 150) || !controls_.setTop(C::brw2, H() / 2 - 150 + 500)
        || !controls_.setHeight(C::brw2, controls_[C::brw1].height - 400))
        return false;
    LayoutMainWindow();
    return true;
}

// ---- Elsewhere -------------------------------------------------------------

void MainWindowLayout::FitProgressBar(const TwipsRect& panel)
{
    // All four values are tested before any is used, so a bad panel leaves the bar where it was
    // instead of half moved. NaN fails each test, while a negative left or top is accepted. Every
    // layout pass narrows the bar again, so it has to be fitted anew afterwards.
    const bool fits = panel.width >= 0 && panel.height >= 0 && std::isfinite(panel.left) && std::isfinite(panel.top);
    if (fits) {
        controls_.setLeft(C::ProgressBar1, panel.left);
        controls_.setTop(C::ProgressBar1, panel.top);
        controls_.setWidth(C::ProgressBar1, panel.width);
        controls_.setHeight(C::ProgressBar1, panel.height);
    }
    controls_.show(C::ProgressBar1);
}

// An arrangement step can move cmdMergeUp after layoutCommonPart has placed the arrows beside it,
// so the tops are worked out again from its current place. A cmdMergeUp top of 5660 gives 5700 for
// up2 and 5880 for down2.
bool MainWindowLayout::PlaceZoomArrows()
{
    return controls_.setLeft(C::up1, W() - 1460) && controls_.setLeft(C::down1, W() - 1460)
        && controls_.setTop(C::up2, controls_[C::cmdMergeUp].top + 40)
        && controls_.setTop(C::down2, controls_[C::cmdMergeUp].top + 220);
}

PaneId MainWindowLayout::TargetPane() const
{
    return controls_[C::brw1].visible ? PaneId::Top : PaneId::Bottom;
}

} // namespace zelvo
