/*
 * Checks that HTML is parsed into a title and the root element's markup, both in UTF-8 whatever
 * the input's charset, and that Content-Type values are split into their parts. Broken markup
 * still gives a page, while empty input gives none, so a result has to be tested before it is
 * read. The last test parses a generated error page the same way.
 */
#include "browser/HtmlPage.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(HtmlPage, KeepsTitleAndMarkupOfTheRootElement)
{
    const auto page = ParseHtmlPage("<html><head><title> Zelvo \n status </title></head>"
                                    "<body><P>124</P><p>Release 124</p></body></html>");
    ASSERT_TRUE(page);
    // Outer blanks are trimmed and an inner run, here blank, newline, blank, shrinks to one blank.
    EXPECT_EQ(page->title, "Zelvo status");
    EXPECT_TRUE(page->outerHtml.starts_with("<html>")) << page->outerHtml;
    EXPECT_TRUE(page->outerHtml.ends_with("</html>")) << page->outerHtml;
    // The update check looks for "<P>" and the release number after it.
    EXPECT_NE(utf8::findNoCase(page->outerHtml, "<P>124"), std::string::npos) << page->outerHtml;
}

TEST(HtmlPage, RecoversFromBrokenOrPartialMarkup)
{
    const auto fragment = ParseHtmlPage("<P>124");
    ASSERT_TRUE(fragment);
    EXPECT_EQ(fragment->title, "");
    EXPECT_NE(utf8::findNoCase(fragment->outerHtml, "<p>124"), std::string::npos) << fragment->outerHtml;

    const auto broken = ParseHtmlPage("<html><title>a<b>c</title><body><div><p>x</div><td>y");
    ASSERT_TRUE(broken);
    // What matters is that the text survives; where the stray cell ends up is left to the parser's
    // recovery.
    EXPECT_NE(broken->outerHtml.find("y"), std::string::npos);

    EXPECT_FALSE(ParseHtmlPage(""));
}

TEST(HtmlPage, DecodesByCharsetAndKeepsUtf8)
{
    // 0xE9 is one byte for the accented e in ISO-8859-1 and must come back as the two bytes C3 A9.
    const auto latin = ParseHtmlPage("<title>caf\xE9</title><p>\xE9t\xE9</p>", "ISO-8859-1");
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->title, "caf\xC3\xA9");
    EXPECT_NE(latin->outerHtml.find("\xC3\xA9t\xC3\xA9"), std::string::npos) << latin->outerHtml;

    const auto meta = ParseHtmlPage("<html><head><meta charset=\"utf-8\"><title>\xE2\x82\xAC</title></head></html>");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->title, "\xE2\x82\xAC");

    // An unknown charset name does not make parsing fail.
    const auto unknown = ParseHtmlPage("<title>ok</title>", "no-such-charset");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->title, "ok");
    EXPECT_TRUE(utf8::isValid(ParseHtmlPage("<p>\xFF\xFE bad</p>")->outerHtml));
}

TEST(HtmlPage, ContentTypeParts)
{
    EXPECT_EQ(MediaTypeOf("Text/HTML; charset=UTF-8"), "text/html");
    EXPECT_EQ(CharsetOf("text/html; charset=UTF-8"), "UTF-8");
    // The parameter's name is matched without regard to case, and quotes around the value are
    // removed.
    EXPECT_EQ(CharsetOf("text/html;foo=bar; Charset=\"koi8-r\""), "koi8-r");
    EXPECT_EQ(CharsetOf("text/html"), "");
    EXPECT_TRUE(IsReadableMediaType("text/html"));
    EXPECT_TRUE(IsReadableMediaType("application/rss+xml"));
    // A missing type counts as readable, unlike a type that names binary data.
    EXPECT_TRUE(IsReadableMediaType(""));
    EXPECT_FALSE(IsReadableMediaType("application/zip"));
    EXPECT_FALSE(IsReadableMediaType("application/octet-stream"));
    EXPECT_FALSE(IsReadableMediaType("image/png"));
}

} // namespace
} // namespace zelvo

#include "browser/ErrorPage.h"

namespace zelvo {
namespace {

TEST(ErrorPage, EscapesTheAddressAndTheReason)
{
    const std::string page = LoadErrorPage("http://x/<script>alert('1')</script>", "Bad \"thing\" & more");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("http://x/&lt;script&gt;alert(&#39;1&#39;)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Bad &quot;thing&quot; &amp; more"), std::string::npos);
    // Parsing the page back shows that the escaped text has not broken the markup around the
    // title.
    const auto parsed = ParseHtmlPage(page);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->title, kLoadErrorTitle);
}

} // namespace
} // namespace zelvo
