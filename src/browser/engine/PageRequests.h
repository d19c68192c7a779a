#pragma once

#include "browser/Permissions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPermissionRequest WebKitPermissionRequest;
typedef struct _WebKitPermissionStateQuery WebKitPermissionStateQuery;
typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;
typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace zelvo::engine {

class EngineContext;

// What a page asks of the user while it runs: permissions, passwords and
// its own dialogs (alert, confirm, prompt, leaving a page).
// Every question is answered once; one left unanswered when the page goes
// is refused.
class PageRequests {
public:
    PageRequests(WebKitWebView* view, EngineContext& context);
    ~PageRequests();
    PageRequests(const PageRequests&) = delete;
    PageRequests& operator=(const PageRequests&) = delete;

    // A site asks for a user name and password. Call `answer` once, with
    // nullopt to refuse; it does nothing once the request has gone.
    struct AuthRequest {
        unsigned id = 0; // names the request in onAuthenticationGone
        std::string host;
        unsigned port = 0;
        std::string realm;
        bool forProxy = false;
        bool retry = false; // the last answer was wrong
    };
    struct AuthAnswer {
        std::string user;
        std::string password;
        bool remember = false; // for this run only
    };
    using AuthReply = std::function<void(std::optional<AuthAnswer>)>;
    std::function<void(const AuthRequest&, AuthReply answer)> onAuthenticate;
    // The site stopped waiting for request `id` (its load was stopped or replaced).
    std::function<void(unsigned id)> onAuthenticationGone;

    // A site asks for a permission the user has not answered in this run.
    // Call `answer` once; the answer holds for the site and kind until the
    // program ends. Without a handler, or without an answer before the
    // next navigation, the request is refused.
    struct PermissionPrompt {
        std::string origin;
        PermissionKind kind = PermissionKind::Unknown;
    };
    std::function<void(const PermissionPrompt&, std::function<void(bool allow)> answer)> onPermissionAsked;
    std::function<void()> onPermissionPromptsGone;

    // The page's alert, confirm or prompt, or its question whether to leave
    // it. The page waits, and only one is open at a time. Call `answer` once:
    // ok is OK or Leave, text is the prompt's answer. Without a handler the
    // engine shows its own. When the page's process ends first, the question
    // goes away unanswered (onScriptDialogGone).
    struct ScriptDialog {
        enum class Kind { Alert, Confirm, Prompt, LeavePage };
        Kind kind = Kind::Alert;
        std::string origin;
        std::string message; // as the page gave it
        std::string promptText; // the prompt's starting answer
    };
    using ScriptDialogReply = std::function<void(bool ok, const std::string& text)>;
    std::function<void(const ScriptDialog&, ScriptDialogReply answer)> onScriptDialog;
    std::function<void()> onScriptDialogGone;

    // A download the page started. The first since the user last asked for
    // a page is the user's; after that the site needs the user's leave, asked
    // once with the other permissions, and until then its downloads are
    // refused.
    bool mayDownload();
    // The user asked for a page (an address, a link they clicked) or opened
    // the page's menu, whose downloads are theirs.
    void userAskedForAPage() { pageDownloads_ = 0; }

    // The page is being left: its permission questions are refused.
    void denyPendingPermissions();
    // The page is gone: every question is refused.
    void dropPending();

private:
    struct PendingPermission;
    struct PendingAuth;
    struct PendingDialog;

    static int onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, void* self);
    static int onQueryPermissionState(WebKitWebView* view, WebKitPermissionStateQuery* query, void* self);
    static int onAuthenticateSignal(WebKitWebView* view, WebKitAuthenticationRequest* request, void* self);
    static int onScriptDialogSignal(WebKitWebView* view, WebKitScriptDialog* dialog, void* self);
    static int onCloseAnswered(void* self);

    // `request` is null for a question of Zelvo's own (several downloads).
    void askPermission(WebKitPermissionRequest* request, PermissionPrompt prompt);
    void answerPermission(PendingPermission& pending, bool allow);
    void answerAuth(PendingAuth& pending, std::optional<AuthAnswer> answer);
    void answerDialog(bool ok, const std::string& text);
    void closeAnsweredDialogs();
    std::string pageOrigin() const;

    WebKitWebView* view_;
    EngineContext& context_;
    std::vector<std::shared_ptr<PendingPermission>> pendingPermissions_;
    std::vector<std::shared_ptr<PendingAuth>> pendingAuths_;
    unsigned lastAuthId_ = 0;
    unsigned pageDownloads_ = 0;
    std::shared_ptr<PendingDialog> dialog_; // on show, unanswered
    // Answered, to be closed outside the engine's signal: closing a dialog
    // from inside it makes WebKitGTK 2.50 crash.
    std::vector<WebKitScriptDialog*> answered_;
    unsigned closeAnsweredId_ = 0;
};

} // namespace zelvo::engine
