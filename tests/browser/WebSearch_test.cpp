/*
 * Checks that a search text is percent-encoded as a single query value and appended to the host's
 * search path.
 */
#include "browser/WebSearch.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(WebSearch, TheWholeTextIsOneQueryValue)
{
    struct Case {
        const char* text;
        const char* query;
    };
    // Bytes outside letters, digits and -._~ become %XX, so an & or = in the text cannot start
    // another parameter. The lone byte FF is not valid UTF-8 and comes out as EF BF BD, the
    // encoding of U+FFFD.
    const Case cases[] = {
        {"", ""},
        {"zelvo", "zelvo"},
        {"a b&c", "a%20b%26c"},
        {"AT&T", "AT%26T"},
        {"C++", "C%2B%2B"},
        {"#1 hit", "%231%20hit"},
        {"50% off?", "50%25%20off%3F"},
        {"q=x&hl=de", "q%3Dx%26hl%3Dde"},
        {"keep-._~", "keep-._~"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"bad\xFF", "bad%EF%BF%BD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webSearchAddress("http://127.0.0.1:8080", c.text),
                  std::string("http://127.0.0.1:8080/search?hl=en&q=") + c.query)
            << c.text;
}

TEST(WebSearch, HostWithTrailingSlash)
{
    // The slash that ends the host is not doubled.
    EXPECT_EQ(webSearchAddress("http://127.0.0.1/", "x"), "http://127.0.0.1/search?hl=en&q=x");
}

} // namespace
} // namespace zelvo
