#include "browser/engine/PageRequests.h"

#include "browser/engine/EngineContext.h"
#include "browser/engine/GOwned.h"
#include "browser/engine/RaiseEvent.h"

#include <webkit2/webkit2.h>

#include <algorithm>

namespace zelvo::engine {

// The reference keeps the request alive after its signal handler returns. The prompt keeps the
// origin and kind as they were when asked, and the answer is stored under them even if the view
// has moved on.
struct PageRequests::PendingPermission {
    OwnedObject<WebKitPermissionRequest> request;
    PermissionPrompt prompt;
};

struct PageRequests::PendingDialog {
    WebKitScriptDialog* dialog; // our reference, given up once it is closed
};

struct PageRequests::PendingAuth {
    OwnedObject<WebKitAuthenticationRequest> request;
    unsigned id;
};

namespace {

// Screen capture takes precedence over the device flags. Audio and video together form a kind of
// their own, so that answer is stored apart from one for the camera or the microphone alone.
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

// Tests the runtime type of the request. A type not listed becomes Unknown and still goes through
// decidePermission().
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
    // Building a std::string from a null pointer is undefined, so null becomes an empty name and
    // ends as Unknown.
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

// WebKit returns a newly allocated string, which OwnedString frees. A missing origin, or one
// without a text form, gives an empty string.
std::string originString(WebKitSecurityOrigin* origin)
{
    if (!origin)
        return {};
    const OwnedString text(webkit_security_origin_to_string(origin));
    return text ? text.get() : "";
}

} // namespace

PageRequests::PageRequests(WebKitWebView* view, EngineContext& context) : view_(view), context_(context)
{
    g_signal_connect(view_, "permission-request", G_CALLBACK(onPermissionRequest), this);
    g_signal_connect(view_, "query-permission-state", G_CALLBACK(onQueryPermissionState), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(onAuthenticateSignal), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(onScriptDialogSignal), this);
}

PageRequests::~PageRequests()
{
    // Open questions are refused while the members are still intact, since this can raise
    // onPermissionPromptsGone.
    dropPending();
    g_signal_handlers_disconnect_by_data(view_, this);
}

// Taken from the address in the view, not from the request, so whatever the page embeds is judged
// under the page's own origin. Empty while the view has no address.
std::string PageRequests::pageOrigin() const
{
    const char* uri = webkit_web_view_get_uri(view_);
    if (!uri)
        return {};
    const Owned<WebKitSecurityOrigin, webkit_security_origin_unref> origin(webkit_security_origin_new_for_uri(uri));
    return originString(origin.get());
}

int PageRequests::onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, void* self)
{
    auto* requests = static_cast<PageRequests*>(self);
    const PermissionPrompt prompt{requests->pageOrigin(), kindOf(request)};
    // Every kind is decided here; unknown ones never reach the engine's own
    // defaults, some of which allow.
    switch (decidePermission(prompt.origin, prompt.kind, requests->context_.permissionAnswers())) {
    case PermissionDecision::Allow: webkit_permission_request_allow(request); break;
    case PermissionDecision::Deny: webkit_permission_request_deny(request); break;
    case PermissionDecision::Ask: requests->askPermission(request, prompt); break;
    }
    // TRUE tells WebKit the request is handled, which holds for a question still open too, because
    // askPermission() keeps a reference to answer later.
    return TRUE;
}

void PageRequests::askPermission(WebKitPermissionRequest* request, PermissionPrompt prompt)
{
    if (!onPermissionAsked) {
        if (request)
            webkit_permission_request_deny(request);
        return;
    }
    auto pending = std::make_shared<PendingPermission>(PendingPermission{addRef(request), std::move(prompt)});
    pendingPermissions_.push_back(pending);
    std::weak_ptr<PendingPermission> weak = pending;
    raise(onPermissionAsked, pending->prompt, [this, weak](bool allow) {
        if (auto p = weak.lock())
            answerPermission(*p, allow);
    });
}

// The request is moved out and its entry removed before WebKit hears the answer, so code run by
// that call no longer finds it pending. The caller's shared pointer keeps the entry alive after
// the erase.
void PageRequests::answerPermission(PendingPermission& pending, bool allow)
{
    context_.permissionAnswers()[{pending.prompt.origin, pending.prompt.kind}] = allow;
    const OwnedObject<WebKitPermissionRequest> request = std::move(pending.request);
    std::erase_if(pendingPermissions_, [&](const auto& p) { return p.get() == &pending; });
    // Empty on a second reply made while askPermission() still holds the entry: the weak pointer
    // still locks, but the first reply took the request.
    if (!request)
        return;
    if (allow)
        webkit_permission_request_allow(request.get());
    else
        webkit_permission_request_deny(request.get());
}

void PageRequests::denyPendingPermissions()
{
    if (pendingPermissions_.empty())
        return;
    // Refused for now, not remembered: the user never answered.
    for (const auto& pending : std::exchange(pendingPermissions_, {}))
        if (pending->request)
            webkit_permission_request_deny(pending->request.get());
    raise(onPermissionPromptsGone);
}

bool PageRequests::mayDownload()
{
    if (pageDownloads_++ == 0)
        return true;
    const PermissionPrompt prompt{pageOrigin(), PermissionKind::MultipleDownloads};
    switch (decidePermission(prompt.origin, prompt.kind, context_.permissionAnswers())) {
    case PermissionDecision::Allow: return true;
    case PermissionDecision::Deny: return false;
    case PermissionDecision::Ask: break;
    }
    const bool asking = std::any_of(pendingPermissions_.begin(), pendingPermissions_.end(), [&](const auto& p) {
        return p->prompt.kind == prompt.kind && p->prompt.origin == prompt.origin;
    });
    if (!asking)
        askPermission(nullptr, prompt);
    return false;
}

// Reports what a real request would meet, without asking the user. It uses the origin WebKit gives
// for the query, and Ask leaves the state at its starting value, prompt.
int PageRequests::onQueryPermissionState(WebKitWebView*, WebKitPermissionStateQuery* query, void* self)
{
    auto* requests = static_cast<PageRequests*>(self);
    const std::string origin = originString(webkit_permission_state_query_get_security_origin(query));
    const PermissionKind kind = kindOfName(webkit_permission_state_query_get_name(query));
    WebKitPermissionState state = WEBKIT_PERMISSION_STATE_PROMPT;
    switch (decidePermission(origin, kind, requests->context_.permissionAnswers())) {
    case PermissionDecision::Allow: state = WEBKIT_PERMISSION_STATE_GRANTED; break;
    case PermissionDecision::Deny: state = WEBKIT_PERMISSION_STATE_DENIED; break;
    case PermissionDecision::Ask: break;
    }
    webkit_permission_state_query_finish(query, state);
    return TRUE;
}

int PageRequests::onAuthenticateSignal(WebKitWebView*, WebKitAuthenticationRequest* request, void* self)
{
    auto* requests = static_cast<PageRequests*>(self);
    if (!requests->onAuthenticate) {
        webkit_authentication_request_cancel(request);
        return TRUE;
    }
    // The number is raised before use, so the first request gets id 1 and the default 0 of
    // AuthRequest stays apart from it.
    auto pending = std::make_shared<PendingAuth>(PendingAuth{addRef(request), ++requests->lastAuthId_});
    requests->pendingAuths_.push_back(pending);
    // Covers WebKit withdrawing the request before the user answers. The plus sign turns the
    // lambda into a plain function pointer, as G_CALLBACK needs, so the object comes in through
    // the data argument.
    g_signal_connect(request, "cancelled", G_CALLBACK(+[](WebKitAuthenticationRequest* r, gpointer data) {
                         auto* c = static_cast<PageRequests*>(data);
                         const auto it = std::find_if(c->pendingAuths_.begin(), c->pendingAuths_.end(),
                                                      [&](const auto& p) { return p->request.get() == r; });
                         if (it == c->pendingAuths_.end())
                             return;
                         g_signal_handlers_disconnect_by_data(r, c);
                         // Copied before the erase, which can free the entry and makes the
                         // iterator invalid.
                         const unsigned id = (*it)->id;
                         c->pendingAuths_.erase(it);
                         raise(c->onAuthenticationGone, id);
                     }),
                     requests);
    // Copies the details out of the request, with missing text turned into empty strings, so the
    // handler gets plain values and no WebKit object.
    const AuthRequest asked{pending->id,
                            orEmpty(webkit_authentication_request_get_host(request)),
                            webkit_authentication_request_get_port(request),
                            orEmpty(webkit_authentication_request_get_realm(request)),
                            static_cast<bool>(webkit_authentication_request_is_for_proxy(request)),
                            static_cast<bool>(webkit_authentication_request_is_retry(request))};
    std::weak_ptr<PendingAuth> weak = pending;
    raise(requests->onAuthenticate, asked, AuthReply([requests, weak](std::optional<AuthAnswer> answer) {
              if (auto p = weak.lock())
                  requests->answerAuth(*p, std::move(answer));
          }));
    return TRUE;
}

// An empty answer cancels the request. As with permissions, the request is taken out of its entry
// first, so a repeated reply finds it gone and returns.
void PageRequests::answerAuth(PendingAuth& pending, std::optional<AuthAnswer> answer)
{
    const OwnedObject<WebKitAuthenticationRequest> request = std::move(pending.request);
    std::erase_if(pendingAuths_, [&](const auto& p) { return p.get() == &pending; });
    if (!request)
        return;
    // Disconnected before answering, so a "cancelled" signal that follows cannot reach this object
    // for a request it no longer lists.
    g_signal_handlers_disconnect_by_data(request.get(), this);
    if (answer) {
        // Kept for the run only when the user asked; never on disk.
        const auto persistence =
            answer->remember ? WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION : WEBKIT_CREDENTIAL_PERSISTENCE_NONE;
        const Owned<WebKitCredential, webkit_credential_free> credential(
            webkit_credential_new(answer->user.c_str(), answer->password.c_str(), persistence));
        webkit_authentication_request_authenticate(request.get(), credential.get());
    } else {
        webkit_authentication_request_cancel(request.get());
    }
}

int PageRequests::onScriptDialogSignal(WebKitWebView*, WebKitScriptDialog* dialog, void* self)
{
    auto* requests = static_cast<PageRequests*>(self);
    if (!requests->onScriptDialog || requests->dialog_)
        return FALSE;
    ScriptDialog asked;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: asked.kind = ScriptDialog::Kind::Alert; break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: asked.kind = ScriptDialog::Kind::Confirm; break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        asked.kind = ScriptDialog::Kind::Prompt;
        asked.promptText = orEmpty(webkit_script_dialog_prompt_get_default_text(dialog));
        break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: asked.kind = ScriptDialog::Kind::LeavePage; break;
    }
    asked.origin = requests->pageOrigin();
    asked.message = orEmpty(webkit_script_dialog_get_message(dialog));
    requests->dialog_ = std::make_shared<PendingDialog>(PendingDialog{webkit_script_dialog_ref(dialog)});
    std::weak_ptr<PendingDialog> weak = requests->dialog_;
    raise(requests->onScriptDialog, asked, [requests, weak](bool ok, const std::string& text) {
        if (const auto pending = weak.lock(); pending && pending == requests->dialog_)
            requests->answerDialog(ok, text);
    });
    return TRUE;
}

void PageRequests::answerDialog(bool ok, const std::string& text)
{
    WebKitScriptDialog* dialog = std::exchange(dialog_, nullptr)->dialog;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: webkit_script_dialog_confirm_set_confirmed(dialog, ok); break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        if (ok)
            webkit_script_dialog_prompt_set_text(dialog, text.c_str());
        break;
    case WEBKIT_SCRIPT_DIALOG_ALERT: break;
    }
    answered_.push_back(dialog);
    if (!closeAnsweredId_)
        closeAnsweredId_ = g_idle_add(onCloseAnswered, this);
}

int PageRequests::onCloseAnswered(void* self)
{
    auto* requests = static_cast<PageRequests*>(self);
    requests->closeAnsweredId_ = 0;
    requests->closeAnsweredDialogs();
    return G_SOURCE_REMOVE;
}

// Closing lets the page go on; it must happen while the view still exists.
void PageRequests::closeAnsweredDialogs()
{
    if (closeAnsweredId_)
        g_source_remove(std::exchange(closeAnsweredId_, 0));
    for (WebKitScriptDialog* dialog : std::exchange(answered_, {})) {
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
    }
}

void PageRequests::dropPending()
{
    if (dialog_) {
        answered_.push_back(std::exchange(dialog_, nullptr)->dialog);
        raise(onScriptDialogGone);
    }
    closeAnsweredDialogs();
    denyPendingPermissions();
    for (const auto& pending : std::exchange(pendingAuths_, {})) {
        g_signal_handlers_disconnect_by_data(pending->request.get(), this);
        webkit_authentication_request_cancel(pending->request.get());
    }
}

} // namespace zelvo::engine
