#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// What a hidden browser control keeps of a fetched page: its title and the
// markup of its root element, as a browser's documentElement.outerHTML.
struct HtmlPage {
    std::string title;
    std::string outerHtml;
};

// Parses with libxml2's forgiving HTML parser: never touches the network,
// never runs scripts, recovers from broken markup. `charset` comes from the
// response's Content-Type and may be empty (the page's own <meta> decides,
// else UTF-8). Nullopt when not even a root element comes out.
std::optional<HtmlPage> ParseHtmlPage(std::string_view bytes, const std::string& charset = {});

// The charset parameter of a Content-Type value ("text/html; charset=UTF-8"
// gives "UTF-8"), empty when absent.
std::string CharsetOf(std::string_view contentType);

// The media type alone, lower case ("text/html").
std::string MediaTypeOf(std::string_view contentType);

// Whether a response of this media type is a page to read rather than a file
// to download. An empty type counts as a page.
bool IsReadableMediaType(std::string_view mediaType);

} // namespace zelvo
