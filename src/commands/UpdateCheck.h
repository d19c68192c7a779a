#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

struct OutsideAddresses;

// The release number of this program; the status page carries the newest.
inline constexpr int kRunningRelease = 123;

enum class UpdateState { UpToDate, UpdateAvailable, Unknown };

// What the update status panel shows.
struct UpdateStatus {
    UpdateState state = UpdateState::Unknown;
    std::string_view text;
    int widthTwips = 0;
};

UpdateStatus updateStatusFor(UpdateState state);

// The release number in a status page's source: the first three characters
// after the first "<P>" (any case), or characters 3 to 5 of the text when
// there is no "<P>". The number is the run of ASCII digits those characters
// start with; nullopt when the first one is not a digit.
std::optional<int> releaseNumberFromStatusPage(std::string_view source);

// The panel for a status page source; nullopt source means the page could not
// be read. No number gives Unknown rather than a claim of an update.
UpdateStatus checkForUpdate(const std::optional<std::string_view>& source);

enum class StatusClickAction { DownloadUpdate, CheckAgain, ShowUpToDateBox };

// A click on the status panel decides on the panel's text alone.
StatusClickAction statusClickAction(std::string_view panelText);

std::string statusPageAddress(const OutsideAddresses& addresses);
std::string updateArchiveAddress(const OutsideAddresses& addresses);

} // namespace zelvo
