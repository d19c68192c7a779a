// The hidden controls' HTML reader: any bytes, with or without a charset from
// the response, give no page or a page whose title and markup are valid UTF-8.
//
// Input: a Content-Type value, a NUL byte, then the body.
#include "FuzzSupport.h"

#include "base/Utf8.h"
#include "browser/HtmlPage.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string_view input = fuzz::bytesOf(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view contentType = nul == std::string_view::npos ? std::string_view() : input.substr(0, nul);
    const std::string_view body = nul == std::string_view::npos ? input : input.substr(nul + 1);

    const std::string media = MediaTypeOf(contentType);
    fuzz::check(utf8::asciiLower(media) == media, "media type is lower case", media);
    fuzz::check(media.find(';') == std::string::npos, "media type has no parameters", media);
    IsReadableMediaType(media);
    const std::string charset = CharsetOf(contentType);

    const auto page = ParseHtmlPage(body, charset);
    if (page) {
        fuzz::check(utf8::isValid(page->title), "title is valid UTF-8", page->title);
        fuzz::check(utf8::isValid(page->outerHtml), "markup is valid UTF-8");
        fuzz::check(!page->title.starts_with(' ') && !page->title.ends_with(' '), "title is trimmed", page->title);
        fuzz::check(page->title.find("  ") == std::string::npos, "title has single spaces", page->title);
    }
    return 0;
}
