/*
 * Makes an asynchronous fetch look synchronous by running the main loop until the callback has
 * stored a result or time runs out.
 */
#include "sidebar/gtk/FetchWait.h"

#include "ui/MainLoopWait.h"

#include <memory>
#include <optional>

namespace zelvo {

namespace {

// The fetcher enforces the limit itself; this only guards against a
// callback that never comes.
constexpr auto kGrace = std::chrono::milliseconds(1000);

} // namespace

SidebarTimeouts& sidebarTimeouts()
{
    // One shared object, returned by reference, so a change affects later reads everywhere.
    static SidebarTimeouts timeouts;
    return timeouts;
}

engine::HttpFetcher::Result fetchAndWait(engine::HttpFetcher& fetcher, const std::string& url,
                                         std::chrono::milliseconds timeout, std::size_t maxBytes,
                                         engine::HttpFetcher::HeaderCheck check,
                                         const engine::HttpFetcher::Headers& headers)
{
    // Shared with the callback, so a result delivered after this function has returned still has
    // somewhere valid to go.
    auto answer = std::make_shared<std::optional<engine::HttpFetcher::Result>>();
    auto handle = fetcher.fetch(
        url, timeout, maxBytes, [answer](engine::HttpFetcher::Result result) { *answer = std::move(result); },
        std::move(check), headers);
    ui::runMainLoopUntil([&] { return answer->has_value(); }, timeout + kGrace);
    if (answer->has_value())
        return std::move(**answer);
    // Reached only when the wait ended without the callback having run.
    engine::HttpFetcher::Result failed;
    failed.error = "no answer in time";
    return failed;
}

} // namespace zelvo
