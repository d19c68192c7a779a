#include "browser/ScriptDialogText.h"

#include "base/ShownLines.h"
#include "base/Utf8.h"

namespace zelvo {

namespace {

// Pages without an origin of their own (about:blank, data:) cannot be named.
std::string thePageAt(std::string_view origin)
{
    return origin.empty() || origin == "null" ? "This page" : "The page at " + utf8::sanitize(origin);
}

} // namespace

std::string shownDialogMessage(std::string_view message)
{
    return startWithin(message, kLongestDialogMessageChars, kMostDialogMessageLines);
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
    return thePageAt(origin) + " says:";
}

std::string leavePageQuestion(std::string_view origin)
{
    return thePageAt(origin) + " asks whether you want to leave it. What you entered on it may be lost.";
}

} // namespace zelvo
