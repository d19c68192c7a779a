#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Percent-encodes text as one query value: UTF-8 bytes become %XX except the
// unreserved characters A-Z a-z 0-9 - . _ ~; a blank becomes %20. Invalid
// UTF-8 is first replaced by U+FFFD.
std::string percentEncodeQueryValue(std::string_view text);

// host + "/search?hl=en&q=" + the encoded text, so "AT&T" or "C++" search
// for themselves instead of ending the query early.
std::string webSearchAddress(std::string_view host, std::string_view text);

} // namespace zelvo
