#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// Feeds larger than this are refused before parsing. Real feeds are far
// smaller; parsing one this size takes a few hundred milliseconds.
inline constexpr std::size_t kMaxFeedBytes = 32u * 1024u * 1024u;

// One "item" of an RSS feed (or an Atom "entry"). A field is empty when the item has no such child
// element, and holds the element's text (possibly "") when it has one.
struct ParsedFeedItem {
    std::optional<std::string> title;
    std::optional<std::string> link;
    std::optional<std::string> description;
    std::optional<std::string> pubDate; // "pubDate" or Dublin Core "date", whichever comes first

    bool operator==(const ParsedFeedItem&) const = default;
};

// The items of a feed, in document order, with their texts as UTF-8:
//   RSS 2.0 (0.9x): rss/channel/item with title, link, description, pubDate or dc:date;
//   RSS 1.0 (0.90): the rdf:RDF root's item elements with title, link, description, dc:date;
//   Atom 1.0: feed/entry with title; link: the href of the first link whose rel
//     is "alternate" or absent, resolved against xml:base and `feedAddress`;
//     description: summary, else content; date: published, else updated or dc:date.
// Anything that is not a well-formed feed (not XML, truncated, over
// kMaxFeedBytes, with entity tricks the parser refuses, or whose texts would
// expand past kMaxFeedBytes through entities) gives no items. The parser never
// fetches anything, never loads a DTD and never substitutes entities into the tree.
std::vector<ParsedFeedItem> ReadFeedItems(std::string_view bytes, std::string_view feedAddress = {});

// Readies the XML parser. Call it on the main thread before feeds are read on
// other threads: libxml2 takes the thread that first initialises it for the main one.
void PrepareFeedReading();

} // namespace zelvo
