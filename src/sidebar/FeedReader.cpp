#include "sidebar/FeedReader.h"

#include "base/Utf8.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace zelvo {

namespace {

constexpr const char* kDublinCore = "http://purl.org/dc/elements/1.1/";

// Upper bounds for walking user-defined entities when collecting a text: the
// parser already refuses exponential entities, these keep the walk finite
// even so.
constexpr int kMaxEntityDepth = 16;
constexpr std::size_t kMaxNodesPerText = 100000;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

bool named(const xmlNode* node, const char* name, const char* nsHref = nullptr)
{
    if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST name) != 0)
        return false;
    if (nsHref == nullptr)
        return node->ns == nullptr;
    return node->ns != nullptr && xmlStrcmp(node->ns->href, BAD_CAST nsHref) == 0;
}

struct TextWalk {
    std::string text;
    std::size_t nodesLeft = kMaxNodesPerText;
};

void collectText(const xmlNode* first, int depth, TextWalk& walk);

void collectEntityText(const xmlNode* ref, int depth, TextWalk& walk)
{
    const xmlEntity* entity = xmlGetDocEntity(ref->doc, ref->name);
    if (entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY && depth < kMaxEntityDepth)
        collectText(entity->children, depth + 1, walk);
}

// The node's text content, like xmlNodeGetContent but with entity references
// walked under a budget instead of without bound.
void collectText(const xmlNode* first, int depth, TextWalk& walk)
{
    for (const xmlNode* node = first; node != nullptr && walk.nodesLeft > 0; node = node->next) {
        --walk.nodesLeft;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr)
                walk.text += reinterpret_cast<const char*>(node->content);
        } else if (node->type == XML_ELEMENT_NODE) {
            collectText(node->children, depth, walk);
        } else if (node->type == XML_ENTITY_REF_NODE) {
            collectEntityText(node, depth, walk);
        }
    }
}

std::string textOf(const xmlNode* element)
{
    TextWalk walk;
    collectText(element->children, 0, walk);
    return utf8::sanitize(walk.text);
}

void takeFirst(std::optional<std::string>& field, const xmlNode* child)
{
    if (!field)
        field = textOf(child);
}

ParsedFeedItem readItem(const xmlNode* item)
{
    ParsedFeedItem out;
    for (const xmlNode* child = item->children; child != nullptr; child = child->next) {
        if (named(child, "title"))
            takeFirst(out.title, child);
        else if (named(child, "link"))
            takeFirst(out.link, child);
        else if (named(child, "description"))
            takeFirst(out.description, child);
        else if (named(child, "pubDate") || named(child, "date", kDublinCore))
            takeFirst(out.pubDate, child);
    }
    return out;
}

DocPtr parse(std::string_view bytes)
{
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    // No XML_PARSE_NOENT (entities stay references), no DTD loading, no network.
    constexpr int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    return DocPtr(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
}

} // namespace

std::vector<ParsedFeedItem> ReadFeedItems(std::string_view bytes)
{
    std::vector<ParsedFeedItem> items;
    if (bytes.empty() || bytes.size() > kMaxFeedBytes)
        return items;
    const DocPtr doc = parse(bytes);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr || !named(root, "rss"))
        return items;
    for (const xmlNode* channel = root->children; channel != nullptr; channel = channel->next) {
        if (!named(channel, "channel"))
            continue;
        for (const xmlNode* item = channel->children; item != nullptr; item = item->next) {
            if (named(item, "item"))
                items.push_back(readItem(item));
        }
    }
    return items;
}

} // namespace zelvo
