/*
 * Answers HTTP requests from a table of routes, inside the main loop of the thread that made the
 * server, so a test must keep that loop running to get an answer. One handler takes every path: it
 * records the request, looks up the route, then answers at once, pauses the message for a timer,
 * or parks it until the server is destroyed. The request log, the header log and the routes are
 * shared between the handler and the test without a lock.
 */
#include "support/LoopbackServer.h"

#include "base/StallMonitor.h"

#include <libsoup/soup.h>

#include <stdexcept>

namespace zelvo::test {

struct LoopbackServer::Impl {
    SoupServer* server = nullptr;
    std::map<std::string, std::function<Response(const std::string&)>> routes;
    // Each entry holds one reference, given back in the destructor.
    std::vector<SoupServerMessage*> parked; // "never" answers, released at the end
    LoopbackServer* owner = nullptr;
};

namespace {

// The body is copied into the message, because the delayed path deletes its response right after
// this call.
void fill(SoupServerMessage* msg, const LoopbackServer::Response& r)
{
    soup_server_message_set_status(msg, static_cast<guint>(r.status), nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    for (const auto& [k, v] : r.headers)
        soup_message_headers_replace(headers, k.c_str(), v.c_str());
    soup_server_message_set_response(msg, r.contentType.c_str(), SOUP_MEMORY_COPY, r.body.data(), r.body.size());
}

} // namespace

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>())
{
    impl_->owner = this;
    impl_->server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(
        impl_->server, nullptr,
        [](SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
            // Benchmarks serve from the window's own thread: their stall
            // reports must tell this work from the program's.
            const stalls::Scope scope("test server: answers a request");
            auto* impl = static_cast<Impl*>(data);
            GUri* uri = soup_server_message_get_uri(msg);
            const char* q = g_uri_get_query(uri);
            const std::string query = q ? q : "";
            // Logged before the route lookup, so requests that end in 404 count too. A path "/a"
            // with query "x=1" is stored as "/a?x=1".
            impl->owner->requests_.push_back(std::string(path) + (query.empty() ? "" : "?" + query));
            std::map<std::string, std::string> received;
            SoupMessageHeadersIter iter;
            soup_message_headers_iter_init(&iter, soup_server_message_get_request_headers(msg));
            const char* name = nullptr;
            const char* value = nullptr;
            while (soup_message_headers_iter_next(&iter, &name, &value)) {
                gchar* lower = g_ascii_strdown(name, -1);
                // A header sent twice keeps its last value only.
                received[lower] = value;
                g_free(lower);
            }
            impl->owner->requestHeaders_.push_back(std::move(received));
            // The match is on the exact path; the query plays no part in it and goes to the
            // route's function instead.
            auto it = impl->routes.find(path);
            if (it == impl->routes.end()) {
                soup_server_message_set_status(msg, 404, nullptr);
                return;
            }
            const Response r = it->second(query);
            // Tested before the delay, so a response with both set is never answered by the timer.
            if (r.never) {
                // The extra reference keeps the message valid after the handler returns.
                g_object_ref(msg);
                soup_server_message_pause(msg);
                impl->parked.push_back(msg);
                return;
            }
            if (r.delay.count() > 0) {
                g_object_ref(msg);
                soup_server_message_pause(msg);
                // The response is a local of this call, so the timer gets its own copy on the heap
                // and deletes it once the answer is filled in.
                auto* pending = new std::pair<SoupServerMessage*, Response>(msg, r);
                g_timeout_add(
                    static_cast<guint>(r.delay.count()),
                    [](gpointer p) {
                        auto* pr = static_cast<std::pair<SoupServerMessage*, Response>*>(p);
                        fill(pr->first, pr->second);
                        // The message must be filled before it is resumed, as resuming lets the
                        // reply go out.
                        soup_server_message_unpause(pr->first);
                        g_object_unref(pr->first);
                        delete pr;
                        return G_SOURCE_REMOVE;
                    },
                    pending);
                return;
            }
            fill(msg, r);
        },
        impl_.get(), nullptr);

    GError* error = nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    // Port 0 lets the system pick a free port; the real number is read back from the server's URI
    // below.
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    g_object_unref(loopback);
    if (!soup_server_listen(impl_->server, address, static_cast<SoupServerListenOptions>(0), &error)) {
        g_object_unref(address);
        const std::string message = error ? error->message : "listen failed";
        g_clear_error(&error);
        throw std::runtime_error(message);
    }
    g_object_unref(address);
    GSList* uris = soup_server_get_uris(impl_->server);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

LoopbackServer::~LoopbackServer()
{
    // Parked requests get a 503 while the server is still connected, and only then is their
    // reference dropped.
    for (SoupServerMessage* msg : impl_->parked) {
        soup_server_message_set_status(msg, 503, nullptr);
        soup_server_message_unpause(msg);
        g_object_unref(msg);
    }
    soup_server_disconnect(impl_->server);
    g_object_unref(impl_->server);
}

void LoopbackServer::route(const std::string& path, Response response)
{
    // The response is captured by value, so each request gets the same answer whatever the caller
    // does with its own copy.
    impl_->routes[path] = [response](const std::string&) { return response; };
}

void LoopbackServer::route(const std::string& path, std::function<Response(const std::string&)> handler)
{
    impl_->routes[path] = std::move(handler);
}

std::string LoopbackServer::base() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

int LoopbackServer::hits(const std::string& path) const
{
    int n = 0;
    // The "?" keeps longer paths out: "/a" counts "/a" and "/a?x=1" but not "/ab".
    for (const auto& r : requests_)
        if (r == path || r.starts_with(path + "?"))
            ++n;
    return n;
}

} // namespace zelvo::test
