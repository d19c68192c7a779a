#pragma once

#include "base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo {

// Where Zelvo keeps the user's data and its settings. Tests build one over a
// temporary folder; the program uses fromEnvironment().
struct UserPaths {
    std::filesystem::path dataDir; // the data files and the news page file
    std::filesystem::path configDir; // the settings file
    std::filesystem::path cacheDir; // copies that can be fetched again (the news feeds)

    // $XDG_DATA_HOME/zelvo, $XDG_CONFIG_HOME/zelvo and $XDG_CACHE_HOME/zelvo,
    // with the usual ~/.local/share, ~/.config and ~/.cache when a variable is
    // unset, empty or relative.
    static UserPaths fromEnvironment();
};

// Creates `dir` (and its parents) when missing; the folder itself gets mode
// 0700 because it holds private data. An existing folder keeps its mode.
Result<> ensurePrivateDirectory(const std::filesystem::path& dir);

// The one folder holding the five data files and the news page file.
class DataDirectory {
public:
    explicit DataDirectory(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path file(std::string_view name) const { return root_ / name; }
    std::filesystem::path newsPageFile() const { return file(kNewsPageName); }
    Result<> ensureExists() const { return ensurePrivateDirectory(root_); }

    static constexpr std::string_view kNewsPageName = "VelmarchFeeds.html";

private:
    std::filesystem::path root_;
};

} // namespace zelvo
