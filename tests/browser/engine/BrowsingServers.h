/*
 * Provides two small loopback HTTP servers for engine tests, each bound to port 0 so that the
 * system picks a free port, which is then read back for url(). RawServer writes prepared bytes
 * without looking at the request, so a test can send a response that breaks off or never ends.
 * PageServer leaves the protocol to libsoup and serves a well-formed page over TLS or behind a
 * login. Both answer from main loop callbacks, so a test has to run the loop while it waits; a
 * blocking client on the same thread would get no answer.
 */
#pragma once

#include "support/TempDir.h"

#include <libsoup/soup.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace zelvo::test {

// An HTTP server on 127.0.0.1 that answers every connection with `head`
// and the first part of a body, then either closes the connection (a
// download that breaks off) or holds it open (one that never ends).
class RawServer {
public:
    // `bodyStart` is meant to be shorter than the Content-Length given in `head`; that gap is what
    // makes the transfer incomplete for the client.
    RawServer(std::string head, std::string bodyStart, bool hold);
    ~RawServer();
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    static gboolean onIncoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self);
    GSocketService* service_ = nullptr;
    std::string head_;
    std::string body_;
    bool hold_;
    int port_ = 0;
    // Connections kept open when hold_ is set. Each entry owns one reference, taken in onIncoming
    // and dropped in the destructor.
    std::vector<GSocketConnection*> held_;
};

// A SoupServer on 127.0.0.1 for one fixed page, optionally over TLS with a
// self-signed certificate made for the test, or behind Basic authentication.
class PageServer {
public:
    enum class Kind { Tls, BasicAuth };
    PageServer(Kind kind, std::string page);
    ~PageServer();
    // False when the TLS certificate could not be made. The constructor then returned early and
    // port_ is still 0, so ask this before using url().
    bool ready() const { return server_ != nullptr; }
    std::string url(const std::string& path) const;
    int hits() const { return hits_; }

private:
    Kind kind_;
    std::string page_;
    SoupServer* server_ = nullptr;
    int port_ = 0;
    // Counts answered pages. A request with missing or wrong credentials is turned away by libsoup
    // before the handler runs and does not count.
    int hits_ = 0;
    // Holds key.pem and cert.pem for the TLS kind; the BasicAuth kind puts nothing in it.
    TempDir dir_;
};

inline RawServer::RawServer(std::string head, std::string bodyStart, bool hold)
    : head_(std::move(head)), body_(std::move(bodyStart)), hold_(hold)
{
    service_ = g_socket_service_new();
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* effective = nullptr;
    // The address asked for has port 0; the one really bound, with its port number, comes back in
    // `effective`.
    g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP,
                                  nullptr, &effective, nullptr);
    if (effective)
        port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(effective));
    g_clear_object(&effective);
    g_object_unref(address);
    g_object_unref(loopback);
    g_signal_connect(service_, "incoming", G_CALLBACK(onIncoming), this);
    g_socket_service_start(service_);
}

inline RawServer::~RawServer()
{
    // No new connection may reach onIncoming once destruction begins, since the handler works on
    // this object. Disconnecting it also covers the case that something else still holds a
    // reference to the service.
    g_socket_service_stop(service_);
    g_signal_handlers_disconnect_by_data(service_, this);
    for (GSocketConnection* c : held_) {
        // Closing ends a download that is still waiting for the rest of its body.
        g_io_stream_close(G_IO_STREAM(c), nullptr, nullptr);
        g_object_unref(c);
    }
    g_object_unref(service_);
}

inline gboolean RawServer::onIncoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self)
{
    auto* server = static_cast<RawServer*>(self);
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
    const std::string data = server->head_ + server->body_;
    // The whole answer goes out at once, before the client's request has been read.
    g_output_stream_write_all(out, data.data(), data.size(), nullptr, nullptr, nullptr);
    g_output_stream_flush(out, nullptr, nullptr);
    // The service drops its own reference after the signal, and a connection closes with its last
    // reference. Holding it open therefore takes a reference of our own.
    if (server->hold_)
        server->held_.push_back(G_SOCKET_CONNECTION(g_object_ref(connection)));
    else
        g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
}

namespace detail {

// `data` is the pair made in the PageServer constructor: pointers to the page text and to the hit
// counter, both members of that PageServer. SOUP_MEMORY_COPY gives the message its own copy of the
// page, so a response being sent does not depend on page_.
inline void answerPage(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer data)
{
    auto* self = static_cast<std::pair<std::string*, int*>*>(data);
    ++*self->second;
    soup_server_message_set_status(msg, 200, nullptr);
    soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_COPY, self->first->data(),
                                     self->first->size());
}

} // namespace detail

inline PageServer::PageServer(Kind kind, std::string page) : kind_(kind), page_(std::move(page))
{
    GTlsCertificate* certificate = nullptr;
    if (kind_ == Kind::Tls) {
        // This needs the openssl program. If it fails, server_ stays null and ready() returns
        // false. -nodes leaves the key without a passphrase so that it loads unattended, and the
        // quotes keep a folder name with spaces in one piece.
        const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '"
            + (dir_ / "key.pem").string() + "' -out '" + (dir_ / "cert.pem").string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            return;
        certificate =
            g_tls_certificate_new_from_files((dir_ / "cert.pem").c_str(), (dir_ / "key.pem").c_str(), nullptr);
        if (!certificate)
            return;
    }
    // The certificate is null for BasicAuth. The server takes its own reference, so ours can be
    // dropped right after.
    server_ = soup_server_new("tls-certificate", certificate, nullptr);
    g_clear_object(&certificate);
    // The pair holds addresses of members, not copies, so the handler sees the current values.
    // libsoup deletes the pair through the lambda when the handler is removed.
    auto* data = new std::pair<std::string*, int*>(&page_, &hits_);
    soup_server_add_handler(server_, nullptr, detail::answerPage, data,
                            [](gpointer d) { delete static_cast<std::pair<std::string*, int*>*>(d); });
    if (kind_ == Kind::BasicAuth) {
        SoupAuthDomain* domain = soup_auth_domain_basic_new("realm", "Zelvo test", nullptr);
        soup_auth_domain_add_path(domain, "/");
        soup_auth_domain_basic_set_auth_callback(
            domain,
            [](SoupAuthDomain*, SoupServerMessage*, const char* user, const char* password, gpointer) -> gboolean {
                // g_strcmp0 accepts null pointers, so missing credentials simply do not match.
                return g_strcmp0(user, "ada") == 0 && g_strcmp0(password, "lovelace") == 0;
            },
            nullptr, nullptr);
        soup_server_add_auth_domain(server_, domain);
        g_object_unref(domain);
    }
    const auto options = kind_ == Kind::Tls ? SOUP_SERVER_LISTEN_HTTPS : static_cast<SoupServerListenOptions>(0);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    soup_server_listen(server_, address, options, nullptr);
    g_object_unref(address);
    g_object_unref(loopback);
    // The port is known only after listening. If that failed the list is empty and port_ stays 0.
    GSList* uris = soup_server_get_uris(server_);
    if (uris)
        port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

inline PageServer::~PageServer()
{
    if (server_) {
        // Closes the listening socket and open connections even if something else still holds a
        // reference to the server.
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
}

inline std::string PageServer::url(const std::string& path) const
{
    return std::string(kind_ == Kind::Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace zelvo::test
