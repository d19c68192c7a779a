/*
 * Tests how long text is prepared for display: withShownBreaks adds LFs to overlong lines,
 * wholeLinesWithin takes a leading piece that ends with a line, and withoutItsMiddle shortens text
 * around an ellipsis. The first two measure in bytes and the last in characters, which is why its
 * test uses multi-byte text.
 */
#include "base/ShownLines.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

// Line ends stay as they were; only lines too long to lay out quickly get an
// LF, between two characters.
TEST(ShownLines, OnlyLongLinesGetBreaksAndEveryLineEndStays)
{
    // Two full chunks and 10 bytes more need exactly two breaks.
    const std::string token(2 * kLongestShownWordBytes + 10, 'Q');
    const std::string brokenToken = token.substr(0, kLongestShownWordBytes) + "\n"
        + token.substr(kLongestShownWordBytes, kLongestShownWordBytes) + "\n"
        + token.substr(2 * kLongestShownWordBytes);
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"a\r\nb\rc\nd\r\n", "a\r\nb\rc\nd\r\n"},
        {"x\r\n" + token + "\r\ny", "x\r\n" + brokenToken + "\r\ny"},
        {token + "\r", brokenToken + "\r"},
        {"\n" + token, "\n" + brokenToken},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(withShownBreaks(c.text) == c.shown) << c.text.substr(0, 20);
}

// Pieces end at a line's end, with CR LF kept together.
TEST(ShownLines, PiecesOfWholeLines)
{
    // A first line longer than the limit comes back whole: "abcdef" and its LF are seven bytes
    // despite a limit of 3. Likewise "ab" with CR LF gives four bytes rather than a split line
    // end.
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string piece;
    } cases[] = {
        {"abc", 10, "abc"},     {"ab\ncd\nef", 6, "ab\ncd\n"}, {"ab\r\ncd", 3, "ab\r\n"},
        {"a\rbcdef", 4, "a\r"}, {"abcdef\ngh", 3, "abcdef\n"}, {"abcdef", 3, "abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeLinesWithin(c.text, c.maxBytes), c.piece) << c.text;
}

TEST(ShownLines, ALongTextLosesItsMiddleAndKeepsWholeCharacters)
{
    std::string address = "data:text/plain,";
    for (int i = 0; i < 20'000; ++i)
        address += "caf\xC3\xA9\xE2\x82\xAC";
    address += "!end";
    const std::string shown = withoutItsMiddle(address, 40);
    EXPECT_TRUE(utf8::isValid(shown));
    // 20 characters from the front, one ellipsis and 20 from the end make 41, one more than the
    // limit passed in.
    EXPECT_EQ(utf8::length(shown), 41u);
    EXPECT_EQ(utf8::left(shown, 20), utf8::left(address, 20));
    EXPECT_EQ(utf8::mid(shown, 20), "\u2026" + std::string(utf8::mid(address, utf8::length(address) - 20)));
    EXPECT_TRUE(shown.ends_with("!end"));
    EXPECT_EQ(withoutItsMiddle("short.zip", 40), "short.zip");
    EXPECT_EQ(withoutItsMiddle(std::string(40, 'x'), 40), std::string(40, 'x'));
}

} // namespace
} // namespace zelvo
