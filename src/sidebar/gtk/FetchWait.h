#pragma once

#include "browser/engine/HttpFetcher.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace zelvo {

// How long the sidebar waits for a feed or the photo of the day. Tests
// shorten these; the program keeps the defaults.
struct SidebarTimeouts {
    std::chrono::milliseconds feed{15000};
    std::chrono::milliseconds photo{15000};
};
SidebarTimeouts& sidebarTimeouts();

// Fetches `url` and runs the main loop, other handlers included, until the
// answer is in or `timeout` (plus a small grace) has passed; the result is
// then a failure. The caller must check that it still exists afterwards: a
// handler run meanwhile may have closed its window.
engine::HttpFetcher::Result fetchAndWait(engine::HttpFetcher& fetcher, const std::string& url,
                                         std::chrono::milliseconds timeout, std::size_t maxBytes,
                                         engine::HttpFetcher::HeaderCheck check = {},
                                         const engine::HttpFetcher::Headers& headers = {});

} // namespace zelvo
