/*
 * Checks what the mail commands hand to the system mail program and what the user sees when that
 * program fails. A test writes a fake xdg-email into a temporary directory, puts that directory on
 * PATH before the window opens, then triggers a mail from the status bar or the rules dialog. The
 * script leaves its arguments in a file that the test polls, because the program runs as a
 * separate process. Failures show up in `boxes.shown`, which also records whether the rules dialog
 * was still open.
 */
#include "commands/gtk/CommandsTestSupport.h"

#include "commands/gtk/RulesDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

// Expected on a line of its own above the signature in mails from the top pane and the rules
// dialog; the mail from the bottom pane goes without it.
const std::string kUnderscores(47, '_');
const std::string kSignature =
    "Emailed from Zelvo QV at www.velmarch.example\nThe world's fastest browser, and it's free!";

// A stand-in xdg-email on PATH that writes its arguments, one per NUL, and
// exits with the given status.
class MailCommandsTest : public CommandsTest {
protected:
    void installMailProgram(int exitStatus)
    {
        const auto script = bin_ / "xdg-email";
        // The arguments go to a .part file that is renamed when complete, so args never appears
        // half written. The exit comes after the rename, so a failing program still leaves its
        // arguments behind.
        writeFile(script,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + argsFile().string()
                      + ".part\"\nmv \"" + argsFile().string() + ".part\" \"" + argsFile().string() + "\"\nexit "
                      + std::to_string(exitStatus) + "\n");
        // Without the execute bit the script could not be started through PATH.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::filesystem::path argsFile() const { return bin_ / "args"; }
    // Returns an empty list if the file does not appear in time, so the caller's comparison fails
    // instead of hanging.
    std::vector<std::string> recordedArguments()
    {
        if (!waitFor([&] { return std::filesystem::exists(argsFile()); }))
            return {};
        std::vector<std::string> args;
        std::string all = readFile(argsFile());
        // Each argument ends with a NUL, which keeps empty arguments and the newlines of the body
        // intact. For "a\0bc\0" the loop takes 0 to 1, then 2 to 4, and stops when nothing is
        // found from 5 on.
        for (std::size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(all.substr(start, end - start));
        return args;
    }

    // Belongs to the fixture, which gtest builds anew for each test, so no args file is left over
    // from another test.
    TempDir bin_;
};

TEST_F(MailCommandsTest, EmailPageTakesTheTopPanesAddressBox)
{
    installMailProgram(0);
    PathPrefix path(bin_.path());
    open();
    waitForPaneIdle(PaneId::Top);
    pane(PaneId::Top).setAddressText("http://typed.test/page");
    click(3);
    const std::vector<std::string> expected = {"--utf8", "--subject", "You've gotta check this out.", "--body",
                                               "http://typed.test/page\n\n\n\n\n" + kUnderscores + "\n" + kSignature};
    EXPECT_EQ(recordedArguments(), expected);
    // The arguments are recorded before the script exits, so a box caused by its exit status could
    // still turn up a moment later.
    spinFor(100ms);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MailCommandsTest, EmailPageFromTheBottomPaneHasNoUnderscoresAndMayBeEmpty)
{
    installMailProgram(0);
    PathPrefix path(bin_.path());
    MainWindow& w = open();
    waitForPaneIdle(PaneId::Bottom);
    w.layout().ArrangeBottomOnly();
    w.applyLayout();
    pane(PaneId::Bottom).setAddressText("");
    // A different address in the other pane makes a mix-up of the panes visible in the body.
    pane(PaneId::Top).setAddressText("http://top.test/");
    click(3);
    const std::vector<std::string> args = recordedArguments();
    // Stops here if the body is absent, since args[4] would then be out of range.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[4], "\n\n\n\n\n" + kSignature);
}

TEST_F(MailCommandsTest, AFailingOrMissingMailProgramShowsTheNoClientBox)
{
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "exits 1" : "missing");
        TempDir empty;
        if (present)
            installMailProgram(1);
        PathPrefix path(present ? bin_.path() : empty.path(), !present);
        // The window is opened in the first round only and reused in the second, so the second
        // round also shows that a change of PATH is noticed while the program runs.
        if (!window)
            open();
        // Otherwise the box of the first round would satisfy the wait of the second at once.
        boxes.shown.clear();
        click(3);
        ASSERT_TRUE(waitFor([&] { return !boxes.shown.empty(); }));
        EXPECT_EQ(boxes.shown[0].box.text, "No email client can be found.");
        EXPECT_EQ(boxes.shown[0].box.title, "Zelvo QV");
        EXPECT_EQ(boxes.shown[0].box.icon, MessageIcon::Information);
    }
}

TEST_F(MailCommandsTest, RulesOkSendsTheSubmissionAndCloses)
{
    installMailProgram(0);
    PathPrefix path(bin_.path());
    open();
    commands().ShowRules();
    RulesDialog* form2 = commands().Form2();
    ASSERT_NE(form2, nullptr);
    EXPECT_EQ(form2->get_title(), "The rules...sort of.");
    EXPECT_TRUE(form2->rules().get_text().raw().starts_with("Get the exposure you want"));
    form2->okButton().clicked();
    // Unlike the mail of a page, this one has a recipient, which comes last with no option in
    // front of it.
    const std::vector<std::string> expected = {
        "--utf8",
        "--subject",
        "Dear sir, I want to place my link in Zelvo.",
        "--body",
        "Included is a link to a non-obscene and virus/spyware free site. Also included is the graphic I wish to "
        "use for the button.\nThank you.\nSincerely,\n\n\n"
            + kUnderscores + "\n" + kSignature,
        "links@example.org"};
    EXPECT_EQ(recordedArguments(), expected);
    EXPECT_TRUE(waitFor([&] { return commands().Form2() == nullptr; }));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MailCommandsTest, RulesOkWithoutAMailProgramShowsTheBoxThenCloses)
{
    installMailProgram(1);
    PathPrefix path(bin_.path());
    open();
    commands().ShowRules();
    commands().Form2()->okButton().clicked();
    ASSERT_TRUE(waitFor([&] { return !boxes.shown.empty(); }));
    EXPECT_EQ(boxes.shown[0].box.text, "No email client can be found.");
    // Captured at the moment the box was shown: the dialog is still open then and closes only
    // afterwards.
    EXPECT_TRUE(boxes.shown[0].form2Open);
    EXPECT_TRUE(waitFor([&] { return commands().Form2() == nullptr; }));
}

TEST_F(MailCommandsTest, AMailProgramStillRunningAtTheTimeLimitCountsAsStarted)
{
    // exec turns the shell itself into sleep, so a single process stays alive well beyond the 200
    // ms limit set below.
    writeFile(bin_ / "xdg-email", "#!/bin/sh\nexec sleep 3\n");
    std::filesystem::permissions(bin_ / "xdg-email", std::filesystem::perms::owner_all);
    PathPrefix path(bin_.path());
    open();
    commands().mail().setTimeLimit(200ms);
    commands().ShowRules();
    commands().Form2()->okButton().clicked();
    // Waiting 2 s is less than the 3 s the program sleeps, so the dialog must have closed because
    // of the time limit and not because the program ended.
    EXPECT_TRUE(waitFor([&] { return commands().Form2() == nullptr; }, 2s));
    spinFor(100ms);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace zelvo::test
