#include "bookmarks/BookmarkCaption.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zelvo {
namespace {

struct CaptionCase {
    std::string address;
    std::string caption;
};

std::string repeat(std::string_view piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

void expectCaptions(const std::vector<CaptionCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(MakeBookmarkCaption(c.address), c.caption) << "address: " << c.address;
}

TEST(BookmarkCaption, DocumentedExamples)
{
    expectCaptions({
        {"http://www.example.org/index.html", "Example"},
        {"http://WWW.Example.ORG/", "Example"},
        {"http://example.org/page", "Example"},
        {"www.example.org", "Example"},
        {"news.example.co.uk", "Example"},
        {"ftp://files.example.org/pub", "Example"},
        {"http://192.168.0.1/", "168"},
        {"http://www.averyveryverylongdomainname.org/", "Averyveryverylo..."},
        {"http://localhost/test/", "Test"},
        {"http://intranet/", "Intranet"},
        {"file:///C:/Docs/Annual%20Report", "Annual Report"},
        {"file:///C:/Docs/quarterly%20summary%20notes", "Quarterly summa..."},
        {"file:///C:/Docs/report.pdf", "/C:/Docs/report"},
        {"http://www.example/x", "X"},
        {"a/b.example", "B.example"},
        {"http://a.b/c.d", "A"},
        {" http://www.example.org/", ""},
    });
}

TEST(BookmarkCaption, NothingUsableGivesQuestionMarks)
{
    expectCaptions({
        {"", "???"},
        {"about:blank", "???"},
        {"localhost", "???"},
        {"mailto:someone@example", "???"},
        {".hidden", "???"},
        {"a..b", "???"},
        {"/", "???"},
        {"http://localhost/test//", "???"},
        {"\tx", "???"},
    });
}

TEST(BookmarkCaption, OnlyALeadingSpaceGivesTheEmptyCaption)
{
    expectCaptions({
        {" ", ""},
        {" localhost", ""},
        {"  ", ""},
        {"x ", "???"},
    });
}

TEST(BookmarkCaption, DotsColonsAndSchemes)
{
    expectCaptions({
        {".a.b", "A"},
        {"news:comp.lang", "News:comp"},
        {"http://host:8080/path/", "Path"},
        {"https://www.example.org/", "Example"},
        // An eight-character scheme leaves its last slash in the remainder.
        {"https://example.org/", "/example"},
        // "www." anywhere in the remainder drops its first four characters.
        {"http://example.org/www.page", "Ple"},
    });
}

TEST(BookmarkCaption, PathSegments)
{
    // Of the escapes here only %20 is decoded: %%2020 becomes "% 20", and %2b stays. Slashes and
    // backslashes both separate segments.
    expectCaptions({
        {"C:\\Users\\me\\notes", "Notes"},
        {"C:\\Docs\\report.txt", "C:\\Docs\\report"},
        {"\\\\server\\share\\", "Share"},
        {"file:///C:/a\\b/c\\d", "D"},
        {"file:///C:/My%20Docs/", "My Docs"},
        {"file:///x/%20lead", " lead"},
        {"file:///x/a%2b", "A%2b"},
        {"file:///x/%%2020", "% 20"},
        {"file:///C:/abcdefghijklmno", "Abcdefghijklmno"},
        {"file:///C:/abcdefghijklmnop", "Abcdefghijklmno..."},
    });
}

TEST(BookmarkCaption, CutsAtFifteenCharactersNotBytes)
{
    expectCaptions({
        {"http://www.abcdefghijklmno.com/", "Abcdefghijklmno"},
        {"http://www.abcdefghijklmnop.com/", "Abcdefghijklmno..."},
        {"http://www." + repeat("\xC3\xA4", 15) + ".de/", "\xC3\x84" + repeat("\xC3\xA4", 14)},
        {"http://www." + repeat("\xC3\xA4", 16) + ".de/", "\xC3\x84" + repeat("\xC3\xA4", 14) + "..."},
        {"file:///" + repeat("\xE6\xBC\xA2", 20), repeat("\xE6\xBC\xA2", 15) + "..."},
    });
}

TEST(BookmarkCaption, UnicodeHostsAreCapitalised)
{
    expectCaptions({
        {"http://m\xC3\xBCnchen.de/", "M\xC3\xBCnchen"},
        {"http://www.\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1.gr/",
         "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1"},
        {"\xC3\xA9xample.org", "\xC3\x89xample"},
        // The scheme prefix is seven characters even when they are wider than a byte.
        {"\xC3\xA9/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9host.org", "Host"},
    });
}

TEST(BookmarkCaption, RemaindersHoldNineHundredNinetyNineCharacters)
{
    // With 998 letters the second dot is the 999th character after the first and is still seen.
    // One more letter pushes it out of reach, and the caption falls back to the text before the
    // first dot, "A". The é rows show that the limit counts characters, not bytes.
    expectCaptions({
        {"a." + repeat("b", 998) + ".c", "Bbbbbbbbbbbbbbb..."},
        {"a." + repeat("b", 999) + ".c", "A"},
        {"a." + repeat("\xC3\xA9", 998) + ".c", "\xC3\x89" + repeat("\xC3\xA9", 14) + "..."},
        {"a." + repeat("\xC3\xA9", 999) + ".c", "A"},
    });
}

TEST(BookmarkCaption, DamagedTextGivesValidUtf8)
{
    // Each stray byte counts as one character: 14 letters and two stray bytes make 16, so the cut
    // keeps the letters, one replacement character and "...".
    expectCaptions({
        {"http://www.\xFF\xFE"
         "ab.com/",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "ab"},
        {"http://www.abcdefghijklmn\xE2\x82.org/", "Abcdefghijklmn\xEF\xBF\xBD..."},
        {"file:///x/\xC3", "\xEF\xBF\xBD"},
        {std::string("http://www.ex\0ample.org/", 24), std::string("Ex\0ample", 8)},
    });
}

TEST(BookmarkCaption, MegabyteAddresses)
{
    const std::size_t mb = 1u << 20;
    expectCaptions({
        {repeat("a", mb), "???"},
        {repeat(".", mb), "???"},
        {"http://www." + repeat("a", mb) + ".com/", "Www.aaaaaaaaaaa..."},
        {"file:///" + repeat("x", mb), "Xxxxxxxxxxxxxxx..."},
        {"file:///" + repeat("%20", mb / 3), repeat(" ", 15) + "..."},
        {"www." + repeat("\xC3", 20) + ".org" + repeat("\xFF", mb), repeat("\xEF\xBF\xBD", 15) + "..."},
        {repeat("/", mb), "???"},
    });
}

TEST(BookmarkCaption, ShortenCaptionCountsCharacters)
{
    EXPECT_EQ(ShortenCaption(""), "");
    EXPECT_EQ(ShortenCaption("abcdefghijklmno"), "abcdefghijklmno");
    EXPECT_EQ(ShortenCaption("abcdefghijklmnop"), "abcdefghijklmno...");
    EXPECT_EQ(ShortenCaption(repeat("\xC3\xA4", 15)), repeat("\xC3\xA4", 15));
}

// Random addresses built from the pieces the rule reacts to.
TEST(BookmarkCaption, AnyInputGivesShortValidUtf8)
{
    const std::vector<std::string> pieces = {
        ".",
        "/",
        "\\",
        ":",
        " ",
        "w",
        "W",
        "www.",
        "WWW.",
        "%20",
        "%",
        "2",
        "0",
        "a",
        "Z",
        "http://",
        "file:///",
        "\xC3\xA9",
        "\xE6\xBC\xA2",
        "\xF0\x9F\x98\x80",
        "\xFF",
        "\xC3",
        "\xE2\x82",
        std::string(1, '\0'),
        "\xC3\x9F",
        "\xC4\xB1",
    };
    // The fixed seed repeats the same sequence, so a failing address comes back on the next run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(0, 60);
    for (int n = 0; n < 20000; ++n) {
        std::string address;
        // Every 500th round joins 3000 pieces, 40 long addresses in all; the others join 0 to 60.
        const int pieceCount = n % 500 == 0 ? 3000 : count(random);
        for (int i = 0; i < pieceCount; ++i)
            address += pieces[pick(random)];
        const std::string caption = MakeBookmarkCaption(address);
        ASSERT_TRUE(utf8::isValid(caption)) << address;
        // 15 characters plus the three dots.
        ASSERT_LE(utf8::length(caption), 18u) << address;
        // The caption is empty exactly when the address starts with a space. The empty() test also
        // guards front(), which is undefined on an empty string.
        ASSERT_EQ(caption.empty(), !address.empty() && address.front() == ' ') << address;
    }
}

} // namespace
} // namespace zelvo
