#include "bookmarks/BookmarkCaption.h"

#include "base/Utf8.h"

#include <optional>

namespace zelvo {

namespace {

constexpr auto npos = std::string_view::npos;

// Limits count characters, positions below are byte offsets into valid UTF-8,
// where an ASCII byte is always a whole character.
constexpr std::size_t kRemainderLimit = 999;
constexpr std::size_t kSchemeLength = 7; // the second remainder starts at character 8
constexpr std::size_t kWwwLength = 4;
constexpr std::size_t kSegmentLimit = 99;
constexpr std::size_t kCaptionCut = 15;

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

// The address without a seven-character scheme prefix such as "http://",
// without a "www." in it, up to its first dot; the word of the first dot
// pair when there is no dot.
std::string_view wordAfterScheme(std::string_view s, std::optional<std::string_view> dotPairWord)
{
    std::string_view rest = utf8::left(utf8::mid(s, kSchemeLength), kRemainderLimit);
    if (utf8::findNoCase(rest, "www.") != npos)
        rest.remove_prefix(utf8::offsetOf(rest, kWwwLength));
    const std::size_t dot = rest.find('.');
    if (dot != npos)
        return rest.substr(0, dot);
    return dotPairWord.value_or(std::string_view{});
}

// The domain word before capitalising and cutting: the text between the first
// two dots, or before the only dot; empty when there is none.
std::string_view domainWord(std::string_view s)
{
    const std::size_t firstDot = s.find('.');
    const std::string_view afterDot = firstDot == npos ? s : s.substr(firstDot + 1);
    const std::string_view rest = utf8::left(afterDot, kRemainderLimit);
    const std::size_t secondDot = rest.find('.');
    std::optional<std::string_view> dotPairWord;
    std::string_view word;
    if (secondDot != npos) {
        dotPairWord = rest.substr(0, secondDot);
        word = *dotPairWord;
    } else if (firstDot != npos && firstDot > 0) {
        word = s.substr(0, firstDot);
    }
    // A word with a slash came from the scheme or the path, not the host.
    if (word.find('/') == npos)
        return word;
    return wordAfterScheme(s, dotPairWord);
}

// The last segment of a path such as file:///C:/Docs/Annual%20Report; empty
// when the address holds no slash or backslash.
std::string lastPathSegment(std::string_view s)
{
    const std::size_t colon = s.find(':');
    if (colon != npos)
        s.remove_prefix(colon);
    if (!s.empty() && (s.back() == '/' || s.back() == '\\'))
        s.remove_suffix(1);
    const std::size_t slash = s.find_last_of("/\\");
    if (slash == npos)
        return {};
    const std::string segment = replaceAll(utf8::left(s.substr(slash + 1), kSegmentLimit), "%20", " ");
    return utf8::capitalizeFirst(ShortenCaption(segment));
}

} // namespace

std::string ShortenCaption(std::string_view text)
{
    const std::size_t cut = utf8::offsetOf(text, kCaptionCut);
    if (cut == text.size())
        return std::string(text);
    std::string out(text.substr(0, cut));
    out += "...";
    return out;
}

std::string MakeBookmarkCaption(const std::string& address)
{
    std::string repaired;
    std::string_view s = address;
    if (!utf8::isValid(s)) {
        repaired = utf8::sanitize(s);
        s = repaired;
    }
    if (!s.empty() && s.front() == ' ')
        return {};
    // Upper-casing maps one character to one, so cutting first gives the same caption.
    std::string caption = utf8::capitalizeFirst(ShortenCaption(domainWord(s)));
    if (caption.empty())
        caption = lastPathSegment(s);
    if (caption.empty())
        caption = "???";
    return caption;
}

} // namespace zelvo
