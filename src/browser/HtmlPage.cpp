/*
 * Turns fetched bytes into a page title and root markup with libxml2, and takes Content-Type
 * values apart. Parsing yields a document tree; title and markup are both copied out of it into
 * strings, so nothing returned points into the tree. The Content-Type functions work on text
 * alone, and the readability test compares exact lower-case names, the form the media type
 * function returns.
 */
#include "browser/HtmlPage.h"

#include "base/Text.h"
#include "base/Utf8.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xmlIO.h>

#include <climits>
#include <memory>

namespace zelvo {

namespace {

// Lets the smart pointer free the whole tree on every return path, including the early ones.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

constexpr int kParseOptions = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;

DocPtr parse(std::string_view bytes, const std::string& charset)
{
    // libxml2 takes the length as an int, so a larger input is refused before the cast could
    // change its value.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    const int size = static_cast<int>(bytes.size());
    // A charset libxml2 does not know makes the parse fail; fall back to
    // the page's own declaration.
    if (!charset.empty()) {
        if (DocPtr doc{htmlReadMemory(bytes.data(), size, nullptr, charset.c_str(), kParseOptions)})
            return doc;
    }
    return DocPtr{htmlReadMemory(bytes.data(), size, nullptr, nullptr, kParseOptions)};
}

// Searches depth first in document order, each node before its children and those before its next
// sibling, so the first match in the page wins. Recursion goes as deep as the markup is nested.
const xmlNode* findElement(const xmlNode* node, const char* name)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0)
            return node;
        if (const xmlNode* found = findElement(node->children, name))
            return found;
    }
    return nullptr;
}

// Browsers collapse white space in document.title; do the same.
std::string collapseSpace(std::string_view text)
{
    std::string out;
    bool pendingSpace = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            // A blank is only remembered here and written before the next visible character.
            // Leading and trailing blanks therefore vanish: "  a \n b " becomes "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

std::string titleOf(const xmlNode* root)
{
    const xmlNode* title = findElement(root, "title");
    if (!title)
        return {};
    // libxml2 returns an allocated copy that the caller must release with xmlFree.
    xmlChar* text = xmlNodeGetContent(title);
    std::string result = text ? collapseSpace(reinterpret_cast<const char*>(text)) : std::string();
    xmlFree(text);
    return result;
}

std::string serialize(xmlDoc* doc, xmlNode* root)
{
    xmlOutputBuffer* out = xmlAllocOutputBuffer(nullptr);
    if (!out)
        return {};
    // With no encoder on the buffer the markup stays in UTF-8, libxml2's internal encoding; format
    // 0 adds no indentation.
    htmlNodeDumpFormatOutput(out, doc, root, "UTF-8", 0);
    xmlOutputBufferFlush(out);
    const xmlChar* content = xmlOutputBufferGetContent(out);
    // The copy must be made before the close, which frees the buffer that content points into.
    std::string result(reinterpret_cast<const char*>(content), xmlOutputBufferGetSize(out));
    xmlOutputBufferClose(out);
    return result;
}

} // namespace

std::optional<HtmlPage> ParseHtmlPage(std::string_view bytes, const std::string& charset)
{
    DocPtr doc = parse(bytes, charset);
    // The root belongs to the document, so doc has to stay alive until both strings are made.
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return std::nullopt;
    HtmlPage page;
    page.title = utf8::sanitize(titleOf(root));
    page.outerHtml = utf8::sanitize(serialize(doc.get(), root));
    return page;
}

std::string MediaTypeOf(std::string_view contentType)
{
    // Without a semicolon the whole value is taken. "Text/HTML; charset=x" gives "text/html".
    return utf8::asciiLower(text::trim(contentType.substr(0, contentType.find(';'))));
}

std::string CharsetOf(std::string_view contentType)
{
    std::size_t pos = contentType.find(';');
    while (pos != std::string_view::npos) {
        const std::size_t next = contentType.find(';', pos + 1);
        // When no further semicolon follows, next is npos and the resulting huge count is clamped
        // to the end of the value.
        const std::string_view param = text::trim(contentType.substr(pos + 1, next - pos - 1));
        // "charset=" is 8 characters long, so a parameter with nothing after it is passed over and
        // the search goes on.
        if (param.size() > 8 && utf8::equalsNoCase(param.substr(0, 8), "charset=")) {
            std::string_view value = text::trim(param.substr(8));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
        pos = next;
    }
    return {};
}

bool IsReadableMediaType(std::string_view mediaType)
{
    // The "+xml" suffix also admits types such as "image/svg+xml".
    return mediaType.empty() || mediaType.starts_with("text/") || mediaType == "application/xhtml+xml"
        || mediaType == "application/xml" || mediaType.ends_with("+xml");
}

} // namespace zelvo
