/*
 * Checks the reader that turns RSS 2.0, RSS 1.0, RSS 0.90 and Atom documents into one list of
 * items with optional title, link, description and date. Small builders wrap the test's items in a
 * complete feed, with a replaceable prolog for encodings and entity declarations. A document that
 * is malformed, not a known feed or too costly to expand must give an empty list. The last test
 * runs the reader over a directory of real feeds, if there is one, and checks counts and encoding
 * rather than exact texts.
 */
#include "sidebar/FeedReader.h"

#include "base/Utf8.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelvo {
namespace {

// `items` is raw XML. The default prolog can be exchanged for one with an encoding or a DOCTYPE,
// and the dc prefix is declared here so that items can use dc:date.
std::string rss(const std::string& items, const std::string& prolog = "<?xml version=\"1.0\"?>\n")
{
    return prolog + "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>C</title>"
        + items + "</channel></rss>";
}

TEST(FeedReader, ReadsFieldsWithCdataEntitiesAndDates)
{
    const auto items = ReadFeedItems(rss(
        "<item><title>Storm (AP)</title><link>http://127.0.0.1/a?x=1&amp;y=2</link>"
        "<description><![CDATA[<p>Rain &amp; wind</p>]]></description><pubDate>Mon, 01 Jan 2024</pubDate></item>"
        "<item><title>T &lt;b&gt; &#233;&#x20AC;</title><dc:date>2024-01-02</dc:date><pubDate>later</pubDate></item>"
        "<item><title></title><description/></item>"
        "<item><link>http://127.0.0.1/no-title</link></item>"));
    ASSERT_EQ(items.size(), 4u);
    // In the link, &amp; is decoded to a plain ampersand, but inside CDATA it is ordinary text and
    // stays as written.
    EXPECT_EQ(
        items[0],
        (ParsedFeedItem{"Storm (AP)", "http://127.0.0.1/a?x=1&y=2", "<p>Rain &amp; wind</p>", "Mon, 01 Jan 2024"}));
    // The decimal reference 233 becomes the two bytes of é, and the hexadecimal 20AC the three
    // bytes of the euro sign.
    EXPECT_EQ(items[1].title, "T <b> \xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(items[1].pubDate, "2024-01-02"); // whichever of the two comes first
    EXPECT_FALSE(items[1].link);
    // An empty element gives an empty string, while an absent one gives no value. Callers can tell
    // the two apart, as the fourth item, which has no title element, also shows.
    EXPECT_EQ(items[2].title, "");
    EXPECT_EQ(items[2].description, "");
    EXPECT_FALSE(items[2].pubDate);
    EXPECT_FALSE(items[3].title);
}

TEST(FeedReader, TakesTheFirstChildAndOnlyUnqualifiedNames)
{
    // The prefixed title comes first on purpose: taking names without looking at their namespace
    // would yield "media". The date is in a foreign namespace and must not count either.
    const auto items = ReadFeedItems(
        rss("<item xmlns:m=\"http://search.yahoo.com/mrss/\"><m:title>media</m:title><title>one</title>"
            "<title>two</title><x:date xmlns:x=\"urn:other\">not dc</x:date><description>a<b>b</b>c</description>"
            "</item>"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "one");
    EXPECT_FALSE(items[0].pubDate);
    EXPECT_EQ(items[0].description, "abc"); // the text content of the element
}

TEST(FeedReader, ItemsOfEveryChannelInDocumentOrder)
{
    // The item between the channels sits directly under rss and is skipped, so two of the three
    // remain.
    const auto items = ReadFeedItems("<rss><channel><item><title>1</title></item></channel><item><title>x</title>"
                                     "</item><channel><item><title>2</title></item></channel></rss>");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].title, "2");
}

TEST(FeedReader, DeclaredEncodingsAndByteOrderMarks)
{
    // Titles come out as UTF-8 whatever the feed declares: the single byte E9 of ISO-8859-1
    // becomes C3 A9.
    EXPECT_EQ(
        ReadFeedItems(rss("<item><title>caf\xE9</title></item>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"))[0]
            .title,
        "caf\xC3\xA9");
    // The bytes 93 and 94 are curly quotes in windows-1252 but control characters in ISO-8859-1,
    // so this fails if the one is treated as the other.
    EXPECT_EQ(ReadFeedItems(
                  rss("<item><title>\x93q\x94</title></item>", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"))[0]
                  .title,
              "\xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(ReadFeedItems("\xEF\xBB\xBF" + rss("<item><title>bom</title></item>"))[0].title, "bom");
    // FF FE marks little-endian order, so each character is followed by a zero byte: "<" becomes
    // 3C 00. This simple widening works because the feed is pure ASCII.
    std::string utf16 = "\xFF\xFE";
    for (char c : rss("<item><title>wide</title></item>", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>")) {
        utf16 += c;
        utf16 += '\0';
    }
    const auto items = ReadFeedItems(utf16);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "wide");
}

TEST(FeedReader, InternalEntitiesAreExpandedWithinBounds)
{
    const auto items =
        ReadFeedItems(rss("<item><title>&co; news</title></item>", "<!DOCTYPE rss [<!ENTITY co \"Acme &amp; Co\">]>"));
    ASSERT_EQ(items.size(), 1u);
    // The &amp; inside the entity's value is resolved when the entity is used, so the title ends
    // up with a plain ampersand.
    EXPECT_EQ(items[0].title, "Acme & Co news");
}

TEST(FeedReader, AnythingButRssGivesNoItems)
{
    // Covers input that is not XML, documents that break off or have mismatched tags, and feeds
    // with the wrong namespace, letter case or nesting. A complete-looking item in a broken
    // document does not count either. The last input needs its length of 22 spelled out, because
    // the string would otherwise end at the NUL.
    const std::string inputs[] = {
        "",
        "not xml at all",
        "\x1F\x8B\x08\x00garbage",
        "<rss><channel><item><title>cut off",
        rss("<item><title>unclosed</item>"),
        // RSS 1.0 items outside its namespace, Atom without its namespace, entries not under the feed.
        "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<channel/><item><title>r</title></item></rdf:RDF>",
        "<feed><entry><title>a</title></entry></feed>",
        "<x xmlns=\"http://www.w3.org/2005/Atom\"><feed><entry><title>a</title></entry></feed></x>",
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><x><entry><title>a</title></entry></x></feed>",
        "<rss xmlns=\"urn:not-plain\"><channel><item><title>n</title></item></channel></rss>",
        "<RSS><channel><item><title>n</title></item></channel></RSS>",
        "<x><rss><channel><item><title>n</title></item></channel></rss></x>",
        std::string("<rss>\0<channel/></rss>", 22),
    };
    for (const std::string& in : inputs)
        EXPECT_TRUE(ReadFeedItems(in).empty()) << "input: " << in;
}

// Has a port and a directory, so that links starting with "/", "../" or a plain name each resolve
// to a different place.
constexpr const char* kFeedAddress = "http://127.0.0.1:9/news/feed.atom";

// `feedAttributes` is pasted into the start tag directly behind another attribute, so it must
// begin with a space.
std::string atom(const std::string& entries, const std::string& feedAttributes = "")
{
    return "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        + feedAttributes + "><title>F</title>" + entries + "</feed>";
}

TEST(FeedReader, AtomEntriesMapOntoTheSameFields)
{
    struct Case {
        const char* what;
        std::string entry;
        ParsedFeedItem expected;
    };
    // A summary is preferred to content and published to updated. The link is the first one whose
    // rel is alternate or absent, so the self and enclosure links are passed over. Against
    // /news/feed.atom, "../story/7" becomes /story/7, "item?id=3" becomes /news/item?id=3, and
    // "/a" replaces the whole path.
    const Case cases[] = {
        {"summary, published and an absolute alternate link",
         "<title>Storm (AP)</title><link rel=\"alternate\" type=\"text/html\" href=\"http://127.0.0.1/s?a=1&amp;b=2\"/>"
         "<summary>Rain &amp; wind</summary><content>long</content><published>2024-01-01</published>"
         "<updated>2024-01-02</updated>",
         {"Storm (AP)", "http://127.0.0.1/s?a=1&b=2", "Rain & wind", "2024-01-01"}},
        {"content when there is no summary; updated when nothing is published",
         "<title type=\"html\">A &lt;b&gt;bold&lt;/b&gt; one</title><content "
         "type=\"html\">&lt;p&gt;Body&lt;/p&gt;</content>"
         "<updated>2024-02-02</updated>",
         {"A <b>bold</b> one", std::nullopt, "<p>Body</p>", "2024-02-02"}},
        {"links other than the page are passed over; a link without rel is the page",
         "<title>t</title><link rel=\"self\" href=\"/self\"/><link rel=\"enclosure\" href=\"/a.mp3\"/>"
         "<link href=\"../story/7\"/><link rel=\"alternate\" href=\"/later\"/>",
         {"t", "http://127.0.0.1:9/story/7", std::nullopt, std::nullopt}},
        {"relative to the address of the feed",
         "<title>t</title><link rel=\"alternate\" href=\"item?id=3\"/><dc:date>2024-03-03</dc:date>",
         {"t", "http://127.0.0.1:9/news/item?id=3", std::nullopt, "2024-03-03"}},
        {"xhtml content gives its text; elements of other names are no fields",
         "<title>x</title><content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><p>One <b>two</b></p>"
         "</div></content><x:summary xmlns:x=\"urn:other\">no</x:summary>",
         {"x", std::nullopt, "One two", std::nullopt}},
        {"no title", "<link href=\"/a\"/>", {std::nullopt, "http://127.0.0.1:9/a", std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto items = ReadFeedItems(atom("<entry>" + c.entry + "</entry>"), kFeedAddress);
        // Needed before items[0] is touched, and it also shows that an entry without a title still
        // counts.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0], c.expected);
    }
}

TEST(FeedReader, AtomLinksFollowXmlBase)
{
    // The bases build on each other: the feed's own replaces the feed address, and the first entry
    // adds sub/ to it, which gives /blog/sub/p1. The second entry has no base of its own and
    // resolves to /blog/p2.
    const auto items = ReadFeedItems(atom("<entry xml:base=\"sub/\"><title>a</title><link href=\"p1\"/></entry>"
                                          "<entry><title>b</title><link href=\"p2\"/></entry>",
                                          " xml:base=\"http://127.0.0.2/blog/\""),
                                     kFeedAddress);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].link, "http://127.0.0.2/blog/sub/p1");
    EXPECT_EQ(items[1].link, "http://127.0.0.2/blog/p2");
    // Without an address to stand on, a relative reference stays as written.
    EXPECT_EQ(ReadFeedItems(atom("<entry><title>c</title><link href=\"p3\"/></entry>"))[0].link, "p3");
}

TEST(FeedReader, Rss1ItemsBesideTheChannel)
{
    // In this format the items are siblings of the channel. The list inside the channel only
    // refers to them and must not add items.
    const std::string rdf =
        "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<channel rdf:about=\"http://127.0.0.1/\"><title>C</title><items><rdf:Seq><rdf:li rdf:resource=\"x\"/>"
        "</rdf:Seq></items></channel>"
        "<item rdf:about=\"http://127.0.0.1/1\"><title>One (AP)</title><link>http://127.0.0.1/1</link>"
        "<description>&lt;p&gt;First&lt;/p&gt;</description><dc:date>2024-04-04</dc:date></item>"
        "<item><title>Two</title><pubDate>not RSS 1.0</pubDate></item></rdf:RDF>";
    const auto items = ReadFeedItems(rdf);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (ParsedFeedItem{"One (AP)", "http://127.0.0.1/1", "<p>First</p>", "2024-04-04"}));
    // pubDate is not an element of RSS 1.0, so the second item has no date although the same name
    // works in RSS 2.0.
    EXPECT_EQ(items[1], (ParsedFeedItem{"Two", std::nullopt, std::nullopt, std::nullopt}));
    // RSS 0.90 has the same shape under its own namespace.
    const auto old = ReadFeedItems("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                                   "xmlns=\"http://my.netscape.com/rdf/simple/0.9/\"><item><title>Old</title>"
                                   "<link>http://127.0.0.1/o</link></item></rdf:RDF>");
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].link, "http://127.0.0.1/o");
}

TEST(FeedReader, BillionLaughsGivesNoItems)
{
    // Each entity consists of ten references to the one before, so l1 stands for 10 copies of
    // "lol" and l9 for a billion, about 3 GB of text from a document of well under a kilobyte of
    // entities.
    std::string dtd = "<!DOCTYPE rss [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        dtd += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&l" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    dtd += "]>";
    EXPECT_TRUE(ReadFeedItems(rss("<item><title>&l9;</title></item>", dtd)).empty());
}

std::string repeated(std::string_view text, std::size_t times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t k = 0; k < times; ++k)
        out += text;
    return out;
}

// A feed whose items use the entity `e` (declared with `entity` as its
// replacement text, besides `decls`) `uses` times each.
std::string entityFeed(const std::string& entity, std::size_t items, std::size_t uses, const std::string& decls = "")
{
    // `uses` counts the references in one item, so a feed expands to the length of the entity
    // times `uses` times `items`.
    const std::string item = "<item><title>t</title><description>" + repeated("&e;", uses) + "</description></item>";
    // `decls` come before `e`, whose text may refer to them. `entity` ends up between double
    // quotes and so must not contain one.
    return rss(repeated(item, items), "<!DOCTYPE rss [" + decls + "<!ENTITY e \"" + entity + "\">]>");
}

// Small feeds whose entities would expand to gigabytes are read as
// unreadable before anything is expanded: without the budget, the first case
// alone builds a description of a billion characters.
TEST(FeedReader, EntityExpansionHasABudgetForTheWholeFeed)
{
    const std::string big(50000, 'x');
    const std::string emptyElements = repeated("<b/>", 50000);
    // The first three come to a billion characters each: 50,000 times 20,000; 400 items of 50
    // uses; and 2,000 uses of ten nested references. The second stays at 2.5 million per item, so
    // a budget for single items could let it pass. The fourth has no characters at all but 50
    // million elements, so elements must cost something too.
    const struct {
        const char* what;
        std::string feed;
    } hostile[] = {
        {"50,000 characters used 20,000 times", entityFeed(big, 1, 20000)},
        {"the same spread over 400 items", entityFeed(big, 400, 50)},
        {"used through another entity",
         entityFeed("&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;", 1, 2000, "<!ENTITY a \"" + big + "\">")},
        {"empty elements instead of characters", entityFeed(emptyElements, 1, 1000)},
    };
    for (const auto& c : hostile) {
        // Keeps the inputs honest: the feeds have to be small themselves, so that only their
        // expansion is large.
        ASSERT_LT(c.feed.size(), 400000u) << c.what;
        EXPECT_TRUE(ReadFeedItems(c.feed).empty()) << c.what;
    }

    // Well inside the budget, entities still expand in full.
    const auto items = ReadFeedItems(entityFeed(std::string(1000, 'y'), 3, 1000));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].description, std::string(1000000, 'y'));
}

TEST(FeedReader, ExternalEntitiesAreNeverRead)
{
    test::TempDir dir;
    // The file really exists and is readable, so if an entity were followed, its content would
    // turn up in a field.
    test::writeFile(dir / "secret.txt", "TOP-SECRET-CONTENT");
    const std::string uri = "file://" + (dir / "secret.txt").string();
    // Three ways to refer to the file: as an entity's content, as the external part of the DTD,
    // and through a parameter entity.
    const std::string dtds[] = {
        "<!DOCTYPE rss [<!ENTITY x SYSTEM \"" + uri + "\">]>",
        "<!DOCTYPE rss SYSTEM \"" + uri + "\" [<!ENTITY x \"inline\">]>",
        "<!DOCTYPE rss [<!ENTITY % p SYSTEM \"" + uri + "\"> %p; <!ENTITY x \"y\">]>",
    };
    for (const std::string& dtd : dtds) {
        const auto items = ReadFeedItems(rss("<item><title>a&x;b</title><link>&x;</link></item>", dtd));
        // Refusing the feed and giving the item without the file's content are both accepted; only
        // the content showing up is a failure.
        EXPECT_LE(items.size(), 1u);
        for (const auto& item : items) {
            EXPECT_EQ(item.title.value_or("").find("SECRET"), std::string::npos) << dtd;
            EXPECT_EQ(item.link.value_or("").find("SECRET"), std::string::npos) << dtd;
        }
    }
}

TEST(FeedReader, RefusesFeedsOverTheCap)
{
    // Padded with comments of 1 MB, below the parser's own limit for one text.
    const std::string head = "<rss><channel><item><title>t</title></item>";
    const std::string tail = "</channel></rss>";
    std::string atCap = head;
    const std::string comment = "<!--" + std::string(1 << 20, 'x') + "-->";
    // Adds whole comments while another still leaves room for the tail. The next line fills the
    // remaining gap with spaces, which brings the length to exactly the cap.
    while (atCap.size() + comment.size() + tail.size() < kMaxFeedBytes)
        atCap += comment;
    atCap += std::string(kMaxFeedBytes - atCap.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(atCap.size(), kMaxFeedBytes);
    EXPECT_EQ(ReadFeedItems(atCap).size(), 1u);
    // One space between two elements keeps the XML valid, so the refusal can only come from the
    // single byte over the cap.
    atCap.insert(head.size(), " ");
    EXPECT_TRUE(ReadFeedItems(atCap).empty());
}

TEST(FeedReader, DeepNestingIsRefusedNotFollowed)
{
    // The tags are never closed, so the input is malformed as well as deep. The point is that the
    // call returns an empty list instead of running out of stack.
    std::string deep = "<rss><channel><item><title>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_TRUE(ReadFeedItems(deep).empty());
}

// Every real-world feed of the shared corpus: no crash, valid UTF-8 throughout.
TEST(FeedReader, SharedCorpus)
{
    const auto corpus = test::sharedFeedsDir();
    // The corpus is optional, so its absence skips the test instead of failing it.
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no shared feeds at " << corpus;
    std::size_t files = 0, withItems = 0, items = 0, atomWithItems = 0, rss1WithItems = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = test::readFile(entry.path());
        const auto parsed = ReadFeedItems(bytes, "http://127.0.0.1:9/feed");
        ++files;
        withItems += parsed.empty() ? 0 : 1;
        items += parsed.size();
        // The format is judged from the first 2,000 bytes, where the root element normally stands.
        // This feeds only the counts below.
        const std::string head = bytes.substr(0, 2000);
        // RSS feeds often declare the Atom namespace for single elements, so the root tag has to
        // be there as well.
        if (!parsed.empty() && head.find("http://www.w3.org/2005/Atom") != std::string::npos
            && head.find("<feed") != std::string::npos)
            ++atomWithItems;
        // A feed that uses another prefix for RDF is not counted, so this number is a lower bound.
        if (!parsed.empty() && head.find("<rdf:RDF") != std::string::npos)
            ++rss1WithItems;
        for (const ParsedFeedItem& item : parsed) {
            // An absent field passes; a field that is present must be valid UTF-8 whatever
            // encoding the feed had.
            for (const auto* field : {&item.title, &item.link, &item.description, &item.pubDate})
                EXPECT_TRUE(!*field || utf8::isValid(**field)) << entry.path();
        }
    }
    // The thresholds are deliberately loose lower limits: they catch a corpus that is mostly gone
    // or a format that has stopped being read, not small shifts in the counts.
    EXPECT_GT(files, 500u);
    EXPECT_GT(withItems, 100u);
    EXPECT_GE(atomWithItems, 20u);
    EXPECT_GE(rss1WithItems, 20u);
    // Puts the counts into gtest's report, where two runs can be compared even when both pass.
    RecordProperty("feedsWithItems", static_cast<int>(withItems));
    RecordProperty("items", static_cast<int>(items));
    RecordProperty("atomWithItems", static_cast<int>(atomWithItems));
    RecordProperty("rss1WithItems", static_cast<int>(rss1WithItems));
}

} // namespace
} // namespace zelvo
