#pragma once

#include "base/TwipsToPixels.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// The main window's controls that the layout pass places. Every place is in
// twips relative to the window's client area, except lblBP1/lblBP2 (relative
// to their bookmark bar), the sidebar frames (relative to FrameSidebar) and
// txtNotes (relative to FrameNotes).
enum class ControlId : std::size_t {
    brw1,
    brw2,
    tb1,
    tb2,
    Add1,
    Add2,
    BM1,
    BM2,
    lblBP1,
    lblBP2,
    cmdSplit,
    cmdMergeUp,
    up1,
    down1,
    up2,
    down2,
    SideArrowRight,
    SideArrowLeft,
    FrameSidebar,
    holder,
    ProgressBar1,
    FrameMagicBookmarks,
    Frame7,
    Frame4,
    Frame9,
    Frame11,
    Frame3,
    Frame8,
    Frame13,
    FrameNotes,
    txtNotes,
    StatusBar1,
    Count
};

constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::Count);

// The control's name as the window knows it ("brw1", "FrameNotes", ...).
std::string_view controlName(ControlId id);

// The control whose client area holds this one's place: BM1/BM2 for the
// title labels, FrameSidebar for the sidebar frames, FrameNotes for
// txtNotes, StatusBar1 for ProgressBar1; nullopt for the window itself.
std::optional<ControlId> containerOf(ControlId id);

struct Control {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    bool enabled = true;
    std::string caption;

    bool operator==(const Control&) const = default;
};

// The controls with the rule every one of them follows: a negative (or
// non-finite) width or height is refused and the old value stays.
class WindowControls {
public:
    // Every control at its design place.
    WindowControls();

    const Control& operator[](ControlId id) const { return controls_[index(id)]; }

    // Each returns false when the control refuses the value.
    bool setLeft(ControlId id, double twips);
    bool setTop(ControlId id, double twips);
    bool setWidth(ControlId id, double twips);
    bool setHeight(ControlId id, double twips);
    void setVisible(ControlId id, bool visible) { controls_[index(id)].visible = visible; }
    void show(ControlId id) { setVisible(id, true); }
    void hide(ControlId id) { setVisible(id, false); }
    void setEnabled(ControlId id, bool enabled) { controls_[index(id)].enabled = enabled; }
    void setCaption(ControlId id, std::string caption) { controls_[index(id)].caption = std::move(caption); }

    bool operator==(const WindowControls&) const = default;

private:
    static std::size_t index(ControlId id) { return static_cast<std::size_t>(id); }
    std::array<Control, kControlCount> controls_;
};

// Shown on screen: the control and every container around it are visible.
bool shownOnScreen(const WindowControls& controls, ControlId id);

// Where a control lands on screen, every edge rounded alone.
PixelRect toPixelRect(const Control& control);

} // namespace zelvo
