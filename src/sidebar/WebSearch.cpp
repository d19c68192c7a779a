/*
 * Builds a web search address by percent-encoding the text as UTF-8 bytes and appending it to the
 * host.
 */
#include "sidebar/WebSearch.h"

#include "base/Utf8.h"

namespace zelvo {

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

std::string percentEncodeQueryValue(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string valid = utf8::sanitize(text);
    std::string out;
    // Worst case: every byte becomes three characters.
    out.reserve(valid.size() * 3);
    for (const char c : valid) {
        if (isUnreserved(c)) {
            out += c;
            continue;
        }
        // Unsigned, so bytes from 0x80 up give a table index of 0 to 15: 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0f];
    }
    return out;
}

std::string webSearchAddress(std::string_view host, std::string_view text)
{
    // Avoids a double slash before "search".
    while (host.ends_with('/'))
        host.remove_suffix(1);
    return std::string(host) + "/search?hl=en&q=" + percentEncodeQueryValue(text);
}

} // namespace zelvo
