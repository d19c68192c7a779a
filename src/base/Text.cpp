/*
 * Percent-encodes byte by byte, so a UTF-8 character becomes one escape per byte.
 */
#include "base/Text.h"

namespace zelvo::text {

namespace {

constexpr bool isAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string percentEncode(std::string_view bytes, std::string_view keep, HexCase hexCase)
{
    const char* hex = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // A '%' already in the input is escaped too unless `keep` holds it.
        if (isAsciiAlnum(c) || isOneOf(c, keep)) {
            out += c;
            continue;
        }
        // Unsigned, or bytes from 0x80 up could index before the digits; 0xE9 gives "E9".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 0x0f];
    }
    return out;
}

} // namespace zelvo::text
