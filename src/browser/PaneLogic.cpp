/*
 * Small rules for the panes that keep no state: results depend on the arguments and on fixed
 * tables or constants.
 */
#include "browser/PaneLogic.h"

#include "base/Utf8.h"
#include "browser/TypedAddress.h"
#include "browser/WebSearch.h"

#include <array>
#include <cstdint>
#include <utility>

namespace zelvo {

std::string MakeWindowCaption(std::string_view locationName)
{
    std::string caption(locationName);
    caption += kCaptionSuffix;
    return caption;
}

std::optional<std::string> AddressToNavigate(std::string_view boxText, std::string_view webSearchHost)
{
    if (boxText.empty())
        return std::nullopt;
    std::string_view words = boxText;
    const auto first = words.find_first_not_of(" \t\r\n\f\v");
    // Text of nothing but white space is returned unchanged, and so is an address, with its outer
    // spaces kept. Testing for npos first also keeps substr below from throwing.
    if (first == std::string_view::npos || LooksLikeAddress(words))
        return std::string(boxText);
    // Only the ends are trimmed: "  red fox " has first 2 and last 8, so 7 characters remain.
    words = words.substr(first, words.find_last_not_of(" \t\r\n\f\v") - first + 1);
    return webSearchAddress(webSearchHost, words);
}

ToolbarCommand ToolbarCommandForKey(std::string_view key)
{
    static constexpr std::array<std::pair<std::string_view, ToolbarCommand>, 7> kKeys = {{
        {"Back", ToolbarCommand::Back},
        {"Stop", ToolbarCommand::Stop},
        {"Refresh", ToolbarCommand::Refresh},
        {"Home", ToolbarCommand::Home},
        {"Encyclopedia", ToolbarCommand::Encyclopedia},
        {"Dictionary", ToolbarCommand::Dictionary},
        {"Forward", ToolbarCommand::Forward},
    }};
    for (const auto& [name, command] : kKeys)
        if (utf8::equalsNoCase(key, name))
            return command;
    return ToolbarCommand::None;
}

int NextZoomLevel(int level, ZoomDirection direction)
{
    // Each direction checks only its own end: level 9 zoomed in gives 4, but zoomed out gives 8.
    if (direction == ZoomDirection::In)
        return level < 4 ? level + 1 : 4;
    return level > 0 ? level - 1 : 0;
}

PaneId TargetPane(bool topPaneVisible)
{
    return topPaneVisible ? PaneId::Top : PaneId::Bottom;
}

} // namespace zelvo
