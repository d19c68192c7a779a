/*
 * Holds the fast markup cleaner against expected texts and against a slow reference that works
 * step by step. The fixed cases run through both, so a mistake in the reference shows up too.
 * Random and damaged inputs have no expected text of their own; there, agreement between the two
 * is the test.
 */
#include "sidebar/StripHTML.h"

#include "StripHTMLReference.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace zelvo {
namespace {

struct Case {
    std::string in;
    std::string out;
};

// The results depend on the order of the replacement rows. In "x&#151;y" the "#151;" is removed
// first, which leaves "x&y", and the last row then turns the "&" into "+".
const Case kCases[] = {
    {"<p>Hello <b>world</b></p>", "Hello world"},
    {"a < b", "a b"},
    {"text ends in <", "text ends in "},
    {"<<b>x>", "x>"},
    {"AT&amp;T", "AT+T"},
    {"x&#151;y", "x+y"},
    {"&QUOT;", "\""},
    {"&lt;b&gt;", "+lt;b+gt;"},
    {"", ""},
    {"plain", "plain"},
    // Four blanks become two: the pairs are halved once, not repeatedly.
    {"a    b", "a  b"},
    {"a   b", "a  b"},
    {"a\n\nb", "a b"},
    {"a \n b", "a  b"},
    {"line\r\nnext", "line\r next"},
    {"&#039;&#8220;&#8221;&#36;&#8217;&#38;", "'\"\"$'+"},
    {"&Amp;&aMp;", "++"},
    // "#151;" goes first, so the text around it can form a later entity.
    {"&#3#151;6;", "$"},
    {"&#3#151;8;", "+"},
    {"&#0#151;39;", "+#039;"},
    {"##151;151;", "#151;"},
    {"a #151; b", "a b"},
    // Replacements are never looked at again.
    {"&amp;amp;", "+amp;"},
    {"&&quot;", "+\""},
    // A "<" without a ">" after it takes a whole character along.
    {"x<\xC3\xA9y", "xy"},
    {"x<\xF0\x9F\x98\x80y", "xy"},
    {"<<<", ""},
    {"<<x", "x"},
    {"<a>b<c", "b"},
    {"<a href=\"x\">T&eacute;l&eacute;</a>", "T+eacute;l+eacute;"},
    {"caf\xC3\xA9 <i>cr\xC3\xA8me</i>", "caf\xC3\xA9 cr\xC3\xA8me"},
};

TEST(StripHTML, Cases)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(StripHTML(c.in), c.out) << "input: " << c.in;
        EXPECT_EQ(test::stripHtmlReference(c.in), c.out) << "reference, input: " << c.in;
    }
}

// The one-scan version against the word-for-word one on many short strings
// built from the pieces that matter.
TEST(StripHTML, SameAsStepByStepRemovalOnRandomText)
{
    // Fragments such as "#15" and "51;" stand beside whole entities, so that joining them can form
    // an entity across a border: "#", "1" and "51;" give "#151;".
    static const std::string kPieces[] = {
        "<",
        ">",
        "a",
        " ",
        "&",
        ";",
        "#",
        "\n",
        "\r",
        "1",
        "5",
        "3",
        "8",
        "0",
        "quot",
        "amp",
        "AMP",
        "&quot;",
        "&#039;",
        "&#8220;",
        "&#8221;",
        "#151;",
        "&#36;",
        "&#8217;",
        "&#38;",
        "&amp;",
        "&#",
        "#15",
        "51;",
        "\xC3\xA9",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        "  ",
    };
    // The fixed seed makes a failing input come back on the next run with the same standard
    // library.
    std::mt19937 rng(20240611);
    // Zero pieces are allowed, so the empty text is among the inputs.
    std::uniform_int_distribution<std::size_t> pieceCount(0, 14);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    for (int i = 0; i < 200000; ++i) {
        std::string in;
        for (std::size_t n = pieceCount(rng); n > 0; --n)
            in += kPieces[piece(rng)];
        const std::string out = StripHTML(in);
        ASSERT_EQ(out, test::stripHtmlReference(in)) << "input: " << in;
        // Each piece is made of whole characters, so the input is valid UTF-8. A "<" that took
        // only the first byte of the next character along would leave an invalid rest.
        ASSERT_TRUE(utf8::isValid(out)) << "input: " << in;
    }
}

TEST(StripHTML, SameAsStepByStepRemovalOnDamagedUtf8)
{
    const std::string inputs[] = {"<\xC3", "<\xC3<", "a<\x80>b", "<\xE2\x82", "x<\xFF y", "&\xC3\xA9<"};
    // Validity is not asked for here, since the inputs are already broken; only the same bytes
    // must come out.
    for (const std::string& in : inputs)
        EXPECT_EQ(StripHTML(in), test::stripHtmlReference(in)) << "input: " << in;
}

TEST(StripHTML, LeavesItsArgumentAlone)
{
    const std::string html = "<b>x</b>&amp;";
    // std::string copies its characters, so a change made in place to html would show against this
    // copy.
    const std::string copy = html;
    StripHTML(html);
    EXPECT_EQ(html, copy);
}

} // namespace
} // namespace zelvo
