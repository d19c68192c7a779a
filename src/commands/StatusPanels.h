#pragma once

#include <array>
#include <string_view>

namespace zelvo {

// One panel of the status bar. Widths are design widths in twips.
struct StatusPanel {
    int index; // from 1, left to right
    std::string_view key;
    std::string_view text;
    std::string_view tooltip;
    int widthTwips;
};

inline constexpr int kStatusPanelCount = 8;
inline constexpr int kProgressPanelIndex = 5;
inline constexpr int kUpdateStatusPanelIndex = 6;

const std::array<StatusPanel, kStatusPanelCount>& statusPanels();

enum class StatusCommand {
    None,
    QuickBookmarks,
    Help,
    InternetOptions,
    TipJar,
    EmailPage,
    UpdateStatus,
    ClearBookmarks,
};

// The command of a clicked panel's key, ignoring letter case; None for the
// progress panel "PBar" and any other key.
StatusCommand commandForPanelKey(std::string_view key);

} // namespace zelvo
