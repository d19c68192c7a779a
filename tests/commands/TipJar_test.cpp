/*
 * Checks the donation address built from the configured host and payment address, the escaping it
 * relies on, and the thank-you text.
 */
#include "commands/TipJar.h"

#include "base/OutsideAddresses.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelvo {
namespace {

TEST(TipJar, DonationAddress)
{
    OutsideAddresses a;
    a.donation = "https://127.0.0.1:8443";
    a.paymentAddress = "tips.jar@maker-site.example";
    // Dots and dashes in the payment address are escaped as well as the @, in lower-case hex: %2e,
    // %2d and %40.
    EXPECT_EQ(tipJarAddress(a),
              "https://127.0.0.1:8443/cgi-bin/webscr?cmd=_xclick&business=tips%2ejar%40maker%2dsite%2eexample"
              "&amount=&no_shipping=2&no_note=1&tax=0&currency_code=USD&bn=PP%2dDonationsBF&charset=UTF%2d8");
    a.donation += "/";
    EXPECT_TRUE(tipJarAddress(a).starts_with("https://127.0.0.1:8443/cgi-bin/webscr?"));
}

TEST(TipJar, BusinessCannotAddFields)
{
    // Escaping & and # keeps the value inside its own field; a non-ASCII letter is escaped byte by
    // byte.
    EXPECT_EQ(encodeDonationBusiness("a&amount=1#x y"), "a%26amount%3d1%23x%20y");
    EXPECT_EQ(encodeDonationBusiness("\xC3\xA9"), "%c3%a9");
}

TEST(TipJar, ThankYouHasEightLines)
{
    const std::string text = tipJarThankYouText();
    // Seven carriage returns separate eight lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 7);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("free of charge"), std::string::npos);
}

} // namespace
} // namespace zelvo
