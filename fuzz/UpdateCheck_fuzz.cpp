// The status page check: only the three characters after the first "<P>"
// count, and a page without a number never claims an update.
#include "FuzzSupport.h"

#include "base/Utf8.h"
#include "commands/UpdateCheck.h"

using namespace zelvo;

namespace {

void checkPanel(const UpdateStatus& status)
{
    const StatusClickAction action = statusClickAction(status.text);
    switch (status.state) {
    case UpdateState::UpdateAvailable:
        fuzz::check(action == StatusClickAction::DownloadUpdate, "update panel downloads");
        break;
    case UpdateState::Unknown:
        fuzz::check(action == StatusClickAction::CheckAgain, "unknown panel checks again");
        break;
    case UpdateState::UpToDate:
        fuzz::check(action == StatusClickAction::ShowUpToDateBox, "up-to-date panel says so");
        break;
    }
}

// True when the page holds "<P>" followed by at least three characters, so
// nothing after them can change the verdict.
bool releaseIsSettled(std::string_view source)
{
    const std::size_t p = utf8::findNoCase(source, "<P>");
    return p != std::string_view::npos && utf8::length(source.substr(p + 3)) >= 3;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view source = fuzz::bytesOf(data, size);
    const std::optional<int> release = releaseNumberFromStatusPage(source);
    fuzz::check(!release || (*release >= 0 && *release <= 999), "at most three digits are read");
    const UpdateStatus status = checkForUpdate(source);
    checkPanel(status);
    if (!release)
        fuzz::check(status.state == UpdateState::Unknown, "no number never claims an update");
    else
        fuzz::check((status.state == UpdateState::UpdateAvailable) == (*release > kRunningRelease), "newer release");
    fuzz::check(checkForUpdate(std::nullopt).state == UpdateState::Unknown, "an unreadable page is unknown");

    if (releaseIsSettled(source)) {
        const std::string longer = std::string(source) + "999<p>999";
        fuzz::check(releaseNumberFromStatusPage(longer) == release, "text after the three characters is ignored");
    }
    return 0;
}
