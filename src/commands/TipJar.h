#pragma once

#include <string>
#include <string_view>

namespace zelvo {

struct OutsideAddresses;

// The payment address as the donation query wants it: letters and digits
// kept, every other byte as lower-case %xx ("@" is "%40", "." is "%2e").
std::string encodeDonationBusiness(std::string_view paymentAddress);

// The donation page with its fixed fields; the donor chooses the amount.
std::string tipJarAddress(const OutsideAddresses& addresses);

// The thank-you box: eight lines joined by "\r".
std::string tipJarThankYouText();

} // namespace zelvo
