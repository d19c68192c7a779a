/*
 * Keeps the place, visibility, enabled state and caption of the main window's controls in one
 * array indexed by ControlId. The constructor fills it from the design table, after which the
 * setters change single values and refuse unusable numbers. containerOf describes which control
 * sits inside which, and shownOnScreen follows that chain outwards to tell whether a control can
 * really be seen.
 */
#include "browser/WindowControls.h"

#include <cmath>

namespace zelvo {
namespace {

// The order has to follow ControlId, since controlName uses the id as the index. A missing name
// would still compile and leave an empty one at the end.
constexpr std::array<std::string_view, kControlCount> kNames = {
    "brw1",
    "brw2",
    "tb1",
    "tb2",
    "Add1",
    "Add2",
    "BM1",
    "BM2",
    "lblBP1",
    "lblBP2",
    "cmdSplit",
    "cmdMergeUp",
    "up1",
    "down1",
    "up2",
    "down2",
    "SideArrowRight",
    "SideArrowLeft",
    "FrameSidebar",
    "holder",
    "ProgressBar1",
    "FrameMagicBookmarks",
    "Frame7",
    "Frame4",
    "Frame9",
    "Frame11",
    "Frame3",
    "Frame8",
    "Frame13",
    "FrameNotes",
    "txtNotes",
    "StatusBar1",
};

// Each row carries its own id, so the constructor does not depend on the order of the rows. Places
// are in twips, relative to the control's container.
struct DesignPlace {
    ControlId id;
    double left, top, width, height;
    bool visible;
    const char* caption;
};

// Places the window was drawn with. Where the layout never sets a value these
// are what stays; the rest is overwritten by the first layout pass.
constexpr DesignPlace kDesign[] = {
    {ControlId::brw1, 120, 500, 14995, 10345, true, ""},
    {ControlId::brw2, 120, 6110, 14995, 4735, true, ""},
    {ControlId::tb1, 120, 0, 2460, 390, true, ""},
    {ControlId::tb2, 120, 5610, 2460, 390, true, ""},
    {ControlId::Add1, 2580, 60, 3000, 315, true, ""},
    {ControlId::Add2, 2580, 5660, 3000, 315, true, ""},
    {ControlId::BM1, 5640, -50, 10575, 500, true, ""},
    {ControlId::BM2, 5640, 3160, 19395, 500, true, ""},
    {ControlId::lblBP1, 4185, 105, 2205, 375, true, "Bookmark Panel"},
    {ControlId::lblBP2, 8595, 105, 2205, 375, true, "Bookmark Panel"},
    {ControlId::cmdSplit, 14085, 50, 1005, 375, true, "Split"},
    {ControlId::cmdMergeUp, 14085, 5660, 1005, 350, true, "&Merge"},
    {ControlId::up1, 13900, 60, 165, 180, true, "p"},
    {ControlId::down1, 13900, 240, 165, 180, true, "q"},
    {ControlId::up2, 13900, 5700, 165, 180, true, "p"},
    {ControlId::down2, 13900, 5880, 165, 180, true, "q"},
    {ControlId::SideArrowRight, 0, 5760, 150, 180, false, "u"},
    {ControlId::SideArrowLeft, 0, 5760, 150, 180, false, "t"},
    {ControlId::FrameSidebar, 120, 360, 2425, 15000, false, ""},
    {ControlId::holder, 0, 0, 100, 100, true, ""},
    {ControlId::ProgressBar1, 0, 0, 1935, 255, false, ""},
    {ControlId::FrameMagicBookmarks, 0, -20, 2440, 4770, true, ""},
    {ControlId::Frame7, 0, 4680, 2440, 435, true, ""},
    {ControlId::Frame4, 0, 5040, 2440, 540, true, ""},
    {ControlId::Frame9, 0, 5580, 2440, 2175, true, ""},
    {ControlId::Frame11, 0, 7740, 2440, 735, true, ""},
    {ControlId::Frame3, 0, 8400, 2440, 1155, true, ""},
    {ControlId::Frame8, 0, 9480, 2440, 435, true, ""},
    {ControlId::Frame13, 0, 9840, 2440, 1995, true, ""},
    {ControlId::FrameNotes, 0, 11760, 2440, 3150, true, ""},
    {ControlId::txtNotes, 60, 360, 2275, 2700, true, ""},
    {ControlId::StatusBar1, 0, 0, 0, 300, true, ""},
};
// This checks the number of rows only. An id listed twice would pass and leave some other control
// with the zero size of a default Control.
static_assert(std::size(kDesign) == kControlCount);

// Positions may be negative, as BM1's top of -50 is; only NaN and the infinities are refused.
bool acceptable(double twips)
{
    return std::isfinite(twips);
}
// The comparison alone would let positive infinity through, so finiteness is tested as well.
bool acceptableSize(double twips)
{
    return std::isfinite(twips) && twips >= 0;
}

} // namespace

std::string_view controlName(ControlId id)
{
    const auto i = static_cast<std::size_t>(id);
    // ControlId::Count and anything above it give an empty name instead of a read past the table.
    return i < kControlCount ? kNames[i] : std::string_view{};
}

// Chains can be several steps long: txtNotes lies in FrameNotes, which lies in FrameSidebar, which
// lies in the window. They must not form a circle, or shownOnScreen would not end.
std::optional<ControlId> containerOf(ControlId id)
{
    switch (id) {
    case ControlId::lblBP1: return ControlId::BM1;
    case ControlId::lblBP2: return ControlId::BM2;
    case ControlId::FrameMagicBookmarks:
    case ControlId::Frame7:
    case ControlId::Frame4:
    case ControlId::Frame9:
    case ControlId::Frame11:
    case ControlId::Frame3:
    case ControlId::Frame8:
    case ControlId::Frame13:
    case ControlId::FrameNotes: return ControlId::FrameSidebar;
    case ControlId::txtNotes: return ControlId::FrameNotes;
    case ControlId::ProgressBar1: return ControlId::StatusBar1;
    default: return std::nullopt;
    }
}

bool shownOnScreen(const WindowControls& controls, ControlId id)
{
    // Starts with the control itself and moves outwards. At the design places txtNotes is visible
    // but FrameSidebar is not, so the answer for txtNotes is false.
    for (std::optional<ControlId> c = id; c; c = containerOf(*c))
        if (!controls[*c].visible)
            return false;
    return true;
}

WindowControls::WindowControls()
{
    // The design table has no enabled column: every control starts enabled, which is the fixed
    // true here.
    for (const DesignPlace& d : kDesign)
        controls_[index(d.id)] = Control{d.left, d.top, d.width, d.height, d.visible, true, d.caption};
}

// On false the old value stays in place, here and in the other three setters. The id has to be
// below Count, because index does no range check.
bool WindowControls::setLeft(ControlId id, double twips)
{
    if (!acceptable(twips))
        return false;
    controls_[index(id)].left = twips;
    return true;
}

bool WindowControls::setTop(ControlId id, double twips)
{
    if (!acceptable(twips))
        return false;
    controls_[index(id)].top = twips;
    return true;
}

bool WindowControls::setWidth(ControlId id, double twips)
{
    if (!acceptableSize(twips))
        return false;
    controls_[index(id)].width = twips;
    return true;
}

// Zero is accepted, so a control can be collapsed; a layout that computes -15 leaves the earlier
// height standing.
bool WindowControls::setHeight(ControlId id, double twips)
{
    if (!acceptableSize(twips))
        return false;
    controls_[index(id)].height = twips;
    return true;
}

// Hands on the four numbers only, so visibility plays no part and the container's own offset is
// not added.
PixelRect toPixelRect(const Control& control)
{
    return toPixelRect(control.left, control.top, control.width, control.height);
}

} // namespace zelvo
