/*
 * Builds the page for a failed load and supplies the HTML escaping it relies on. Address and
 * reason are sanitised as UTF-8 first, then escaped, then placed in the fixed markup.
 */
#include "browser/ErrorPage.h"

#include "base/Utf8.h"

namespace zelvo {

std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // One pass over the input means the ampersands of the replacements are not escaped again.
        // The bytes of multi-byte UTF-8 characters match none of these cases and are copied as
        // they are.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string LoadErrorPage(std::string_view address, std::string_view reason)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + std::string(kLoadErrorTitle)
        + "</title>\n<style>body{font-family:sans-serif;margin:3em;color:#1c2733}code{word-break:break-all}</style>"
          "</head>\n<body><h1>"
        + std::string(kLoadErrorTitle) + "</h1>\n<p>Zelvo could not open <code>" + EscapeHtml(utf8::sanitize(address))
        + "</code>.</p>\n<p>" + EscapeHtml(utf8::sanitize(reason))
        + "</p>\n<p>Check the address, or try again with Refresh.</p></body></html>\n";
}

} // namespace zelvo
