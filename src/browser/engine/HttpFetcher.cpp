/*
 * Fetches web and local addresses from the main loop and hands one Result to a callback. fetch()
 * builds a shared Request, arms its timeout and either queues a local read or sends it over the
 * session, after which onSent() and onRead() carry it on chunk by chunk. finish() ends a request
 * with a report, abandon() without one, and both set finished so that callbacks arriving later
 * stop early. The caller's handle refers to the request only weakly; the pending operation keeps
 * it alive.
 */
#include "browser/engine/HttpFetcher.h"

#include "browser/BundledSite.h"
#include "browser/engine/GOwned.h"
#include "browser/engine/LocalContent.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <utility>

namespace zelvo::engine {

namespace {

constexpr gsize kReadChunk = 64 * 1024;

struct Request;
using RequestPtr = std::shared_ptr<Request>;

struct Request : std::enable_shared_from_this<Request> {
    HttpFetcher::Callback done;
    HttpFetcher::HeaderCheck check;
    std::size_t maxBytes = 0;
    OwnedObject<GCancellable> cancellable{g_cancellable_new()};
    OwnedObject<SoupMessage> message;
    OwnedObject<GInputStream> stream;
    guint timeoutId = 0;
    guint idleId = 0;
    bool finished = false;
    HttpFetcher::Result result;

    // The timeout source has only a raw pointer to this object, so it must not outlive it.
    ~Request() { removeSources(); }

    void removeSources()
    {
        if (timeoutId)
            g_source_remove(std::exchange(timeoutId, 0));
        if (idleId)
            g_source_remove(std::exchange(idleId, 0));
    }

    // Ends the fetch once: stops whatever is still running, then reports.
    void finish(bool ok, std::string error = {})
    {
        if (finished)
            return;
        // Set before cancelling, so the callback of the cancelled operation finds the request
        // already ended.
        finished = true;
        // When a local request times out, removeSources() destroys the idle source and with it the
        // last other reference; this one keeps the object valid to the end.
        const RequestPtr keep = shared_from_this();
        removeSources();
        g_cancellable_cancel(cancellable.get());
        result.ok = ok;
        result.error = std::move(error);
        // A failure drops the partial body but keeps status, headers and finalUrl, so a caller can
        // still tell a 304 from a 500.
        if (!ok)
            result.bytes.clear();
        // Moved out first: the callback may destroy its handle, whose abandon() clears done, and
        // the running function must survive that.
        if (auto callback = std::exchange(done, nullptr))
            callback(std::move(result));
    }

    // Drops done uncalled, so a cancelled fetch reports nothing. After finish() there is nothing
    // left for it to stop.
    void abandon()
    {
        finished = true;
        done = nullptr;
        removeSources();
        g_cancellable_cancel(cancellable.get());
    }
};

// Destroying the handle cancels the fetch, so a caller must keep it for as long as it wants the
// answer. Once the request is gone the weak reference no longer locks, and cancel() does nothing.
class RequestHandle : public HttpFetcher::Handle {
public:
    explicit RequestHandle(const RequestPtr& request) : request_(request) {}
    ~RequestHandle() override { cancel(); }
    void cancel() override
    {
        if (auto request = request_.lock())
            request->abandon();
    }
    bool active() const override
    {
        auto request = request_.lock();
        return request && !request->finished;
    }

private:
    std::weak_ptr<Request> request_;
};

// Ownership of a request passed through a C callback's user data.
gpointer hold(const RequestPtr& request)
{
    // GIO runs the completion callback even for a cancelled operation, so release() gets its one
    // chance to free this allocation.
    return new RequestPtr(request);
}
RequestPtr release(gpointer data)
{
    std::unique_ptr<RequestPtr> owned(static_cast<RequestPtr*>(data));
    return *owned;
}

std::string errorText(const OwnedError& error)
{
    return error ? error->message : "failed";
}

void readMore(const RequestPtr& request);

void onRead(GObject* source, GAsyncResult* result, gpointer data)
{
    const RequestPtr request = release(data);
    OwnedError error;
    const OwnedBytes chunk(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, outParam(error)));
    // Checked only after the finish call, which must still collect the result of a cancelled read.
    if (request->finished)
        return;
    if (!chunk)
        return request->finish(false, errorText(error));
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk.get(), &size));
    if (size > 0)
        request->result.bytes.append(bytes, size);
    // Tested after appending, so the buffer can pass the limit by up to one chunk: with maxBytes
    // 100000, full reads give 65536, which continues, then 131072, which fails. A body of exactly
    // maxBytes passes.
    if (request->result.bytes.size() > request->maxBytes)
        return request->finish(false, "larger than " + std::to_string(request->maxBytes) + " bytes");
    if (size > 0)
        return readMore(request);
    // An empty chunk marks the end of the body. The status is judged only here, so an error page
    // is read first, and a 304 counts as a failure.
    const int status = request->result.status;
    if (status < 200 || status > 299)
        return request->finish(false, "HTTP status " + std::to_string(status));
    request->finish(true);
}

void readMore(const RequestPtr& request)
{
    g_input_stream_read_bytes_async(request->stream.get(), kReadChunk, G_PRIORITY_DEFAULT, request->cancellable.get(),
                                    onRead, hold(request));
}

// Absent headers become empty strings. The message's URI follows redirects, so finalUrl may differ
// from the address asked for.
void takeResponseHeaders(Request& request)
{
    request.result.status = static_cast<int>(soup_message_get_status(request.message.get()));
    SoupMessageHeaders* headers = soup_message_get_response_headers(request.message.get());
    const char* type = soup_message_headers_get_one(headers, "Content-Type");
    request.result.contentType = type ? type : "";
    const char* etag = soup_message_headers_get_one(headers, "ETag");
    request.result.etag = etag ? etag : "";
    const char* modified = soup_message_headers_get_one(headers, "Last-Modified");
    request.result.lastModified = modified ? modified : "";
    const OwnedString uri(g_uri_to_string(soup_message_get_uri(request.message.get())));
    request.result.finalUrl = uri ? uri.get() : "";
}

void onSent(GObject* source, GAsyncResult* result, gpointer data)
{
    const RequestPtr request = release(data);
    OwnedError error;
    OwnedObject<GInputStream> stream(soup_session_send_finish(SOUP_SESSION(source), result, outParam(error)));
    if (request->finished)
        return;
    if (!stream)
        return request->finish(false, errorText(error));
    request->stream = std::move(stream);
    takeResponseHeaders(*request);
    // Asked before the body is read from the stream, so an unwanted type costs no reads.
    if (request->check && !request->check(request->result.contentType))
        return request->finish(false, "refused");
    const goffset length =
        soup_message_headers_get_content_length(soup_message_get_response_headers(request->message.get()));
    // With no declared length this is 0, and the running check in onRead() enforces the limit
    // alone.
    if (length > 0 && static_cast<std::size_t>(length) > request->maxBytes)
        return request->finish(false, "larger than " + std::to_string(request->maxBytes) + " bytes");
    // Growing by doubling would copy a large body in one piece on the main
    // thread, 20-30 ms for a 20 MB feed; the declared size is within the cap.
    if (length > 0)
        request->result.bytes.reserve(static_cast<std::size_t>(length));
    readMore(request);
}

gboolean onTimeout(gpointer data)
{
    auto* request = static_cast<Request*>(data);
    // The source ends through its return value, so its id is cleared to keep removeSources() from
    // removing it as well.
    request->timeoutId = 0;
    request->finish(false, "timed out");
    return G_SOURCE_REMOVE;
}

void finishLocally(const RequestPtr& request, LocalContent content)
{
    request->result.status = content.status;
    request->result.contentType = std::move(content.contentType);
    request->result.bytes = std::move(content.bytes);
    if (!content.error.empty())
        return request->finish(false, std::move(content.error));
    // Unlike on the network path, the content has already been read when the check runs.
    if (request->check && !request->check(request->result.contentType))
        return request->finish(false, "refused");
    request->finish(true);
}

// Local reads are quick but still reported from the main loop, so that a
// caller never sees its callback run inside fetch().
void scheduleLocal(const RequestPtr& request, std::string url)
{
    struct Pending {
        RequestPtr request;
        std::string url;
    };
    request->idleId = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) {
            auto* pending = static_cast<Pending*>(data);
            // Pending is freed by the destroy notify, after this function returns or when the
            // source is removed early, so the request stays valid throughout.
            pending->request->idleId = 0;
            finishLocally(pending->request, readLocalContent(pending->url, pending->request->maxBytes));
            return G_SOURCE_REMOVE;
        },
        new Pending{request, std::move(url)}, [](gpointer data) { delete static_cast<Pending*>(data); });
}

// soup_message_new() asserts on addresses without a host; check first.
OwnedObject<SoupMessage> newGetMessage(const std::string& url)
{
    const OwnedUri uri(g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr));
    const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
    return OwnedObject<SoupMessage>(host && *host ? soup_message_new_from_uri("GET", uri.get()) : nullptr);
}

} // namespace

struct HttpFetcher::Impl {
    SoupSession* session = nullptr;
};

HttpFetcher::HttpFetcher() : impl_(std::make_unique<Impl>())
{
    // The trailing space makes libsoup append its own name and version to the user agent.
    impl_->session =
        soup_session_new_with_options("user-agent", "Zelvo/" ZELVO_VERSION " ", "max-conns-per-host", 4, nullptr);
}

HttpFetcher::~HttpFetcher()
{
    g_object_unref(impl_->session);
}

std::unique_ptr<HttpFetcher::Handle> HttpFetcher::fetch(const std::string& url, std::chrono::milliseconds timeout,
                                                        std::size_t maxBytes, Callback done, HeaderCheck check,
                                                        const Headers& headers)
{
    auto request = std::make_shared<Request>();
    request->done = std::move(done);
    request->check = std::move(check);
    request->maxBytes = maxBytes;
    request->result.finalUrl = url;
    auto handle = std::make_unique<RequestHandle>(request);
    // Negative timeouts become 0, which expires almost at once instead of meaning no limit. The
    // timer covers the whole fetch, body included.
    const guint ms = static_cast<guint>(std::clamp<long long>(timeout.count(), 0, G_MAXUINT));
    request->timeoutId = g_timeout_add(ms, onTimeout, request.get());
    if (isLocalAddress(url)) {
        scheduleLocal(request, url);
        return handle;
    }
    if (isWebAddress(url))
        request->message = newGetMessage(url);
    if (!request->message) {
        scheduleLocal(request, {}); // reports "not a loadable address"
        return handle;
    }
    SoupMessageHeaders* sent = soup_message_get_request_headers(request->message.get());
    // Replacing instead of appending leaves one value per header name.
    for (const auto& [name, value] : headers)
        soup_message_headers_replace(sent, name.c_str(), value.c_str());
    soup_session_send_async(impl_->session, request->message.get(), G_PRIORITY_DEFAULT, request->cancellable.get(),
                            onSent, hold(request));
    return handle;
}

} // namespace zelvo::engine
