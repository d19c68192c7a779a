#include "browser/ScriptDialogText.h"

#include "base/Utf8.h"

namespace zelvo {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

} // namespace

std::string shownDialogMessage(std::string_view message)
{
    const std::string clean = utf8::sanitize(message);
    std::string_view shown = utf8::left(clean, kLongestDialogMessageChars);
    // The line break that would start one line too many ends the text.
    std::size_t at = 0;
    for (std::size_t lines = 1; (at = shown.find('\n', at)) != std::string_view::npos; ++lines, ++at)
        if (lines == kMostDialogMessageLines) {
            shown = shown.substr(0, at);
            break;
        }
    if (shown.size() == clean.size())
        return clean;
    return std::string(shown) + std::string(kEllipsis);
}

std::string shownPromptText(std::string_view text)
{
    std::string clean = utf8::sanitize(text);
    for (char& ch : clean)
        if (ch == '\n' || ch == '\r' || ch == '\t')
            ch = ' ';
    return std::string(utf8::left(clean, kLongestPromptTextChars));
}

std::string dialogHeading(std::string_view origin)
{
    if (origin.empty() || origin == "null")
        return "This page says:";
    return "The page at " + utf8::sanitize(origin) + " says:";
}

std::string leavePageQuestion(std::string_view origin)
{
    const std::string page = origin.empty() || origin == "null" ? "This page" : "The page at " + utf8::sanitize(origin);
    return page + " asks whether you want to leave it. What you entered on it may be lost.";
}

} // namespace zelvo
