#pragma once

#include "browser/PaneId.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

inline constexpr std::string_view kDesignWindowCaption = "Zelvo";
inline constexpr std::string_view kBusyWindowCaption = "Working on it";
inline constexpr std::string_view kCaptionSuffix = " - brought to you by Velmarch Software";

// The page title followed by " - brought to you by Velmarch Software".
std::string MakeWindowCaption(std::string_view locationName);

// What a click on an address box entry, or Enter in it, navigates to:
// nothing when the box is empty; words go to the web search service at
// webSearchHost; anything that looks like an address goes as typed (the
// engine completes it).
std::optional<std::string> AddressToNavigate(std::string_view boxText, std::string_view webSearchHost);

enum class ToolbarCommand { None, Back, Stop, Refresh, Home, Encyclopedia, Dictionary, Forward };
// The command behind a toolbar button key, ignoring letter case.
ToolbarCommand ToolbarCommandForKey(std::string_view key);

enum class ZoomDirection { In, Out };
// Text-size levels run 0 to 4; a step past either end stays at that end.
int NextZoomLevel(int level, ZoomDirection direction);

// The pane that commands from outside the panes go to.
PaneId TargetPane(bool topPaneVisible);

} // namespace zelvo
