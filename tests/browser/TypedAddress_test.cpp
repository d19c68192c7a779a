/*
 * Runs a table of typed texts through NormalizeTypedAddress and compares each result with the
 * expected address. An empty result stands for blank input and for javascript: addresses alike, so
 * a caller cannot tell the two apart from the return value.
 */
#include "browser/TypedAddress.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

struct Case {
    const char* typed;
    const char* expected;
};

TEST(TypedAddress, NormalizesWhatUsersType)
{
    const Case cases[] = {
        {"", ""},
        {"   \t ", ""},
        {"http://example.org/a?b=c#d", "http://example.org/a?b=c#d"},
        {"HTTPS://Example.org/", "HTTPS://Example.org/"},
        {"  http://example.org  ", "http://example.org"},
        {"example.org", "http://example.org"},
        {"www.example.org/path/page.htm", "http://www.example.org/path/page.htm"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"about:blank", "about:blank"},
        {"About:Blank", "About:Blank"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"file:///tmp/a.htm", "file:///tmp/a.htm"},
        {"zelvo-site://velmarch/start.htm", "zelvo-site://velmarch/start.htm"},
        {"/tmp/page.htm", "file:///tmp/page.htm"},
        {"/tmp/my page#1?.htm", "file:///tmp/my%20page%231%3F.htm"},
        {"/tmp/100%.htm", "file:///tmp/100%25.htm"},
        {"/tmp/caf\xC3\xA9.htm", "file:///tmp/caf%C3%A9.htm"},
        {"javascript:alert(1)", ""},
        {" JavaScript:alert(1)", ""},
        {"two words", "http://two%20words"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeTypedAddress(c.typed), c.expected) << "typed: '" << c.typed << "'";
}

} // namespace
} // namespace zelvo
