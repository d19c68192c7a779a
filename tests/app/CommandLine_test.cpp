/*
 * Checks how command-line words become an action, addresses and toolkit options, which texts the
 * terminal gets, and how a typed address turns into a URL. Parsing, texts and address resolving
 * are tested apart, mostly through tables whose rows hold an input and the full expected result.
 * Only the address test touches the disk, because the answer there depends on which files exist.
 */
#include "app/CommandLine.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

TEST(CommandLine, OptionsAndAddresses)
{
    // The rows fix the rules of order. The first of --help and --version decides the action, "--"
    // turns what follows into addresses even if it starts with a dash, and a lone "-" is an
    // address too. Of four addresses a b c d, the first two are kept and c d land in `ignored`. A
    // toolkit option that takes a value passes on as the same one or two words it came in.
    const struct {
        Args args;
        Action action;
        Args addresses;
        Args ignored;
        Args toolkit;
    } cases[] = {
        {{}, Action::Run, {}, {}, {}},
        {{"http://127.0.0.1/a"}, Action::Run, {"http://127.0.0.1/a"}, {}, {}},
        {{"a", "b"}, Action::Run, {"a", "b"}, {}, {}},
        {{"a", "b", "c", "d"}, Action::Run, {"a", "b"}, {"c", "d"}, {}},
        {{"--help"}, Action::Help, {}, {}, {}},
        {{"-h", "x"}, Action::Help, {"x"}, {}, {}},
        {{"-?"}, Action::Help, {}, {}, {}},
        {{"--version"}, Action::Version, {}, {}, {}},
        {{"--version", "--help"}, Action::Version, {}, {}, {}},
        {{"--help", "--version"}, Action::Help, {}, {}, {}},
        {{"--", "--help", "-x"}, Action::Run, {"--help", "-x"}, {}, {}},
        {{"-"}, Action::Run, {"-"}, {}, {}},
        {{"--display=:3", "a"}, Action::Run, {"a"}, {}, {"--display=:3"}},
        {{"--display", ":3", "a"}, Action::Run, {"a"}, {}, {"--display", ":3"}},
        {{"--g-fatal-warnings"}, Action::Run, {}, {}, {"--g-fatal-warnings"}},
        {{"--name", "z", "--class", "Z"}, Action::Run, {}, {}, {"--name", "z", "--class", "Z"}},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        // The first word labels a failure; an empty list has no front() to read, so it gets a name
        // of its own.
        const std::string name = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.action, c.action) << name;
        EXPECT_EQ(line.addresses, c.addresses) << name;
        EXPECT_EQ(line.ignored, c.ignored) << name;
        EXPECT_EQ(line.toolkitOptions, c.toolkit) << name;
    }
}

TEST(CommandLine, BadOptionsAreErrorsThatNameThem)
{
    // An error outranks an action already found: --help followed by --bogus is an error, not help.
    // Options must match whole, so --versions is not taken for --version. The byte FF is not valid
    // UTF-8 and comes back in the message as the replacement character, bytes EF BF BD.
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"}, {{"http://127.0.0.1/", "-x"}, "unknown option -x"},
        {{"--help", "--bogus"}, "unknown option --bogus"}, {{"--versions"}, "unknown option --versions"},
        {{"--display"}, "missing value for --display"},    {{"--\xFF"}, "unknown option --\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, Action::Error) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, TextsForTheTerminal)
{
    const std::string usage = UsageText("zelvo");
    EXPECT_TRUE(usage.starts_with("Usage:\n  zelvo [OPTION…] [URL…]\n")) << usage;
    EXPECT_NE(usage.find("--version"), std::string::npos);
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_EQ(VersionText("1.2.3"), "Zelvo 1.2.3\n");
    // One line, whatever the addresses hold.
    EXPECT_EQ(IgnoredAddressesNotice("zelvo", {"c", "d\ne"}), "zelvo: two panes, two addresses: ignoring c d e\n");
}

TEST(CommandLine, AddressesResolveAgainstTheStartingFolder)
{
    // The folder is passed to the resolver as an argument, so the test need not change the
    // process's working directory.
    test::TempDir dir;
    test::writeFile(dir / "page.htm", "<p>x</p>");
    test::writeFile(dir / "my page#1.htm", "<p>x</p>");
    // This file makes example.org resolve to a file URL, while missing.example, which has no file,
    // stays as typed.
    test::writeFile(dir / "example.org", "a file that shadows a host name");
    std::filesystem::create_directory(dir / "sub");
    const std::string root = "file://" + dir.path().string();
    // A made-up home, so the ~ row gives the same result whoever runs the test.
    const std::filesystem::path home = "/home/someone";
    const struct {
        const char* arg;
        std::string expected;
    } cases[] = {
        {"http://127.0.0.1:8080/a b?c#d", "http://127.0.0.1:8080/a b?c#d"},
        {"HTTPS://127.0.0.1/", "HTTPS://127.0.0.1/"},
        {"about:blank", "about:blank"},
        {"file:///etc/hostname", "file:///etc/hostname"},
        {"mailto:someone@127.0.0.1", "mailto:someone@127.0.0.1"},
        {"page.htm", root + "/page.htm"},
        {"./page.htm", root + "/page.htm"},
        {"sub/../page.htm", root + "/page.htm"},
        {"my page#1.htm", root + "/my%20page%231.htm"},
        {"example.org", root + "/example.org"},
        {"./missing.htm", root + "/missing.htm"},
        {"../up.htm", "file://" + dir.path().parent_path().string() + "/up.htm"},
        {"/tmp/../srv/x y.htm", "file:///srv/x%20y.htm"},
        {"~/a.htm", "file:///home/someone/a.htm"},
        {"127.0.0.1:8080/x", "127.0.0.1:8080/x"},
        {"localhost:8080", "localhost:8080"},
        {"missing.example", "missing.example"},
        {"hello world", "hello world"},
        {"caf\xE9 cr\xC3\xA8me", "caf\xEF\xBF\xBD cr\xC3\xA8me"},
        {"http://127.0.0.1/\xFF", "http://127.0.0.1/\xEF\xBF\xBD"},
        {"", ""},
    };
    // Words with a scheme keep their spaces and fragments, but a file name is escaped: the # in
    // "my page#1.htm" becomes %23, or it would start a fragment. A leading ./ or ../ means a file
    // even when none exists, and .. is folded away, so /tmp/../srv gives /srv.
    for (const auto& c : cases)
        EXPECT_EQ(ResolveCommandLineAddress(c.arg, dir.path(), home), c.expected) << c.arg;
}

} // namespace
} // namespace zelvo
