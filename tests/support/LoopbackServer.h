#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelvo::test {

// An HTTP server on 127.0.0.1 with a random port, driven by the GTK main loop.
// Routes answer at once, after a delay, or never.
class LoopbackServer {
public:
    struct Response {
        int status = 200;
        std::string contentType = "text/html; charset=utf-8";
        std::string body{};
        std::chrono::milliseconds delay{0}; // answer after this long
        bool never = false; // accept and never answer
        std::map<std::string, std::string> headers{};
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Response response);
    void route(const std::string& path, std::function<Response(const std::string& query)> handler);

    // "http://127.0.0.1:PORT"
    std::string base() const;
    std::string url(const std::string& path) const { return base() + path; }
    int port() const { return port_; }

    // Paths (with query) of every request received, in order.
    const std::vector<std::string>& requests() const { return requests_; }
    // The headers of each request (names in lower case), in the same order.
    const std::vector<std::map<std::string, std::string>>& requestHeaders() const { return requestHeaders_; }
    int hits(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::vector<std::string> requests_;
    std::vector<std::map<std::string, std::string>> requestHeaders_;
};

} // namespace zelvo::test
