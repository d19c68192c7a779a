/*
 * Sorts the program's arguments into addresses, toolkit options and one action, builds the help,
 * version and surplus-address texts, and turns an address into what a pane is given. Parsing keeps
 * addresses as typed; resolving is a separate call because its result depends on the working
 * directory, the home directory and what is on disk. No state is kept between calls.
 */
#include "app/CommandLine.h"

#include "base/Utf8.h"

#include <array>
#include <cctype>
#include <system_error>

namespace zelvo {

namespace {

// GTK 3's own options; those that take a value take it as "--x=v" or "--x v".
constexpr std::array<std::string_view, 8> kToolkitOptionsWithValue = {
    "--display", "--class", "--name", "--gtk-module", "--gdk-debug", "--gdk-no-debug", "--gtk-debug", "--gtk-no-debug",
};
// Compared with the whole argument, so "--g-fatal-warnings=1" is reported as an unknown option.
constexpr std::string_view kToolkitFlag = "--g-fatal-warnings";

bool isToolkitOptionWithValue(std::string_view name)
{
    for (std::string_view o : kToolkitOptionsWithValue)
        if (name == o)
            return true;
    return false;
}

// "http" in "http://x"; a colon after a dot-free word is a scheme only when
// "//" follows or the word is a scheme browsers load without it.
bool hasScheme(std::string_view text)
{
    // The cast matters: passing a negative char to the cctype functions is undefined, and UTF-8
    // bytes can be negative.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    std::size_t i = 1;
    while (i < text.size()
           && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    // In "localhost:8080" the scan stops at the colon, but no "//" follows and "localhost" is not
    // listed below, so it has no scheme.
    if (i >= text.size() || text[i] != ':')
        return false;
    if (text.substr(i).starts_with("://"))
        return true;
    const std::string scheme = utf8::asciiLower(text.substr(0, i));
    return scheme == "about" || scheme == "mailto" || scheme == "file" || scheme == "data" || scheme == "zelvo-site";
}

std::string fileUri(const std::filesystem::path& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char ch : path.lexically_normal().string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || std::string_view("/-._~!$&'()*+,;=:@").find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as addresses, and after "--" so does everything
        // else. The third address and later ones go to ignored.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            (line.addresses.size() < 2 ? line.addresses : line.ignored).push_back(arg);
            continue;
        }
        // Without "=", find gives npos and name is the whole argument. The size test below relies
        // on this: "--display=:1" carries its value (9 against 12 characters), while "--display"
        // takes the next argument, even one that starts with "-".
        const std::string_view name = std::string_view(arg).substr(0, arg.find('='));
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h" || arg == "-?") {
            // The first of --help and --version wins, as GLib's parser does.
            if (line.action == CommandLine::Action::Run)
                line.action = CommandLine::Action::Help;
        } else if (arg == "--version") {
            if (line.action == CommandLine::Action::Run)
                line.action = CommandLine::Action::Version;
        } else if (arg == kToolkitFlag) {
            line.toolkitOptions.push_back(arg);
        } else if (isToolkitOptionWithValue(name)) {
            line.toolkitOptions.push_back(arg);
            if (name.size() == arg.size()) {
                if (i + 1 == args.size()) {
                    line.action = CommandLine::Action::Error;
                    line.error = "missing value for " + arg;
                    return line;
                }
                line.toolkitOptions.push_back(args[++i]);
            }
        } else {
            // An error replaces an earlier Help or Version and ends parsing, so "--help --bogus"
            // is an error.
            line.action = CommandLine::Action::Error;
            line.error = "unknown option " + utf8::sanitize(arg);
            return line;
        }
    }
    return line;
}

std::string UsageText(std::string_view program)
{
    std::string text = "Usage:\n  ";
    text += program;
    text += " [OPTION…] [URL…]\n"
            "\n"
            "Opens the first URL in the top pane and a second one in the bottom pane.\n"
            "A local file may be given by its path; words are searched for.\n"
            "When Zelvo already runs, the URLs open in its window.\n"
            "\n"
            "Options:\n"
            "  -h, --help           Show this help and exit\n"
            "  --version            Show the version and exit\n"
            "  --display=DISPLAY    X display to use\n";
    return text;
}

std::string VersionText(std::string_view version)
{
    return "Zelvo " + std::string(version) + "\n";
}

std::string IgnoredAddressesNotice(std::string_view program, const std::vector<std::string>& ignored)
{
    std::string text(program);
    text += ": two panes, two addresses: ignoring ";
    for (std::size_t i = 0; i < ignored.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += utf8::sanitize(ignored[i]);
    }
    // Line breaks inside an address become spaces, which keeps the notice on one line; the final
    // newline is added afterwards.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text + "\n";
}

std::string ResolveCommandLineAddress(std::string_view arg, const std::filesystem::path& cwd,
                                      const std::filesystem::path& home)
{
    namespace fs = std::filesystem;
    // A scheme wins over a file of the same name: a local file called "about:x" has to be given as
    // "./about:x".
    if (arg.empty() || hasScheme(arg))
        return utf8::sanitize(arg);
    if (arg.front() == '/')
        return fileUri(fs::path(arg));
    // "~/a.html" drops two characters, because appending "/a.html" to home would replace home
    // altogether. "~user" is not expanded, and with an empty home "~/" is treated like any other
    // relative text.
    if ((arg == "~" || arg.starts_with("~/")) && !home.empty())
        return fileUri(home / fs::path(arg.substr(arg.size() > 1 ? 2 : 1)));
    const fs::path relative = cwd / fs::path(arg);
    // With an error code, exists reports a failed lookup as false instead of throwing, and the
    // text is then passed on as typed.
    std::error_code error;
    if (arg.starts_with("./") || arg.starts_with("../") || arg == "." || arg == ".." || fs::exists(relative, error))
        return fileUri(relative);
    return utf8::sanitize(arg);
}

} // namespace zelvo
