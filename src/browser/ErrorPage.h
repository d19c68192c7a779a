#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Text with &, <, >, " and ' replaced by character references, safe inside
// HTML text and attribute values.
std::string EscapeHtml(std::string_view text);

// The page a pane shows when an address cannot be loaded. The address and
// the reason come from outside and are escaped.
std::string LoadErrorPage(std::string_view address, std::string_view reason);

inline constexpr std::string_view kLoadErrorTitle = "Page not available";

} // namespace zelvo
