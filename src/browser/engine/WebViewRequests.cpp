// What pages ask of a web view beyond loading: permissions, passwords,
// full screen, and what a certificate or crash turns into. Also find and print.
#include "browser/engine/WebViewControl.h"

#include "browser/BrowsingPages.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/GOwned.h"

#include <webkit2/webkit2.h>

#include <algorithm>

namespace zelvo::engine {

struct WebViewControl::PendingPermission {
    OwnedObject<WebKitPermissionRequest> request;
    PermissionPrompt prompt;
};

struct WebViewControl::PendingAuth {
    OwnedObject<WebKitAuthenticationRequest> request;
    unsigned id;
};

namespace {

PermissionKind userMediaKind(WebKitUserMediaPermissionRequest* request)
{
    if (webkit_user_media_permission_is_for_display_device(request))
        return PermissionKind::Screen;
    const bool audio = webkit_user_media_permission_is_for_audio_device(request);
    const bool video = webkit_user_media_permission_is_for_video_device(request);
    if (audio && video)
        return PermissionKind::CameraAndMicrophone;
    if (video)
        return PermissionKind::Camera;
    return audio ? PermissionKind::Microphone : PermissionKind::Unknown;
}

PermissionKind kindOf(WebKitPermissionRequest* request)
{
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))
        return PermissionKind::Geolocation;
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
        return PermissionKind::Notifications;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request))
        return userMediaKind(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request));
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request))
        return PermissionKind::PointerLock;
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request))
        return PermissionKind::Clipboard;
    if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request))
        return PermissionKind::DeviceInfo;
    if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request))
        return PermissionKind::MediaKeys;
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request))
        return PermissionKind::StorageAccess;
    return PermissionKind::Unknown;
}

// The Permissions API names of the kinds a page may query.
PermissionKind kindOfName(const char* name)
{
    const std::string n = name ? name : "";
    if (n == "geolocation")
        return PermissionKind::Geolocation;
    if (n == "notifications")
        return PermissionKind::Notifications;
    if (n == "camera")
        return PermissionKind::Camera;
    if (n == "microphone")
        return PermissionKind::Microphone;
    return PermissionKind::Unknown;
}

std::string originString(WebKitSecurityOrigin* origin)
{
    if (!origin)
        return {};
    const OwnedString text(webkit_security_origin_to_string(origin));
    return text ? text.get() : "";
}

std::string text(const char* s)
{
    return s ? s : "";
}

template <typename F>
void raise(const F& event, auto&&... args)
{
    if (auto copy = event)
        copy(args...);
}

} // namespace

void WebViewControl::connectRequestSignals()
{
    g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(onLoadFailedWithTlsErrors), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(onPermissionRequest), this);
    g_signal_connect(view_, "query-permission-state", G_CALLBACK(onQueryPermissionState), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(onAuthenticateSignal), this);
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(onEnterFullScreen), this);
    g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(onLeaveFullScreen), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(onContextMenu), this);
    g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(onResponsive), this);
    WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
    g_signal_connect(finder, "counted-matches", G_CALLBACK(onCountedMatches), this);
    g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(onFailedToFindText), this);
}

std::string WebViewControl::pageOrigin() const
{
    const char* uri = webkit_web_view_get_uri(view_);
    if (!uri)
        return {};
    const Owned<WebKitSecurityOrigin, webkit_security_origin_unref> origin(webkit_security_origin_new_for_uri(uri));
    return originString(origin.get());
}

int WebViewControl::onLoadFailedWithTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate*, unsigned errors,
                                              void* self)
{
    // No way past a refused certificate: the load ends on our page.
    auto* control = static_cast<WebViewControl*>(self);
    const std::string address = uri ? uri : "";
    const OwnedUri parsed(g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr));
    const std::string host = parsed && g_uri_get_host(parsed.get()) ? g_uri_get_host(parsed.get()) : address;
    control->showErrorPage(TlsErrorPage(host, address, errors), address);
    return TRUE;
}

int WebViewControl::onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    const PermissionPrompt prompt{control->pageOrigin(), kindOf(request)};
    // Every kind is decided here; unknown ones never reach the engine's own
    // defaults, some of which allow.
    switch (decidePermission(prompt.origin, prompt.kind, control->context_.permissionAnswers())) {
    case PermissionDecision::Allow: webkit_permission_request_allow(request); break;
    case PermissionDecision::Deny: webkit_permission_request_deny(request); break;
    case PermissionDecision::Ask: control->askPermission(request, prompt); break;
    }
    return TRUE;
}

void WebViewControl::askPermission(WebKitPermissionRequest* request, PermissionPrompt prompt)
{
    if (!onPermissionAsked) {
        webkit_permission_request_deny(request);
        return;
    }
    auto pending = std::make_shared<PendingPermission>(
        PendingPermission{addRef(request), std::move(prompt)});
    pendingPermissions_.push_back(pending);
    std::weak_ptr<PendingPermission> weak = pending;
    raise(onPermissionAsked, pending->prompt, [this, weak](bool allow) {
        if (auto p = weak.lock())
            answerPermission(*p, allow);
    });
}

void WebViewControl::answerPermission(PendingPermission& pending, bool allow)
{
    context_.permissionAnswers()[{pending.prompt.origin, pending.prompt.kind}] = allow;
    const OwnedObject<WebKitPermissionRequest> request = std::move(pending.request);
    std::erase_if(pendingPermissions_, [&](const auto& p) { return p.get() == &pending; });
    if (!request)
        return;
    if (allow)
        webkit_permission_request_allow(request.get());
    else
        webkit_permission_request_deny(request.get());
}

void WebViewControl::denyPendingPermissions()
{
    if (pendingPermissions_.empty())
        return;
    // Refused for now, not remembered: the user never answered.
    for (const auto& pending : std::exchange(pendingPermissions_, {}))
        webkit_permission_request_deny(pending->request.get());
    raise(onPermissionPromptsGone);
}

int WebViewControl::onQueryPermissionState(WebKitWebView*, WebKitPermissionStateQuery* query, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    const std::string origin = originString(webkit_permission_state_query_get_security_origin(query));
    const PermissionKind kind = kindOfName(webkit_permission_state_query_get_name(query));
    WebKitPermissionState state = WEBKIT_PERMISSION_STATE_PROMPT;
    switch (decidePermission(origin, kind, control->context_.permissionAnswers())) {
    case PermissionDecision::Allow: state = WEBKIT_PERMISSION_STATE_GRANTED; break;
    case PermissionDecision::Deny: state = WEBKIT_PERMISSION_STATE_DENIED; break;
    case PermissionDecision::Ask: break;
    }
    webkit_permission_state_query_finish(query, state);
    return TRUE;
}

int WebViewControl::onAuthenticateSignal(WebKitWebView*, WebKitAuthenticationRequest* request, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    if (!control->onAuthenticate) {
        webkit_authentication_request_cancel(request);
        return TRUE;
    }
    auto pending = std::make_shared<PendingAuth>(
        PendingAuth{addRef(request), ++control->lastAuthId_});
    control->pendingAuths_.push_back(pending);
    g_signal_connect(request, "cancelled", G_CALLBACK(+[](WebKitAuthenticationRequest* r, gpointer data) {
        auto* c = static_cast<WebViewControl*>(data);
        const auto it = std::find_if(c->pendingAuths_.begin(), c->pendingAuths_.end(),
                                     [&](const auto& p) { return p->request.get() == r; });
        if (it == c->pendingAuths_.end())
            return;
        g_signal_handlers_disconnect_by_data(r, c);
        const unsigned id = (*it)->id;
        c->pendingAuths_.erase(it);
        raise(c->onAuthenticationGone, id);
    }), control);
    const AuthRequest asked{pending->id, text(webkit_authentication_request_get_host(request)),
                            webkit_authentication_request_get_port(request),
                            text(webkit_authentication_request_get_realm(request)),
                            static_cast<bool>(webkit_authentication_request_is_for_proxy(request)),
                            static_cast<bool>(webkit_authentication_request_is_retry(request))};
    std::weak_ptr<PendingAuth> weak = pending;
    raise(control->onAuthenticate, asked, AuthReply([control, weak](std::optional<AuthAnswer> answer) {
        if (auto p = weak.lock())
            control->answerAuth(*p, std::move(answer));
    }));
    return TRUE;
}

void WebViewControl::answerAuth(PendingAuth& pending, std::optional<AuthAnswer> answer)
{
    const OwnedObject<WebKitAuthenticationRequest> request = std::move(pending.request);
    std::erase_if(pendingAuths_, [&](const auto& p) { return p.get() == &pending; });
    if (!request)
        return;
    g_signal_handlers_disconnect_by_data(request.get(), this);
    if (answer) {
        // Kept for the run only when the user asked; never on disk.
        const auto persistence = answer->remember ? WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION
                                                  : WEBKIT_CREDENTIAL_PERSISTENCE_NONE;
        const Owned<WebKitCredential, webkit_credential_free> credential(
            webkit_credential_new(answer->user.c_str(), answer->password.c_str(), persistence));
        webkit_authentication_request_authenticate(request.get(), credential.get());
    } else {
        webkit_authentication_request_cancel(request.get());
    }
}

void WebViewControl::dropPendingRequests()
{
    denyPendingPermissions();
    for (const auto& pending : std::exchange(pendingAuths_, {})) {
        g_signal_handlers_disconnect_by_data(pending->request.get(), this);
        webkit_authentication_request_cancel(pending->request.get());
    }
}

int WebViewControl::onEnterFullScreen(WebKitWebView*, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    control->fullScreen_ = true;
    raise(control->onFullScreen, true);
    return FALSE;
}

int WebViewControl::onLeaveFullScreen(WebKitWebView*, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    control->fullScreen_ = false;
    raise(control->onFullScreen, false);
    return FALSE;
}

namespace {

struct OpenHere {
    WebViewControl* control;
    std::string uri;
};

WebKitContextMenuItem* openHereItem(WebViewControl* control, const char* name, const char* label,
                                    const std::string& uri)
{
    const OwnedObject<GSimpleAction> action(g_simple_action_new(name, nullptr));
    g_signal_connect_data(
        action.get(), "activate",
        G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
            auto* open = static_cast<OpenHere*>(data);
            open->control->Navigate(open->uri);
        }),
        new OpenHere{control, uri}, [](gpointer data, GClosure*) { delete static_cast<OpenHere*>(data); },
        GConnectFlags(0));
    return webkit_context_menu_item_new_from_gaction(G_ACTION(action.get()), label, nullptr);
}

} // namespace

// Zelvo opens no windows of its own for pages, so "Open ... in New Window"
// would only open in this pane under a misleading name. Links keep their
// "Open Link"; pictures and media get an item that opens them here.
int WebViewControl::onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                  void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        WebKitContextMenuItem* replacement = nullptr;
        switch (webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
            replacement = openHereItem(control, "open-image", "Open _Image",
                                       text(webkit_hit_test_result_get_image_uri(hit)));
            break;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
            replacement = openHereItem(control, "open-video", "Open _Video",
                                       text(webkit_hit_test_result_get_media_uri(hit)));
            break;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
            replacement = openHereItem(control, "open-audio", "Open _Audio",
                                       text(webkit_hit_test_result_get_media_uri(hit)));
            break;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW: break;
        default: continue;
        }
        webkit_context_menu_remove(menu, item);
        if (replacement)
            webkit_context_menu_insert(menu, replacement, static_cast<gint>(i));
    }
    return FALSE;
}

void WebViewControl::find(const std::string& text)
{
    findText_ = text;
    WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
    if (text.empty()) {
        webkit_find_controller_search_finish(finder);
        raise(onFindResult, 0u);
        return;
    }
    const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
    webkit_find_controller_count_matches(finder, text.c_str(), options, G_MAXUINT);
    webkit_find_controller_search(finder, text.c_str(), options, G_MAXUINT);
}

void WebViewControl::findNext()
{
    if (!findText_.empty())
        webkit_find_controller_search_next(webkit_web_view_get_find_controller(view_));
}

void WebViewControl::findPrevious()
{
    if (!findText_.empty())
        webkit_find_controller_search_previous(webkit_web_view_get_find_controller(view_));
}

void WebViewControl::endFind()
{
    findText_.clear();
    webkit_find_controller_search_finish(webkit_web_view_get_find_controller(view_));
}

void WebViewControl::onCountedMatches(WebKitFindController*, unsigned count, void* self)
{
    raise(static_cast<WebViewControl*>(self)->onFindResult, count);
}

void WebViewControl::onFailedToFindText(WebKitFindController*, void* self)
{
    raise(static_cast<WebViewControl*>(self)->onFindResult, 0u);
}

void WebViewControl::print(GtkWindow* parent)
{
    const OwnedObject<WebKitPrintOperation> operation(webkit_print_operation_new(view_));
    webkit_print_operation_run_dialog(operation.get(), parent);
}

bool WebViewControl::responsive() const
{
    return webkit_web_view_get_is_web_process_responsive(view_);
}

void WebViewControl::onResponsive(WebKitWebView* view, GParamSpec*, void* self)
{
    raise(static_cast<WebViewControl*>(self)->onResponsiveChanged,
          static_cast<bool>(webkit_web_view_get_is_web_process_responsive(view)));
}

void WebViewControl::terminateWebProcess()
{
    webkit_web_view_terminate_web_process(view_);
}

} // namespace zelvo::engine
