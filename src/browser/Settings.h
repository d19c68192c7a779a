#pragma once

#include "base/Result.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

enum class CookiePolicy { Always, NoThirdParty, Never };

std::string_view cookiePolicyName(CookiePolicy policy);
std::optional<CookiePolicy> cookiePolicyFromName(std::string_view name);

// Why `address` cannot be a news feed's address, or "" when it can: only an
// http or https address with a host, without blanks or control characters.
std::string feedAddressProblem(std::string_view address);

inline constexpr int kNewsFeedCount = 12;

struct Settings {
    static constexpr std::string_view kBundledStartPage = "zelvo-site://velmarch/start.htm";
    static constexpr int kMinTextSize = 0;
    static constexpr int kMaxTextSize = 4;

    std::string homePage = std::string(kBundledStartPage);
    bool javascriptEnabled = true;
    CookiePolicy cookiePolicy = CookiePolicy::NoThirdParty;
    int textSizeLevel = 2;
    // The feed address of each news category, row 1 first; empty: the
    // category's default on the configured news service.
    std::array<std::string, kNewsFeedCount> newsFeeds{};

    bool operator==(const Settings&) const = default;
};

// The settings as "key=value" lines ("news_feed_1" to "news_feed_12" only for
// addresses the user chose). A line for a known key whose value is damaged
// leaves that key at its default; lines Zelvo does not know (another
// version's keys, comments) are kept in `otherLines` and written back.
struct SettingsText {
    Settings settings;
    std::vector<std::string> otherLines;
};

SettingsText parseSettings(std::string_view text);
// Values are escaped (\n, \r, \\) so none can start a line of its own.
std::string formatSettings(const SettingsText& settings);

// The settings file in the config directory, read at start and replaced
// whole on every save.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path configDir) : dir_(std::move(configDir)) {}

    static constexpr std::string_view kFileName = "settings";
    std::filesystem::path path() const { return dir_ / kFileName; }

    // The defaults when the file is missing or unreadable.
    Settings load();
    // On failure the old file stays as it was.
    Result<> save(const Settings& settings) const;

private:
    std::filesystem::path dir_;
    std::vector<std::string> otherLines_;
};

} // namespace zelvo
