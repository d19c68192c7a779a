/*
 * Tests trimming by a set of characters and percent-encoding byte by byte, where é becomes %C3%A9.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

namespace zelvo::text {
namespace {

TEST(Text, TrimTakesOnlyTheGivenCharactersFromEachEnd)
{
    EXPECT_EQ(trim(" \tword  word\t "), "word  word");
    // Without a second argument blanks and tabs go but line ends survive; kWhitespace removes
    // those too.
    EXPECT_EQ(trim("\r\nline\r\n"), "\r\nline\r\n");
    EXPECT_EQ(trim("\r\nline\f", kWhitespace), "line");
    EXPECT_EQ(trim(" \t "), "");
    EXPECT_EQ(trimFront("..name. ", " ."), "name. ");
    EXPECT_EQ(trimBack(" é ", " "), " é");
}

TEST(Text, PercentEncodeKeepsLettersDigitsAndTheGivenPunctuation)
{
    EXPECT_EQ(percentEncode("a b-c.~é", "-._~", HexCase::Upper), "a%20b-c.~%C3%A9");
    EXPECT_EQ(percentEncode("me@example.com", "", HexCase::Lower), "me%40example%2ecom");
    EXPECT_EQ(percentEncode(std::string_view("\0z", 2), "", HexCase::Upper), "%00z");
}

} // namespace
} // namespace zelvo::text
