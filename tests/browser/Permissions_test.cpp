/*
 * Checks how a site's request is decided from stored answers and how the prompts shown to the user
 * are worded. decidePermission looks up the origin and kind and returns allow, deny or ask, while
 * permissionQuestion and loginMessage build the text. Host and realm reach the login text from
 * outside, so it has to stay short and well formed whatever they contain.
 */
#include "browser/Permissions.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// An answer holds for the exact origin, so another scheme or port asks again, and so does another
// kind on the same site. An empty or "null" origin names no site an answer could be stored for,
// and it is denied without asking, as is an unknown kind.
TEST(Permissions, AsksOnceThenKeepsTheAnswerForTheSiteAndKind)
{
    const PermissionAnswers answers{
        {{"https://a.example", PermissionKind::Geolocation}, true},
        {{"https://a.example", PermissionKind::Notifications}, false},
    };
    using K = PermissionKind;
    using D = PermissionDecision;
    struct Case {
        const char* origin;
        PermissionKind kind;
        PermissionDecision expected;
    } const cases[] = {
        {"https://a.example", K::Geolocation, D::Allow},
        {"https://a.example", K::Notifications, D::Deny},
        {"https://a.example", K::Camera, D::Ask},
        {"http://a.example", K::Geolocation, D::Ask},
        {"https://a.example:8443", K::Geolocation, D::Ask},
        {"https://b.example", K::PointerLock, D::Ask},
        {"https://a.example", K::Unknown, D::Deny},
        {"", K::Geolocation, D::Deny},
        {"null", K::Notifications, D::Deny},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decidePermission(c.origin, c.kind, answers), c.expected)
            << c.origin << " kind " << static_cast<int>(c.kind);
}

TEST(Permissions, QuestionNamesTheSite)
{
    EXPECT_EQ(permissionQuestion("http://127.0.0.1:8080", PermissionKind::Geolocation),
              "The site http://127.0.0.1:8080 wants to know your location.");
    EXPECT_EQ(permissionQuestion("https://a.example", PermissionKind::CameraAndMicrophone),
              "The site https://a.example wants to use your camera and microphone.");
}

// What the site says is its own: one line, and never so long that the
// prompt's fields leave the screen.
TEST(Permissions, LoginMessageShowsTheSitesWordsOnOneShortLine)
{
    // One repeat is five characters in six bytes, so a limit counted in bytes would cut at a
    // different place than one counted in characters.
    std::string longRealm;
    for (int i = 0; i < 4'000; ++i)
        longRealm += "Caf\xC3\xA9 ";
    const std::string cut(utf8::left(longRealm, kLongestShownRealmChars));
    // Port 8080 is shown, while 80 for the proxy and 443 for the sites are left out. Control
    // characters in the realm become one space each, so the closing CR, LF and tab give three
    // spaces and cannot start a new line. An invalid byte becomes U+FFFD. An empty realm drops the
    // "It says" line, and a retry adds its own.
    const struct {
        const char* what;
        std::string host;
        unsigned port;
        std::string realm;
        bool forProxy;
        bool retry;
        std::string expected;
    } cases[] = {
        {"a site", "127.0.0.1", 8080, "Members", false, false,
         "The site 127.0.0.1:8080 asks for a user name and password.\nIt says: \u201CMembers\u201D"},
        {"a proxy on its usual port, no words, asking again", "proxy.example", 80, "", true, true,
         "The proxy proxy.example asks for a user name and password.\n"
         "The last user name or password was not accepted."},
        {"words that fake the prompt's lines", "a.example", 443,
         "x\u201D\nThe last user name or password was not accepted.\r\n\t", false, false,
         "The site a.example asks for a user name and password.\n"
         "It says: \u201Cx\u201D The last user name or password was not accepted.   \u201D"},
        {"words too long for a line", "a.example", 443, longRealm, false, false,
         "The site a.example asks for a user name and password.\nIt says: \u201C" + cut + "\u2026\u201D"},
        {"bytes that are not UTF-8", "a.ex\xFFmple", 443, "R\xC3", false, false,
         "The site a.ex\uFFFDmple asks for a user name and password.\nIt says: \u201CR\uFFFD\u201D"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loginMessage(c.host, c.port, c.realm, c.forProxy, c.retry), c.expected) << c.what;
}

} // namespace
} // namespace zelvo
