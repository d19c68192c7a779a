#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelvo::engine {

// Asynchronous GET on the main loop, for the feed reader, the photo loader
// and the hidden browser controls. Every fetch has a time limit and a size
// cap. Besides http and https it reads local file paths, file:// URIs,
// "about:blank" and the bundled site (zelvo-site:).
class HttpFetcher {
public:
    struct Result {
        bool ok = false; // a 2xx answer (or a readable file) within the limits
        int status = 0; // HTTP status; 200 for files and bundled pages, 404 when missing
        std::string bytes; // the body; empty unless ok
        std::string contentType; // as the server sent it, or guessed for files
        std::string finalUrl; // after redirects
        std::string etag; // the ETag and Last-Modified headers, as sent
        std::string lastModified;
        std::string error; // why not ok, for logs and tests
    };
    // Extra request headers, such as If-None-Match.
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(Result)>;
    // Called once the headers are in, with the Content-Type. Returning false
    // ends the fetch without reading the body (Result.error is "refused").
    using HeaderCheck = std::function<bool(const std::string& contentType)>;

    // Cancels its fetch when destroyed; the callback then never runs.
    class Handle {
    public:
        virtual ~Handle() = default;
        virtual void cancel() = 0;
        virtual bool active() const = 0;
    };

    HttpFetcher();
    ~HttpFetcher();
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    // Returns at once; `done` runs later on the main loop, exactly once,
    // unless the handle is cancelled or destroyed first.
    [[nodiscard]] std::unique_ptr<Handle> fetch(const std::string& url, std::chrono::milliseconds timeout,
                                                std::size_t maxBytes, Callback done, HeaderCheck check = {},
                                                const Headers& headers = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zelvo::engine
