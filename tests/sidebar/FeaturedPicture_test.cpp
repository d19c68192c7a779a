/*
 * Checks how the image part of a JSON feed is turned into a picture with its addresses, size,
 * description and artist. The reader needs one usable web address, from the thumbnail or else from
 * the picture itself, and otherwise returns nothing. Optional members that are odd are dropped one
 * by one without losing the picture. Broken, deeply nested or oversized input must end in an empty
 * result.
 */
#include "sidebar/featured/FeaturedPicture.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// `image` is inserted as raw JSON, so it can also be null or a string. The member in front of it
// has a thumbnail of its own, which must not be taken for the picture's.
std::string withImage(const std::string& image)
{
    return R"({"tfa":{"thumbnail":{"source":"https://127.0.0.1/tfa.jpg"}},"image":)" + image + R"(,"onthisday":[]})";
}

// The texts contain double spaces, a tab and newlines to show that runs of white space become one
// space and the ends are trimmed. The html variants differ from the plain texts, so reading the
// wrong one would show.
constexpr const char* kFull = R"({"title":"File:Heron.jpg",
  "thumbnail":{"source":"https://127.0.0.1/thumb/640px-Heron.jpg","width":640,"height":427},
  "image":{"source":"https://127.0.0.1/Heron.jpg","width":4000,"height":2667},
  "file_page":"https://127.0.0.1/wiki/File:Heron.jpg",
  "artist":{"html":"<a href=\"x\">Jane</a>","text":"Jane  Doe\n"},
  "description":{"html":"<p>A heron</p>","text":"A grey heron\n\tat dawn","lang":"en"}})";

TEST(FeaturedPicture, ReadsTheFieldsOfTheImage)
{
    const auto picture = ReadFeaturedPicture(withImage(kFull));
    ASSERT_TRUE(picture);
    // The size is that of the thumbnail, 640 by 427, not the 4000 by 2667 of the original.
    EXPECT_EQ(*picture,
              (FeaturedPicture{"https://127.0.0.1/thumb/640px-Heron.jpg", 640, 427, "https://127.0.0.1/Heron.jpg",
                               "https://127.0.0.1/wiki/File:Heron.jpg", "A grey heron at dawn", "Jane Doe"}));
}

TEST(FeaturedPicture, OddMembersCountAsMissing)
{
    struct Case {
        const char* what;
        std::string image;
        FeaturedPicture expected;
    };
    // Expected values run in the order thumbnail, width, height, original, file page, description,
    // artist. A size that is not a whole number in range counts as 0, and an address that is not
    // http or https counts as absent. One starting with "//" gets https. The raw string with the j
    // delimiter needs it, since `alert(1)"` contains the sequence that would end a plain one.
    const Case cases[] = {
        {"only a thumbnail",
         R"({"thumbnail":{"source":"http://127.0.0.1/t.png"}})",
         {"http://127.0.0.1/t.png", 0, 0, "", "", "", ""}},
        {"no thumbnail: the picture itself",
         R"({"image":{"source":"//127.0.0.1/i.png","width":300,"height":200}})",
         {"https://127.0.0.1/i.png", 300, 200, "https://127.0.0.1/i.png", "", "", ""}},
        {"sizes out of range or not whole",
         R"({"thumbnail":{"source":"http://127.0.0.1/t.png","width":1e400,"height":-5}})",
         {"http://127.0.0.1/t.png", 0, 0, "", "", "", ""}},
        {"huge integers",
         R"({"thumbnail":{"source":"http://127.0.0.1/t.png","width":99999999999999999999999,"height":2.5}})",
         {"http://127.0.0.1/t.png", 0, 0, "", "", "", ""}},
        {"sizes as strings",
         R"({"thumbnail":{"source":"http://127.0.0.1/t.png","width":"640","height":true}})",
         {"http://127.0.0.1/t.png", 0, 0, "", "", "", ""}},
        {"texts of the wrong type and a page that is no web address",
         R"j({"thumbnail":{"source":"http://127.0.0.1/t.png"},"file_page":"javascript:alert(1)",
             "description":"flat","artist":{"text":["a"]}})j",
         {"http://127.0.0.1/t.png", 0, 0, "", "", "", ""}},
        {"a thumbnail that is no web address falls back to the picture",
         R"({"thumbnail":{"source":"file:///etc/passwd"},"image":{"source":"https://127.0.0.1/i.png"}})",
         {"https://127.0.0.1/i.png", 0, 0, "https://127.0.0.1/i.png", "", "", ""}},
        {"invalid UTF-8 escapes and NUL",
         R"({"thumbnail":{"source":"http://127.0.0.1/t.png"},"artist":{"text":"a\u0000b \ud800c"}})",
         {"http://127.0.0.1/t.png", 0, 0, "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = ReadFeaturedPicture(withImage(c.image));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->thumbnail, c.expected.thumbnail);
        EXPECT_EQ(picture->thumbnailWidth, c.expected.thumbnailWidth);
        EXPECT_EQ(picture->thumbnailHeight, c.expected.thumbnailHeight);
        EXPECT_EQ(picture->original, c.expected.original);
        EXPECT_EQ(picture->filePage, c.expected.filePage);
        EXPECT_EQ(picture->description, c.expected.description);
        // Only checked for valid UTF-8: the last case holds a NUL and half of a surrogate pair,
        // and the test does not settle which text they leave.
        EXPECT_TRUE(utf8::isValid(picture->artist));
    }
}

TEST(FeaturedPicture, NoPicture)
{
    // Nesting this deep would exhaust the stack of a parser that recursed without a limit.
    std::string deep(100000, '[');
    // Covers text that is not JSON, wrong types at each level, a scheme other than http, a space
    // and an invalid byte in the address, and an image that has a page but no picture.
    const std::string inputs[] = {
        "",
        "<html>busy</html>",
        "{\"image\":",
        "[1,2]",
        R"({"tfa":{}})",
        withImage("null"),
        withImage("\"https://127.0.0.1/x.png\""),
        withImage(R"({"thumbnail":{"source":42},"image":{"source":["x"]}})"),
        withImage(R"({"thumbnail":{"source":"ftp://127.0.0.1/t.png"}})"),
        withImage(R"({"thumbnail":{"source":"http://127.0.0.1/a b.png"}})"),
        withImage(R"({"file_page":"https://127.0.0.1/wiki/x"})"),
        deep,
        "{\"a\":" + deep,
        std::string("{\"image\":{\"thumbnail\":{\"source\":\"http://127.0.0.1/\xff.png\"}}}"),
    };
    // Shortened so that a failure with the deep input does not print 100,000 brackets.
    for (const std::string& in : inputs)
        EXPECT_FALSE(ReadFeaturedPicture(in)) << in.substr(0, 80);
    std::string big = withImage(R"({"thumbnail":{"source":"http://127.0.0.1/t.png"}})");
    // The padding goes in right after the opening brace, as a valid member of a feed that would
    // otherwise be accepted, so size alone can be the reason for the refusal.
    big.insert(1, "\"pad\":\"" + std::string(kMaxFeaturedFeedBytes, 'x') + "\",");
    EXPECT_FALSE(ReadFeaturedPicture(big));
}

TEST(FeaturedPicture, LongTextsAreCutAtACharacter)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "\xC3\xA9"; // é
    const auto picture = ReadFeaturedPicture(
        withImage(R"({"thumbnail":{"source":"http://127.0.0.1/t.png"},"description":{"text":")" + text + "\"}}"));
    ASSERT_TRUE(picture);
    // The limit counts characters and includes the ellipsis that marks the cut.
    EXPECT_EQ(utf8::length(picture->description), kMaxFeaturedTextLength);
    // Each é takes two bytes, so a cut by bytes could leave half of one in front of the ellipsis.
    EXPECT_TRUE(picture->description.ends_with("\xC3\xA9\xE2\x80\xA6"));
}

} // namespace
} // namespace zelvo
