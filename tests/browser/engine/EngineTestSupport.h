#pragma once

#include "browser/BrowserControl.h"
#include "browser/engine/EngineContext.h"

#include <utility>
#include <vector>

namespace zelvo::test {

// One engine context for the whole test program, as in Zelvo itself. It is
// never destroyed: web processes may outlive the last test.
inline engine::EngineContext& sharedEngine()
{
    static auto* context = new engine::EngineContext();
    return *context;
}

// A page that fills 50 MB arrays until it holds 2 GB, as fast as 2.5 GB a second.
inline constexpr char kGreedyPage[] = "<title>greedy</title><script>const held = [];"
                                      "const grow = setInterval(() => { held.push(new Uint8Array(50e6).fill(1));"
                                      " if (held.length == 40) clearInterval(grow); }, 20);</script>";

// Counts a control's events.
struct LoadEvents {
    int completes = 0;
    std::vector<std::pair<int, int>> progress;

    explicit LoadEvents(BrowserControl& control)
    {
        control.DownloadComplete = [this] { ++completes; };
        control.ProgressChange = [this](int p, int max) { progress.emplace_back(p, max); };
    }
};

} // namespace zelvo::test

#include "support/LoopbackServer.h"

#include <chrono>
#include <map>
#include <string>

namespace zelvo::test {

inline LoopbackServer::Response answer(std::string body, std::string contentType = "text/html; charset=utf-8",
                                       int status = 200, std::map<std::string, std::string> headers = {})
{
    LoopbackServer::Response r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

inline LoopbackServer::Response neverAnswer()
{
    LoopbackServer::Response r;
    r.never = true;
    return r;
}

inline LoopbackServer::Response lateAnswer(std::string body, std::chrono::milliseconds delay)
{
    LoopbackServer::Response r = answer(std::move(body));
    r.delay = delay;
    return r;
}

} // namespace zelvo::test
