/*
 * Builds the donation page's address and the thank-you text as plain strings; opening the page and
 * showing the box are left to the caller.
 */
#include "commands/TipJar.h"

#include "base/OutsideAddresses.h"
#include "base/Text.h"

namespace zelvo {

// Encoding keeps an "&" or "=" in the payment address inside its own query field.
std::string encodeDonationBusiness(std::string_view paymentAddress)
{
    return text::percentEncode(paymentAddress, "", text::HexCase::Lower);
}

std::string tipJarAddress(const OutsideAddresses& addresses)
{
    std::string_view base = addresses.donation;
    // Drops every trailing slash, since the path added below begins with one.
    while (base.ends_with('/'))
        base.remove_suffix(1);
    // The fixed fields are already percent-encoded; passing them through the encoder again would
    // turn "%2d" into "%252d".
    return std::string(base)
        + "/cgi-bin/webscr?cmd=_xclick&business=" + encodeDonationBusiness(addresses.paymentAddress)
        + "&amount=&no_shipping=2&no_note=1&tax=0&currency_code=USD&bn=PP%2dDonationsBF&charset=UTF%2d8";
}

std::string tipJarThankYouText()
{
    return "Your pane has been sent to our donation page, where you can give any amount you like.\r"
           "Thank you for helping Zelvo stay free of charge, free of ads and free of spyware.\r"
           "Your gift pays for our web hosting and for the time we spend making Zelvo better.\r"
           "Every tip, large or small, keeps the project going.\r"
           "Zelvo stays free for everyone, whether you give or not.\r"
           "If you can't give today, telling a friend about Zelvo helps just as much.\r"
           "Happy browsing!\r"
           "The Zelvo team";
}

} // namespace zelvo
