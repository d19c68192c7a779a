#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// `zelvo [OPTION…] [URL…]`, read before GTK starts so that --help, --version
// and a bad option need no display.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Up to two addresses, top pane first, as given (not yet resolved).
    std::vector<std::string> addresses;
    // Addresses past the second, which no pane can take.
    std::vector<std::string> ignored;
    // GTK's own options, kept for GTK to read.
    std::vector<std::string> toolkitOptions;
    std::string error; // for Action::Error
};

// args excludes the program name. "--" ends the options.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText(std::string_view program);
std::string VersionText(std::string_view version);
// The one-line notice for addresses past the second.
std::string IgnoredAddressesNotice(std::string_view program, const std::vector<std::string>& ignored);

// What a command-line address becomes before it is handed to a pane: an
// address with a scheme stays; a local path that exists, or that is
// absolute or starts with "./", "../" or "~/", becomes its file:// address
// (relative to cwd, "~" being home); anything else is left for the address
// box's completion. Text that is not UTF-8 is mended (U+FFFD).
std::string ResolveCommandLineAddress(std::string_view arg, const std::filesystem::path& cwd,
                                      const std::filesystem::path& home);

} // namespace zelvo
