#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// The short caption a bookmark shows instead of its address: normally the
// domain word ("Example" for http://www.example.org/), else the last path
// segment, else "???". At most 18 characters, always valid UTF-8. An address
// that begins with a space gets the empty caption.
std::string MakeBookmarkCaption(const std::string& address);

// The first 15 characters followed by "..." when the text is longer than 15
// characters; shorter text unchanged.
std::string ShortenCaption(std::string_view text);

} // namespace zelvo
