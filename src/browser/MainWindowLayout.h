#pragma once

#include "base/TwipsToPixels.h"
#include "browser/PaneId.h"
#include "browser/WindowControls.h"

#include <functional>
#include <optional>

namespace zelvo {

enum class PaneLayout { TopOnly, BothPanes, BottomOnly };

// The window's outer size (frame and caption included), in twips.
struct WindowSize {
    double width = 0;
    double height = 0;
};
using WindowSizeSource = std::function<WindowSize()>;

// The window's part in opening the sidebar. Each may be left empty.
struct SidebarHooks {
    std::function<void(bool busy)> setBusyPointer;
    std::function<void()> letPendingEventsRun;
    // The sidebar's first content load (news and photo of the day).
    std::function<void()> loadSidebarContent;
};

// The main window's layout pass, the sidebar's opening and closing, and split
// and merge, over a display-free set of controls. The window applies
// controls() to its widgets after each call.
//
// The pane arrangement is not stored: like the window itself, the model reads
// it back from the captions and visibility of cmdSplit and cmdMergeUp.
class MainWindowLayout {
public:
    static constexpr double kOpenPaneLeft = 2580;
    static constexpr double kClosedPaneLeft = 120;
    // A title label's width before the window has measured "Bookmark Panel".
    static constexpr double kDefaultTitleLabelWidth = 2205;

    // Design places, window size 15360 x 11520 until told otherwise.
    MainWindowLayout();
    explicit MainWindowLayout(WindowSizeSource source);

    // W and H are read from the source at every use.
    void setSizeSource(WindowSizeSource source);
    // Replaces the source by a fixed size.
    void setWindowSize(double widthTwips, double heightTwips);

    const WindowControls& controls() const { return controls_; }
    const Control& operator[](ControlId id) const { return controls_[id]; }
    // The measured width of "Bookmark Panel" in the title labels' font.
    void setTitleLabelWidth(double twips);

    // The load sequence's statements that place controls: both pane Lefts 120,
    // FrameSidebar Top 360 and Height 15000.
    void PlaceAtStartup();
    // The load sequence shows the open-sidebar arrow after its layout pass.
    void ShowSidebarOpener();

    void LayoutMainWindow();
    // nullopt when the buttons match none of the arrangements.
    std::optional<PaneLayout> ReadPaneLayout() const;

    // Each returns false when it ended at a refused statement.
    bool ArrangeTopOnly();
    bool CollapseToTop();
    bool ArrangeBothPanes();
    bool ArrangeBottomOnly();

    void OpenSidebar(const SidebarHooks& hooks = {});
    void CloseSidebar();
    bool SidebarOpen() const { return controls_[ControlId::FrameSidebar].visible; }
    // How often OpenSidebar has been called; the first call loads the content.
    int OpenSidebarCalls() const { return openSidebarCalls_; }
    bool Timer1Enabled() const { return timer1Enabled_; }
    // The Magic Bookmarks add buttons: OpenSidebar enables both; their own
    // rule (elsewhere) sets them through these.
    bool TopButtonEnabled() const { return cmdTopEnabled_; }
    bool BottomButtonEnabled() const { return cmdBottomEnabled_; }
    void setTopButtonEnabled(bool enabled) { cmdTopEnabled_ = enabled; }
    void setBottomButtonEnabled(bool enabled) { cmdBottomEnabled_ = enabled; }

    // Clicks of the two buttons; false (and nothing done) while the button is
    // hidden, since a hidden button cannot be clicked.
    bool ClickSplit();
    bool ClickMergeUp();
    // Both panes, as the shown split button's click arranges them; true when
    // they are shown.
    bool ShowBothPanes();
    bool SplitFromTop();
    bool MergeToBottom();
    bool SplitFromBottom();

    // A progress event fits ProgressBar1 over the status bar's "PBar" panel
    // (in twips inside StatusBar1) and shows it. A move to a negative size
    // is refused whole; the bar is shown either way.
    void FitProgressBar(const TwipsRect& panel);

    // The memory meter's first step: keeps the zoom arrows in place.
    bool PlaceZoomArrows();

    // The top pane while it is shown, else the bottom pane.
    PaneId TargetPane() const;

private:
    double W() const { return size_().width; }
    double H() const { return size_().height; }
    double S() const { return H() / 2 - 150; }
    double paneWidthFor(ControlId pane) const;
    bool setPaneWidth(ControlId pane);
    bool setPaneWidths();
    bool centreTitle(ControlId label, ControlId bar);
    bool placeBarAndBox(ControlId bar, ControlId box, ControlId button, double hideAtOrBelow);
    void showIfWide(ControlId box);
    void layoutCommonPart();
    void placeSidebarFrames();
    bool arrangeTopOnlySecondStage();
    bool placeBottomStripOpen();
    bool placeBottomStripClosed();

    WindowControls controls_;
    WindowSizeSource size_;
    int openSidebarCalls_ = 0;
    bool timer1Enabled_ = false;
    bool cmdTopEnabled_ = true;
    bool cmdBottomEnabled_ = true;
};

} // namespace zelvo
