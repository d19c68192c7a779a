#pragma once

#include <string>
#include <string_view>

// Byte-level text helpers. The character sets are ASCII, so trimming never
// cuts into a UTF-8 sequence.
namespace zelvo::text {

inline constexpr std::string_view kBlanks = " \t";
inline constexpr std::string_view kWhitespace = " \t\r\n\f\v";

constexpr bool isOneOf(char c, std::string_view chars)
{
    return chars.find(c) != std::string_view::npos;
}

constexpr std::string_view trimFront(std::string_view text, std::string_view chars = kBlanks)
{
    while (!text.empty() && isOneOf(text.front(), chars))
        text.remove_prefix(1);
    return text;
}

constexpr std::string_view trimBack(std::string_view text, std::string_view chars = kBlanks)
{
    while (!text.empty() && isOneOf(text.back(), chars))
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view trim(std::string_view text, std::string_view chars = kBlanks)
{
    return trimBack(trimFront(text, chars), chars);
}

enum class HexCase { Upper, Lower };

// %XX for every byte but ASCII letters, digits and `keep`.
std::string percentEncode(std::string_view bytes, std::string_view keep, HexCase hexCase);

} // namespace zelvo::text
