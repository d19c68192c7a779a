/*
 * Checks both directions of the bundled site's addressing: making an address from a page name, and
 * turning an address back into a resource path. A refused address comes back as an empty optional.
 */
#include "browser/BundledSite.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(BundledSite, AddressesOfPages)
{
    EXPECT_EQ(SiteAddress("ZelvoStatus.htm"), "zelvo-site://velmarch/ZelvoStatus.htm");
    // A leading slash is absorbed, so the host is followed by one slash, not two.
    EXPECT_EQ(SiteAddress("/start.htm"), "zelvo-site://velmarch/start.htm");
    EXPECT_TRUE(IsSiteAddress("ZELVO-SITE://velmarch/"));
    EXPECT_FALSE(IsSiteAddress("http://velmarch/"));
    EXPECT_FALSE(IsSiteAddress("zelvo-sites://velmarch/"));
}

TEST(BundledSite, MapsAddressesToResourcesAndRefusesEscapes)
{
    struct Case {
        const char* uri;
        const char* resource; // nullptr: refused
    };
    // The host's case is ignored, a query or fragment is dropped, and an empty path means
    // index.htm. A ".." is refused in its percent-encoded form too, and even where it would stay
    // within the site, as in a/../start.htm.
    const Case cases[] = {
        {"zelvo-site://velmarch/ZelvoStatus.htm", "/org/zelvo/Zelvo/site/ZelvoStatus.htm"},
        {"zelvo-site://VELMARCH/start.htm?x=1#top", "/org/zelvo/Zelvo/site/start.htm"},
        {"zelvo-site:///start.htm", "/org/zelvo/Zelvo/site/start.htm"},
        {"zelvo-site://velmarch/", "/org/zelvo/Zelvo/site/index.htm"},
        {"zelvo-site://velmarch", "/org/zelvo/Zelvo/site/index.htm"},
        {"zelvo-site://velmarch/ZelvoHelp/ZelvoHelp4Pro.htm", "/org/zelvo/Zelvo/site/ZelvoHelp/ZelvoHelp4Pro.htm"},
        {"zelvo-site://velmarch/my%20page.htm", "/org/zelvo/Zelvo/site/my page.htm"},
        {"zelvo-site://elsewhere/start.htm", nullptr},
        {"zelvo-site://velmarch/../icons/zelvo.svg", nullptr},
        {"zelvo-site://velmarch/%2e%2e/icons/zelvo.svg", nullptr},
        {"zelvo-site://velmarch/a/../start.htm", nullptr},
        {"zelvo-site://velmarch/a\\..\\b", nullptr},
        {"zelvo-site://velmarch/a%00b", nullptr},
        {"zelvo-site://velmarch//etc/passwd", nullptr},
        {"zelvo-site://velmarch/%zz", nullptr},
        {"zelvo-site:start.htm", nullptr},
        {"http://velmarch/start.htm", nullptr},
    };
    for (const auto& c : cases) {
        const auto got = SiteResourcePath(c.uri);
        // The streamed *got is evaluated on failure alone, which is when got holds a value.
        if (c.resource)
            EXPECT_EQ(got, std::optional<std::string>(c.resource)) << c.uri;
        else
            EXPECT_FALSE(got.has_value()) << c.uri << " gave " << *got;
    }
}

} // namespace
} // namespace zelvo
