#include "browser/WebSearch.h"

#include "base/Text.h"
#include "base/Utf8.h"

namespace zelvo {

std::string percentEncodeQueryValue(std::string_view text)
{
    // RFC 3986's unreserved characters stay as they are.
    return text::percentEncode(utf8::sanitize(text), "-._~", text::HexCase::Upper);
}

std::string webSearchAddress(std::string_view host, std::string_view text)
{
    while (host.ends_with('/'))
        host.remove_suffix(1);
    return std::string(host) + "/search?hl=en&q=" + percentEncodeQueryValue(text);
}

} // namespace zelvo
