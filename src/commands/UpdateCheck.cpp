/*
 * Decides from a status page's source whether a newer release exists and what the update panel
 * shows. Up to three characters are cut from the source, read as a number and compared with
 * kRunningRelease; the result selects the panel's text and width. That text later decides what a
 * click does. Reading the page is left to the caller.
 */
#include "commands/UpdateCheck.h"

#include "base/OutsideAddresses.h"
#include "base/Utf8.h"
#include "commands/CommandTexts.h"

namespace zelvo {

namespace {

bool isDigit(char c)
{
    // This range test also holds for negative char values, which std::isdigit must not be given.
    return c >= '0' && c <= '9';
}

std::string_view releaseCharacters(std::string_view source)
{
    const std::size_t p = utf8::findNoCase(source, "<P>");
    if (p == std::string_view::npos)
        return utf8::mid(source, 2, 3);
    return utf8::left(source.substr(p + 3), 3);
}

} // namespace

UpdateStatus updateStatusFor(UpdateState state)
{
    switch (state) {
    case UpdateState::UpdateAvailable: return {state, texts::kUpdateAvailable, 2000};
    case UpdateState::UpToDate: return {state, texts::kUpToDate, 2100};
    // Unknown shares the return below the switch, which also catches a value outside the enum.
    case UpdateState::Unknown: break;
    }
    return {UpdateState::Unknown, texts::kUpdateUnknown, 2300};
}

std::optional<int> releaseNumberFromStatusPage(std::string_view source)
{
    const std::string_view chars = releaseCharacters(source);
    if (chars.empty() || !isDigit(chars.front()))
        return std::nullopt;
    // "<p>124 beta" is cut to "124" and gives 124; "<P>97</P>" is cut to "97<" and gives 97. With
    // three characters at most, the int cannot overflow.
    int number = 0;
    for (std::size_t i = 0; i < chars.size() && isDigit(chars[i]); ++i)
        number = number * 10 + (chars[i] - '0');
    return number;
}

UpdateStatus checkForUpdate(const std::optional<std::string_view>& source)
{
    const std::optional<int> release = source ? releaseNumberFromStatusPage(*source) : std::nullopt;
    if (!release)
        return updateStatusFor(UpdateState::Unknown);
    // Against release 123, a page with 124 gives UpdateAvailable, while 123 and 122 both give
    // UpToDate.
    return updateStatusFor(*release > kRunningRelease ? UpdateState::UpdateAvailable : UpdateState::UpToDate);
}

StatusClickAction statusClickAction(std::string_view panelText)
{
    if (utf8::equalsNoCase(panelText, texts::kUpdateAvailable))
        return StatusClickAction::DownloadUpdate;
    if (utf8::equalsNoCase(panelText, texts::kUpdateUnknown))
        return StatusClickAction::CheckAgain;
    return StatusClickAction::ShowUpToDateBox;
}

std::string statusPageAddress(const OutsideAddresses& addresses)
{
    return addresses.makerPage("ZelvoStatus.htm");
}

std::string updateArchiveAddress(const OutsideAddresses& addresses)
{
    return addresses.makerPage("ZelvoQV.zip");
}

} // namespace zelvo
