/*
 * Composes the commands' two mails and turns a message into the argument list for xdg-email. Both
 * composers end the body with the same signature block and keep "\r" as the line break. Only
 * xdgEmailArguments converts the breaks, sanitizes the text and checks the recipient, so a
 * MailMessage on its own has passed none of these steps.
 */
#include "commands/Mail.h"

#include "base/OutsideAddresses.h"
#include "base/Utf8.h"
#include "commands/CommandTexts.h"

namespace zelvo {

namespace {

// The parentheses matter: braces would make a two-character string, of character code 47 and an
// underscore.
const std::string kUnderscoreLine(47, '_');

std::string signatureBlock(const OutsideAddresses& addresses)
{
    return mailSignatureLine(addresses) + "\r" + std::string(texts::kSlogan);
}

} // namespace

std::string mailSignatureLine(const OutsideAddresses& addresses)
{
    return std::string(texts::kSignaturePrefix) + addresses.productPage;
}

MailMessage pageMail(std::string_view address, MailFromPane pane, const OutsideAddresses& addresses)
{
    std::string body(address);
    body += "\r\r\r\r\r";
    if (pane == MailFromPane::Top)
        body += kUnderscoreLine + "\r";
    body += signatureBlock(addresses);
    return {std::string(), std::string(texts::kPageMailSubject), body};
}

MailMessage submissionMail(const OutsideAddresses& addresses)
{
    std::string body =
        "Included is a link to a non-obscene and virus/spyware free site. Also included is the graphic I wish "
        "to use for the button.\r"
        "Thank you.\r"
        "Sincerely,\r"
        "\r"
        "\r";
    body += kUnderscoreLine + "\r" + signatureBlock(addresses);
    return {addresses.submissionAddress, std::string(texts::kSubmissionSubject), body};
}

std::string crToNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // Skips the second half of a pair, so "a\r\nb" becomes "a\nb", while "a\r\rb" keeps both
        // breaks.
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

bool isSafeRecipient(std::string_view recipient)
{
    // A leading "-" would let xdg-email take the recipient for an option.
    if (recipient.empty() || recipient.front() == '-' || !utf8::isValid(recipient))
        return false;
    for (const char c : recipient) {
        // Plain char may be signed; the bytes of non-ASCII letters would then be negative and be
        // refused as blanks.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || std::string_view("?&,;:%#<>\"'\\()[]").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::vector<std::string> xdgEmailArguments(const MailMessage& message)
{
    std::vector<std::string> argv = {
        "xdg-email", "--utf8",
        "--subject", utf8::sanitize(message.subject),
        "--body",    crToNewlines(utf8::sanitize(message.body)),
    };
    // The empty recipient of pageMail fails this test too, so no empty argument is passed.
    if (isSafeRecipient(message.to))
        argv.push_back(message.to);
    return argv;
}

} // namespace zelvo
