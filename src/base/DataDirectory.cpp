/*
 * Builds the user's folder paths from environment variables, with fallbacks down to the password
 * database and finally "/", and creates folders, returning the reason when that fails.
 */
#include "base/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo {

namespace {

std::filesystem::path homeDirectory()
{
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME is passed over.
    if (home && home[0] == '/')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

// The XDG rules: only an absolute path in the variable counts.
std::filesystem::path xdgBase(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return homeDirectory() / fallbackUnderHome;
}

} // namespace

UserPaths UserPaths::fromEnvironment()
{
    return {xdgBase("XDG_DATA_HOME", ".local/share") / "zelvo", xdgBase("XDG_CONFIG_HOME", ".config") / "zelvo",
            xdgBase("XDG_CACHE_HOME", ".cache") / "zelvo"};
}

Result<> ensurePrivateDirectory(const std::filesystem::path& dir)
{
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return {};
    // A bare name has no parent, and the parent of "/" is "/" itself.
    if (dir.has_parent_path() && dir.parent_path() != dir) {
        std::filesystem::create_directories(dir.parent_path(), ec);
        if (ec)
            return Failure{"create " + dir.parent_path().string() + ": " + ec.message()};
    }
    // mkdir sets the mode as the folder is made. EEXIST passes because another process may have
    // created it since the first check; the check below still refuses a plain file of that name.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return Failure{"create " + dir.string() + ": " + std::strerror(errno)};
    if (!std::filesystem::is_directory(dir, ec))
        return Failure{dir.string() + " is not a folder"};
    return {};
}

} // namespace zelvo
