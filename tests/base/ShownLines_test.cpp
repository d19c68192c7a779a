#include "base/ShownLines.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

// Line ends stay as they were; only lines too long to lay out quickly get an
// LF, between two characters.
TEST(ShownLines, OnlyLongLinesGetBreaksAndEveryLineEndStays)
{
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

} // namespace
} // namespace zelvo
