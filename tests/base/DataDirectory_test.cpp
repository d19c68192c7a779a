/*
 * Checks where per-user files go and how their folder is made. One test runs
 * UserPaths::fromEnvironment under controlled HOME and XDG variables, a second creates real
 * folders and reads their mode bits back, and the third checks paths joined to a fixed root.
 * ScopedEnv changes variables of the whole process, so each table row owns one and undoes its
 * changes before the next row starts.
 */
#include "base/DataDirectory.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace zelvo {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied into a std::string at once, since the setenv below may overwrite
        // or move the text that getenv points to.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // Going backwards matters when one name was set twice: the second entry holds the first
        // test value, so the original must be written last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DataDirectory, XdgVariablesAndTheirDefaults)
{
    struct Case {
        const char* dataHome;
        const char* configHome;
        const char* data;
        const char* config;
    };
    // An empty or relative XDG value counts as unset: the last row expects the same HOME-based
    // paths as the first.
    const Case cases[] = {
        {nullptr, nullptr, "/home/tester/.local/share/zelvo", "/home/tester/.config/zelvo"},
        {"/xdg/data", "/xdg/config", "/xdg/data/zelvo", "/xdg/config/zelvo"},
        {"", "relative/config", "/home/tester/.local/share/zelvo", "/home/tester/.config/zelvo"},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("HOME", "/home/tester");
        env.set("XDG_DATA_HOME", c.dataHome);
        env.set("XDG_CONFIG_HOME", c.configHome);
        const UserPaths paths = UserPaths::fromEnvironment();
        EXPECT_EQ(paths.dataDir, c.data);
        EXPECT_EQ(paths.configDir, c.config);
    }
}

TEST(DataDirectory, CreatedPrivateAndAnExistingFolderKeepsItsMode)
{
    test::TempDir dir;
    namespace fs = std::filesystem;
    EXPECT_EQ(ensurePrivateDirectory(dir / "a" / "b" / "zelvo").error(), "");
    EXPECT_EQ(fs::status(dir / "a" / "b" / "zelvo").permissions() & fs::perms::all, fs::perms::owner_all);
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(ensurePrivateDirectory(dir / "shared").error(), "");
    EXPECT_EQ(fs::status(dir / "shared").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // A regular file in the way must give an error, both as the target itself and as its parent.
    test::writeFile(dir / "file", "x");
    EXPECT_FALSE(ensurePrivateDirectory(dir / "file").ok());
    EXPECT_FALSE(ensurePrivateDirectory(dir / "file" / "zelvo").ok());
}

TEST(DataDirectory, FilesLieInTheRoot)
{
    const DataDirectory data("/tmp/profile");
    EXPECT_EQ(data.file("NotesQV.dll"), "/tmp/profile/NotesQV.dll");
    EXPECT_EQ(data.newsPageFile(), "/tmp/profile/VelmarchFeeds.html");
}

} // namespace
} // namespace zelvo
