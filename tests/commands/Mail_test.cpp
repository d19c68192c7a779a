/*
 * Checks the mails the program composes and the xdg-email argument list made from them. Bodies are
 * built with carriage returns as line breaks, which turn into newlines only when the arguments are
 * made. The recipient comes last in the list and is left out when it is empty or not a plain
 * address, so the list has seven elements with one and six without.
 */
#include "commands/Mail.h"

#include "base/OutsideAddresses.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

OutsideAddresses addresses()
{
    OutsideAddresses a;
    a.productPage = "www.maker.example";
    a.submissionAddress = "links@maker.example";
    return a;
}

const std::string kLine(47, '_');
const std::string kSignature =
    "Emailed from Zelvo QV at www.maker.example\rThe world's fastest browser, and it's free!";

TEST(Mail, PageMailBodies)
{
    struct Case {
        const char* address;
        MailFromPane pane;
        std::string body;
    };
    // The top pane puts a line of 47 underscores above the signature and the bottom pane does not.
    // An empty address still leaves the five line breaks at the start.
    const Case cases[] = {
        {"http://a.example/x", MailFromPane::Top, "http://a.example/x\r\r\r\r\r" + kLine + "\r" + kSignature},
        {"http://a.example/x", MailFromPane::Bottom, "http://a.example/x\r\r\r\r\r" + kSignature},
        {"", MailFromPane::Top, "\r\r\r\r\r" + kLine + "\r" + kSignature},
    };
    for (const Case& c : cases) {
        const MailMessage mail = pageMail(c.address, c.pane, addresses());
        EXPECT_EQ(mail.to, "");
        EXPECT_EQ(mail.subject, "You've gotta check this out.");
        EXPECT_EQ(mail.body, c.body);
    }
}

TEST(Mail, SubmissionMail)
{
    const MailMessage mail = submissionMail(addresses());
    EXPECT_EQ(mail.to, "links@maker.example");
    EXPECT_EQ(mail.subject, "Dear sir, I want to place my link in Zelvo.");
    EXPECT_EQ(mail.body,
              "Included is a link to a non-obscene and virus/spyware free site. Also included is the graphic I "
              "wish to use for the button.\rThank you.\rSincerely,\r\r\r"
                  + kLine + "\r" + kSignature);
}

TEST(Mail, LineBreaksForTheComposer)
{
    // A lone CR and a CR LF pair each become one newline and existing newlines stay, so the LF CR
    // CR before d gives three.
    EXPECT_EQ(crToNewlines("a\rb\r\nc\n\r\rd\r"), "a\nb\nc\n\n\nd\n");
    EXPECT_EQ(crToNewlines(""), "");
}

TEST(Mail, ArgumentsAreExactlyTheValues)
{
    const MailMessage mail = submissionMail(addresses());
    const std::vector<std::string> expected = {
        "xdg-email", "--utf8", "--subject", mail.subject, "--body", crToNewlines(mail.body), "links@maker.example"};
    EXPECT_EQ(xdgEmailArguments(mail), expected);

    // Whatever the address box held stays inside the one body argument.
    const std::string hostile = "'; rm -rf ~ #\r--attach /etc/passwd $(id) `id`";
    const MailMessage page = pageMail(hostile, MailFromPane::Bottom, addresses());
    const std::vector<std::string> argv = xdgEmailArguments(page);
    ASSERT_EQ(argv.size(), 6u);
    EXPECT_EQ(argv[3], "You've gotta check this out.");
    EXPECT_EQ(argv[5], crToNewlines(page.body));
}

TEST(Mail, UnsafeRecipientsAreLeftOut)
{
    // A leading dash would read as an option, ? and & could add mail fields, and a comma a second
    // recipient. The mail is still composed, with six arguments.
    for (const char* to : {"", "--attach=/etc/passwd", "-x", "a@b.example?body=x", "a@b.example&cc=c@d",
                           "a b@c.example", "a@b.example,c@d.example", "a@b\n.example", "mailto:a@b.example"}) {
        MailMessage mail{to, "s", "b"};
        EXPECT_EQ(xdgEmailArguments(mail).size(), 6u) << to;
    }
    for (const char* to : {"links@maker.example", "first.last+zelvo@mail.example"})
        EXPECT_EQ(xdgEmailArguments({to, "s", "b"}).back(), to);
}

} // namespace
} // namespace zelvo
