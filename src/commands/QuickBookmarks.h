#pragma once

#include <array>
#include <string_view>

namespace zelvo {

enum class QuickBookmarkAction { OpenSite, ShowSubmissionRules };

// One picture button of the Quick Bookmarks window. Positions in twips on
// the window's client area; row and column count from 0.
struct QuickBookmarkButton {
    std::string_view name;
    int row;
    int column;
    int leftTwips;
    int topTwips;
    std::string_view tooltip;
    QuickBookmarkAction action;
    std::string_view address; // empty for the submission buttons
};

inline constexpr int kQuickBookmarkButtonCount = 28;
inline constexpr int kQuickBookmarkButtonWidthTwips = 2000;
inline constexpr int kQuickBookmarkButtonHeightTwips = 555;
inline constexpr int kQuickBookmarksClientWidthTwips = 7965;
inline constexpr int kQuickBookmarksClientHeightTwips = 3240;

// Row by row, left to right. The seventh row starts at the lower edge of the
// client area, so its buttons are not seen.
const std::array<QuickBookmarkButton, kQuickBookmarkButtonCount>& quickBookmarkButtons();

struct WindowPlace {
    int left = 0;
    int top = 0;
};

// Left = main left + main width / 2 - own width / 2, and the same for Top,
// in any one unit; halves round to the nearest whole unit.
WindowPlace centreOver(int mainLeft, int mainTop, int mainWidth, int mainHeight, int ownWidth, int ownHeight);

} // namespace zelvo
