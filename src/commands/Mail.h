#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

struct OutsideAddresses;

// A message to hand to the user's mail program, which shows it for sending.
// Lines of the body are separated by a single "\r".
struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
};

enum class MailFromPane { Top, Bottom };

// "Emailed from Zelvo QV at " and the maker's product page.
std::string mailSignatureLine(const OutsideAddresses& addresses);

// The "Email Page" message: no recipient, the address as the address box
// shows it, five line breaks and the signature; the top pane's body has a
// line of 47 underscores before the signature, the bottom pane's has none.
MailMessage pageMail(std::string_view address, MailFromPane pane, const OutsideAddresses& addresses);

// The Quick Bookmarks submission message to the maker.
MailMessage submissionMail(const OutsideAddresses& addresses);

// Turns "\r" and "\r\n" line breaks into "\n".
std::string crToNewlines(std::string_view text);

// A recipient that xdg-email can only take as one address: no leading "-",
// no blanks, controls or URI delimiters that would add fields to the mailto.
bool isSafeRecipient(std::string_view recipient);

// The argument vector (never a shell line) that opens the message in the
// user's mail composer: xdg-email --utf8 --subject S --body B [recipient].
// The body's line breaks become "\n"; an empty or unsafe recipient is left out.
std::vector<std::string> xdgEmailArguments(const MailMessage& message);

} // namespace zelvo
