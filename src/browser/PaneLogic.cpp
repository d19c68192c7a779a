#include "browser/PaneLogic.h"

#include "base/Utf8.h"
#include "browser/TypedAddress.h"
#include "sidebar/WebSearch.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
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
    if (first == std::string_view::npos || LooksLikeAddress(words))
        return std::string(boxText);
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
    if (direction == ZoomDirection::In)
        return level < 4 ? level + 1 : 4;
    return level > 0 ? level - 1 : 0;
}

PaneId TargetPane(bool topPaneVisible) { return topPaneVisible ? PaneId::Top : PaneId::Bottom; }

// ---- Progress bar ----------------------------------------------------------

bool ProgressBarModel::setValue(long long value)
{
    if (value < kMin || value > kMax)
        return false;
    value_ = static_cast<int>(value);
    return true;
}

void ProgressBarModel::Apply(int progress, int progressMax)
{
    setValue(progress);
    if (progress == -1)
        setValue(0);
    if (progress <= 0 || progressMax <= 0)
        return;
    // The product is a 32-bit integer: one that overflows skips the statement.
    const std::int64_t product = static_cast<std::int64_t>(progress) * 100;
    if (product > std::numeric_limits<std::int32_t>::max())
        return;
    // Assigning the quotient to the integer value rounds half to even.
    const double share = std::nearbyint(static_cast<double>(product) / static_cast<double>(progressMax));
    if (share >= kMin && share <= kMax)
        setValue(static_cast<long long>(share));
}

// ---- Follow timers ---------------------------------------------------------

namespace {

bool emptyOrUnread(const std::optional<std::string>& text) { return !text || text->empty(); }

} // namespace

PaneActions PaneFollower::OnDownloadComplete(const PaneReadings& r)
{
    PaneActions a;
    if (pane_ == PaneId::Top && r.locationName)
        a.caption = MakeWindowCaption(*r.locationName);
    if (emptyOrUnread(r.locationURL))
        return a;
    a.appendToList = *r.locationURL;
    if (emptyOrUnread(r.addressText))
        return a;
    if (pane_ == PaneId::Top)
        timerEnabled_ = true;
    else
        a.addressText = *r.locationURL;
    return a;
}

PaneActions PaneFollower::OnTimerTick(const PaneReadings& r)
{
    PaneActions a;
    if (!timerEnabled_)
        return a;
    if (r.busy.value_or(true)) {
        if (pane_ == PaneId::Top)
            a.caption = std::string(kBusyWindowCaption);
        return a;
    }
    timerEnabled_ = false;
    if (pane_ == PaneId::Top && r.locationName)
        a.caption = MakeWindowCaption(*r.locationName);
    a.addressText = r.locationURL;
    return a;
}

PaneActions PaneFollower::OnStop(const PaneReadings& r) const
{
    PaneActions a;
    if (r.locationName)
        a.caption = MakeWindowCaption(*r.locationName);
    return a;
}

} // namespace zelvo
