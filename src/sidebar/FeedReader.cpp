#include "sidebar/FeedReader.h"

#include "base/Utf8.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace zelvo {

namespace {

constexpr const char* kDublinCore = "http://purl.org/dc/elements/1.1/";

// Upper bounds for walking user-defined entities when collecting a text: the
// parser already refuses exponential entities, these keep the walk finite
// even so.
constexpr int kMaxEntityDepth = 16;
constexpr std::size_t kMaxNodesPerText = 100000;

// What all texts of a feed may add up to once entity references are expanded,
// in characters and in nodes walked: no more than a feed can hold without
// entities, so a small feed cannot make the reader build gigabytes.
constexpr std::size_t kMaxExpandedBytes = kMaxFeedBytes;
constexpr std::size_t kMaxExpandedNodes = kMaxFeedBytes;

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

struct Expansion {
    std::size_t bytes = 0;
    std::size_t nodes = 0;

    bool overBudget() const { return bytes > kMaxExpandedBytes || nodes > kMaxExpandedNodes; }
    // Saturates just over the budget, so no count can wrap around.
    void add(const Expansion& more)
    {
        bytes = std::min(bytes + more.bytes, kMaxExpandedBytes + 1);
        nodes = std::min(nodes + more.nodes, kMaxExpandedNodes + 1);
    }
};

// Measures the expansion of every entity once, so measuring a feed takes
// time in proportion to its size however often its entities are used.
class ExpansionMeter {
public:
    Expansion measure(const xmlNode* first, int depth)
    {
        Expansion total;
        for (const xmlNode* node = first; node != nullptr && !total.overBudget(); node = node->next) {
            total.add({0, 1});
            if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content != nullptr)
                total.add({static_cast<std::size_t>(xmlStrlen(node->content)), 0});
            else if (node->type == XML_ELEMENT_NODE)
                total.add(measure(node->children, depth));
            else if (node->type == XML_ENTITY_REF_NODE)
                total.add(measureEntity(xmlGetDocEntity(node->doc, node->name), depth));
        }
        return total;
    }

private:
    Expansion measureEntity(const xmlEntity* entity, int depth)
    {
        if (entity == nullptr || entity->etype != XML_INTERNAL_GENERAL_ENTITY)
            return {};
        // Nested deeper than the text walk follows: not worth telling apart from a trick.
        if (depth >= kMaxEntityDepth)
            return {kMaxExpandedBytes + 1, 0};
        const auto known = sizes_.find(entity);
        if (known != sizes_.end())
            return known->second;
        const Expansion size = measure(entity->children, depth + 1);
        sizes_.emplace(entity, size);
        return size;
    }

    std::unordered_map<const xmlEntity*, Expansion> sizes_;
};

bool expandsWithinBudget(const xmlDoc* doc)
{
    return !ExpansionMeter().measure(doc->children, 0).overBudget();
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
    if (root == nullptr || !named(root, "rss") || !expandsWithinBudget(doc.get()))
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
