#include "browser/TypedAddress.h"

#include "base/Text.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cctype>

namespace zelvo {

namespace {

// Length of a leading URI scheme ("http" in "http://"), 0 when there is none.
std::size_t schemeLength(std::string_view text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return 0;
    std::size_t i = 1;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            break;
        ++i;
    }
    return i < text.size() && text[i] == ':' ? i : 0;
}

bool keepsAsTyped(std::string_view text)
{
    const std::size_t n = schemeLength(text);
    if (n == 0)
        return false;
    if (text.substr(n).starts_with("://"))
        return true;
    // Addresses without "//" that a browser loads as they stand; anything
    // else before a colon ("localhost:8080") is a host with a port.
    const std::string scheme = utf8::asciiLower(text.substr(0, n));
    return scheme == "about" || scheme == "mailto" || scheme == "file" || scheme == "zelvo-site";
}

bool isScriptAddress(std::string_view text)
{
    const std::size_t n = schemeLength(text);
    return n > 0 && utf8::equalsNoCase(text.substr(0, n), "javascript");
}

// Spaces inside a typed host name would make an invalid URI.
std::string encodeSpaces(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (text::isOneOf(c, text::kWhitespace))
            out += "%20";
        else
            out += c;
    }
    return out;
}

} // namespace

bool LooksLikeAddress(std::string_view typed)
{
    const std::string_view text = text::trim(typed, text::kWhitespace);
    if (text.empty())
        return false;
    if (text.front() == '/' || text.substr(schemeLength(text)).starts_with("://"))
        return true;
    if (text.find_first_of(text::kWhitespace) != std::string_view::npos)
        return false;
    return text.find_first_of(".:/") != std::string_view::npos || utf8::equalsNoCase(text, "localhost");
}

std::string FileUriFromPath(std::string_view absolutePath)
{
    // A path's own separators and the characters a path segment may hold stay as they are.
    return "file://" + text::percentEncode(absolutePath, "/-._~!$&'()*+,;=:@", text::HexCase::Upper);
}

std::string NormalizeTypedAddress(std::string_view typed)
{
    const std::string_view text = text::trim(typed, text::kWhitespace);
    if (text.empty() || isScriptAddress(text))
        return {};
    if (text.front() == '/')
        return FileUriFromPath(text);
    if (keepsAsTyped(text))
        return std::string(text);
    return "http://" + encodeSpaces(text);
}

} // namespace zelvo
