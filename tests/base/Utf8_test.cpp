/*
 * Tests UTF-8 helpers that count and cut by code point, repair damaged bytes, convert legacy text
 * and compare without regard to ASCII case.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace zelvo::utf8 {
namespace {

TEST(Utf8, CountsCodePointsNotBytes)
{
    EXPECT_EQ(length("h\xC3\xA9llo"), 5u);
    EXPECT_EQ(length("\xF0\x9F\x98\x80x"), 2u);
    EXPECT_EQ(left("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    // The literals are split because a hex escape takes in as many hex digits as follow, and c is
    // one.
    EXPECT_EQ(mid("ab\xC3\xA9"
                  "cd",
                  2, 2),
              "\xC3\xA9"
              "c");
}

TEST(Utf8, StrayBytesCountAsOneCharacterAndNeverSplitASequence)
{
    // Five characters: a, the stray FF, é, and the two bytes of a cut-off sequence, each counted
    // by itself.
    const std::string damaged = "a\xFF\xC3\xA9\xE2\x82";
    EXPECT_FALSE(isValid(damaged));
    EXPECT_EQ(length(damaged), 5u);
    EXPECT_TRUE(isValid(sanitize(damaged)));
    EXPECT_EQ(sanitize("ok"), "ok");
}

TEST(Utf8, LegacyBytesAreReadAsWindows1252)
{
    EXPECT_EQ(fromLegacyBytes("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(fromLegacyBytes("\x80 \x93quoted\x94"), "\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D");
    // Text that is already valid UTF-8 passes unchanged, so it is not converted twice.
    EXPECT_EQ(fromLegacyBytes("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(Utf8, CapitalizesTheFirstCharacterOnly)
{
    EXPECT_EQ(capitalizeFirst("example"), "Example");
    EXPECT_EQ(capitalizeFirst("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    EXPECT_EQ(capitalizeFirst(""), "");
    EXPECT_EQ(capitalizeFirst("1abc"), "1abc");
}

TEST(Utf8, FindsIgnoringAsciiCase)
{
    EXPECT_EQ(findNoCase("see <P>124", "<p>"), 4u);
    EXPECT_EQ(findNoCase("abc", "x"), std::string_view::npos);
    EXPECT_TRUE(equalsNoCase("ClearBooks", "Clearbooks"));
}

} // namespace
} // namespace zelvo::utf8
