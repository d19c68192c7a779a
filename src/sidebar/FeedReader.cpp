#include "sidebar/FeedReader.h"

#include "base/Utf8.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace zelvo {

namespace {

constexpr const char* kDublinCore = "http://purl.org/dc/elements/1.1/";
constexpr const char* kAtom = "http://www.w3.org/2005/Atom";
constexpr const char* kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
// RSS 1.0 and its forerunner 0.90 share one shape under different names.
constexpr const char* kRss1Namespaces[] = {"http://purl.org/rss/1.0/", "http://my.netscape.com/rdf/simple/0.9/"};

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

// RSS 1.0: the items are the root's own children, beside the channel.
std::vector<ParsedFeedItem> readRss1Items(const xmlNode* root, const char* ns)
{
    std::vector<ParsedFeedItem> items;
    for (const xmlNode* item = root->children; item != nullptr; item = item->next) {
        if (!named(item, "item", ns))
            continue;
        ParsedFeedItem& out = items.emplace_back();
        for (const xmlNode* child = item->children; child != nullptr; child = child->next) {
            if (named(child, "title", ns))
                takeFirst(out.title, child);
            else if (named(child, "link", ns))
                takeFirst(out.link, child);
            else if (named(child, "description", ns))
                takeFirst(out.description, child);
            else if (named(child, "date", kDublinCore))
                takeFirst(out.pubDate, child);
        }
    }
    return items;
}

std::string xmlText(xmlChar* owned)
{
    std::string text = owned != nullptr ? reinterpret_cast<const char*>(owned) : "";
    xmlFree(owned);
    return text;
}

// An Atom link's href against the entry's xml:base, which in turn stands on
// the feed's own address. A reference that makes no address stays as written.
std::string resolveHref(const xmlNode* link, const std::string& href, std::string_view feedAddress)
{
    std::string base(feedAddress);
    const std::string xmlBase = xmlText(xmlNodeGetBase(link->doc, link));
    if (!xmlBase.empty()) {
        std::string joined = xmlText(xmlBuildURI(BAD_CAST xmlBase.c_str(), BAD_CAST base.c_str()));
        base = joined.empty() ? xmlBase : joined;
    }
    if (base.empty())
        return href;
    std::string resolved = xmlText(xmlBuildURI(BAD_CAST href.c_str(), BAD_CAST base.c_str()));
    return resolved.empty() ? href : utf8::sanitize(resolved);
}

// The entry's page: the first link with rel="alternate" or without rel.
void takeAtomLink(std::optional<std::string>& field, const xmlNode* link, std::string_view feedAddress)
{
    if (field)
        return;
    const std::string rel = xmlText(xmlGetProp(link, BAD_CAST "rel"));
    xmlChar* href = xmlGetProp(link, BAD_CAST "href");
    if (href == nullptr || !(rel.empty() || rel == "alternate")) {
        xmlFree(href);
        return;
    }
    field = resolveHref(link, utf8::sanitize(xmlText(href)), feedAddress);
}

ParsedFeedItem readAtomEntry(const xmlNode* entry, std::string_view feedAddress)
{
    ParsedFeedItem out;
    std::optional<std::string> content, published, updated;
    for (const xmlNode* child = entry->children; child != nullptr; child = child->next) {
        if (named(child, "title", kAtom))
            takeFirst(out.title, child);
        else if (named(child, "link", kAtom))
            takeAtomLink(out.link, child, feedAddress);
        else if (named(child, "summary", kAtom))
            takeFirst(out.description, child);
        else if (named(child, "content", kAtom))
            takeFirst(content, child);
        else if (named(child, "published", kAtom))
            takeFirst(published, child);
        else if (named(child, "updated", kAtom))
            takeFirst(updated, child);
        else if (named(child, "date", kDublinCore))
            takeFirst(out.pubDate, child);
    }
    if (!out.description)
        out.description = std::move(content);
    if (published)
        out.pubDate = std::move(published);
    else if (!out.pubDate)
        out.pubDate = std::move(updated);
    return out;
}

std::vector<ParsedFeedItem> readAtomEntries(const xmlNode* root, std::string_view feedAddress)
{
    std::vector<ParsedFeedItem> items;
    for (const xmlNode* entry = root->children; entry != nullptr; entry = entry->next) {
        if (named(entry, "entry", kAtom))
            items.push_back(readAtomEntry(entry, feedAddress));
    }
    return items;
}

// Atom and RSS 1.0 documents; anything else gives no items.
std::vector<ParsedFeedItem> readOtherFormats(const xmlNode* root, std::string_view feedAddress)
{
    if (named(root, "feed", kAtom))
        return readAtomEntries(root, feedAddress);
    if (named(root, "RDF", kRdf)) {
        for (const char* ns : kRss1Namespaces) {
            if (std::vector<ParsedFeedItem> items = readRss1Items(root, ns); !items.empty())
                return items;
        }
    }
    return {};
}

DocPtr parse(std::string_view bytes)
{
    PrepareFeedReading();
    // No XML_PARSE_NOENT (entities stay references), no DTD loading, no network.
    constexpr int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    return DocPtr(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
}

} // namespace

void PrepareFeedReading()
{
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
}

std::vector<ParsedFeedItem> ReadFeedItems(std::string_view bytes, std::string_view feedAddress)
{
    std::vector<ParsedFeedItem> items;
    if (bytes.empty() || bytes.size() > kMaxFeedBytes)
        return items;
    const DocPtr doc = parse(bytes);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr || !expandsWithinBudget(doc.get()))
        return items;
    if (!named(root, "rss"))
        return readOtherFormats(root, feedAddress);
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
