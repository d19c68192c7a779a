#include "browser/BrowsingPages.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(BrowsingPages, TlsTextNamesEveryProblem)
{
    EXPECT_EQ(tlsErrorText(kTlsUnknownIssuer), "The certificate is not signed by an authority this computer trusts.");
    // The flags are OR-ed and carry no order, so tlsErrorText's own order puts the host sentence
    // before the expiry one.
    EXPECT_EQ(tlsErrorText(kTlsExpired | kTlsWrongHost),
              "The certificate belongs to a different site. The certificate has expired.");
    EXPECT_EQ(tlsErrorText(0), "The certificate could not be checked.");
    // An unknown bit gives the same general sentence as zero, so the page still has a reason to
    // show.
    EXPECT_EQ(tlsErrorText(1u << 20), "The certificate could not be checked.");
}

TEST(BrowsingPages, PagesEscapeWhatComesFromOutside)
{
    const std::string tls = TlsErrorPage("<b>host</b>", "https://x/\"><script>", kTlsUnknownIssuer);
    EXPECT_EQ(tls.find("<script>"), std::string::npos);
    EXPECT_EQ(tls.find("<b>host"), std::string::npos);
    EXPECT_NE(tls.find("&lt;b&gt;host"), std::string::npos);
    EXPECT_NE(tls.find("not signed by an authority"), std::string::npos);
    EXPECT_NE(tls.find(std::string("<title>") + std::string(kTlsErrorTitle)), std::string::npos);

    const std::string crash = CrashPage("http://x/<i>", PageEnd::kStopped);
    EXPECT_EQ(crash.find("<i>"), std::string::npos);
    EXPECT_NE(crash.find("Refresh"), std::string::npos);
}

} // namespace
} // namespace zelvo
