/*
 * Walks, measures, repairs and converts UTF-8 text. Characters here are code points, and a byte
 * that starts no well-formed sequence counts as one character of its own, so that walks over
 * damaged text still advance and end. Slices and searches work with byte offsets into the caller's
 * text. Case-blind comparison touches ASCII letters only, which keeps these offsets unchanged.
 */
#include "base/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>

namespace zelvo::utf8 {

namespace {

// Length of a well-formed sequence at pos, or 0 when the bytes there are not one.
std::size_t validSequenceAt(std::string_view text, std::size_t pos)
{
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    // A sequence has at most four bytes, and fewer may be left. The caller makes sure pos is
    // inside the text.
    const auto avail = static_cast<int32_t>(std::min<std::size_t>(text.size() - pos, 4));
    UChar32 c = 0;
    U8_NEXT(s + pos, i, avail, c);
    return c < 0 ? 0 : static_cast<std::size_t>(i);
}

// Windows-1252 0x80..0x9F; unassigned bytes map to themselves as C1 controls.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void append(std::string& out, char32_t c)
{
    std::array<uint8_t, 4> buf{};
    int32_t n = 0;
    UBool error = false;
    // Surrogates and values above 0x10FFFF set error, and nothing is appended for them.
    U8_APPEND(buf.data(), n, 4, static_cast<UChar32>(c), error);
    if (!error)
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(n));
}

} // namespace

bool isValid(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        // ASCII bytes are whole characters and skip the ICU decoding.
        if (static_cast<uint8_t>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t n = validSequenceAt(text, pos);
        if (n == 0)
            return false;
        pos += n;
    }
    return true;
}

std::size_t sequenceLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    if (static_cast<uint8_t>(text[pos]) < 0x80)
        return 1;
    const std::size_t n = validSequenceAt(text, pos);
    // Never 0 inside the text: length() and offsetOf() add this to their position and would loop
    // forever on a bad byte.
    return n == 0 ? 1 : n;
}

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += sequenceLength(text, pos))
        ++count;
    return count;
}

std::size_t offsetOf(std::string_view text, std::size_t charIndex)
{
    // Walks from the start, so the cost grows with charIndex. An index past the last character
    // gives text.size(), which is still a valid argument for substr.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < charIndex && pos < text.size(); ++i)
        pos += sequenceLength(text, pos);
    return pos;
}

std::string_view left(std::string_view text, std::size_t n)
{
    // The result points into the caller's text and must not outlive it.
    return text.substr(0, offsetOf(text, n));
}

std::string_view mid(std::string_view text, std::size_t start, std::size_t count)
{
    const std::size_t begin = offsetOf(text, start);
    const std::string_view rest = text.substr(begin);
    return count == std::string_view::npos ? rest : left(rest, count);
}

std::string sanitize(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<uint8_t>(text[pos]) < 0x80) {
            out += text[pos++];
            continue;
        }
        const std::size_t n = validSequenceAt(text, pos);
        if (n == 0) {
            // One replacement per bad byte, so a cut-off E2 82 becomes two U+FFFD. As length()
            // counts bad bytes the same way, the number of characters doesn't change. Moving on by
            // a single byte keeps a good character that follows directly.
            append(out, 0xFFFD);
            ++pos;
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

std::string fromLegacyBytes(std::string_view bytes)
{
    // The choice is made for the text as a whole: a single malformed byte makes all of it
    // Windows-1252, and any proper UTF-8 sequences in it are then converted byte by byte.
    if (isValid(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    // In "caf\xE9" the last byte equals its code point, U+00E9, and becomes C3 A9. 0x80 goes
    // through the table to U+20AC and becomes three bytes.
    for (const char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            append(out, kCp1252High[b - 0x80]);
        else
            append(out, b);
    }
    return out;
}

std::string capitalizeFirst(std::string_view text)
{
    if (text.empty())
        return {};
    const std::size_t n = sequenceLength(text, 0);
    const std::size_t valid = static_cast<uint8_t>(text[0]) < 0x80 ? 1 : validSequenceAt(text, 0);
    // A malformed first byte has no code point to map, so the text is returned as it is.
    if (valid == 0)
        return std::string(text);
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(s, i, static_cast<int32_t>(n), c);
    std::string out;
    // Maps one code point to one, so "ß" stays as it is. The capital may take a different number
    // of bytes, hence the new string.
    append(out, static_cast<char32_t>(u_toupper(c)));
    out.append(text.substr(n));
    return out;
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    // Bytes from 0x80 up are left alone, so the length and any UTF-8 sequences are kept.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from)
{
    // An empty needle is found at `from` itself, the end of the haystack included.
    if (needle.empty())
        return from <= haystack.size() ? from : std::string_view::npos;
    const std::string lowerNeedle = asciiLower(needle);
    // Lowers haystack bytes as they are compared, without copying it; only the needle is lowered
    // in advance.
    auto lowerAt = [&](std::size_t i) {
        const char c = haystack[i];
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // The bound keeps i + k inside the haystack, and a needle longer than what is left gives npos.
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        if (lowerAt(i) != lowerNeedle[0])
            continue;
        std::size_t k = 1;
        while (k < needle.size() && lowerAt(i + k) == lowerNeedle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Comparing sizes first spares two copies; it is exact because lowering never changes a
    // length. "É" and "é" remain different.
    return a.size() == b.size() && asciiLower(a) == asciiLower(b);
}

} // namespace zelvo::utf8
