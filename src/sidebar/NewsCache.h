#pragma once

#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo {

// A copy larger than this is not kept; real feeds are a few hundred kilobytes.
inline constexpr std::size_t kMaxCachedFeedBytes = 4u << 20;
// A copy not confirmed for longer than this is not shown.
inline constexpr std::int64_t kCachedFeedMaxAgeSeconds = 7 * 24 * 60 * 60;

// The last good copy of one feed, with what the service said to identify it.
struct CachedFeed {
    std::string address;
    std::string etag;
    std::string lastModified;
    std::int64_t storedAt = 0; // seconds since the epoch when last known current
    std::string body;

    bool operator==(const CachedFeed&) const = default;
};

bool IsFresh(const CachedFeed& copy, std::int64_t now);

// One file per feed address in a private folder ($XDG_CACHE_HOME/zelvo/news),
// each replaced whole or not at all. A file that is damaged, too large or
// holds another address counts as no copy.
class NewsCache {
public:
    explicit NewsCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path fileFor(std::string_view address) const;

    std::optional<CachedFeed> load(std::string_view address) const;
    // On failure the old copy stays. Copies over kMaxCachedFeedBytes are
    // refused; copies of other addresses older than the age limit are removed.
    Result<> store(const CachedFeed& copy);

private:
    void removeStale(const std::filesystem::path& keep) const;

    std::filesystem::path dir_;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// If-None-Match and If-Modified-Since from a copy, for those it has.
HeaderList ConditionalHeaders(const CachedFeed& copy);

// What a feed fetch brought back.
struct FeedAnswer {
    bool ok = false; // a 2xx answer read whole
    int status = 0;
    std::string bytes;
    std::string etag;
    std::string lastModified;
};

// The feed text the news area gets for an answer, keeping the cache current:
// a good feed (one with a titled story) is stored and shown; "304 Not
// Modified" shows the copy and counts as confirming it; anything else shows
// the copy while it is fresh, else what came (nothing when the fetch failed).
std::optional<std::string> SettleFeedAnswer(NewsCache& cache, const std::string& address, const FeedAnswer& answer,
                                            std::int64_t now);

} // namespace zelvo
