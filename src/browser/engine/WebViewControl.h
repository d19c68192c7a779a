#pragma once

#include "browser/BrowserControl.h"
#include "browser/Permissions.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _GError GError;
typedef struct _GParamSpec GParamSpec;
typedef struct _GCancellable GCancellable;
typedef struct _GtkWindow GtkWindow;
typedef struct _GTlsCertificate GTlsCertificate;
typedef struct _WebKitPermissionRequest WebKitPermissionRequest;
typedef struct _WebKitPermissionStateQuery WebKitPermissionStateQuery;
typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;
typedef struct _WebKitFindController WebKitFindController;
typedef struct _WebKitContextMenu WebKitContextMenu;
typedef struct _WebKitHitTestResult WebKitHitTestResult;
typedef union _GdkEvent GdkEvent;

namespace zelvo::engine {

class EngineContext;

// The visible browser control of the panes and the help window: a web view
// in the program's one engine context. Put widget() into a container; when
// that container is a GtkFixed or GtkLayout, Left and Top move it there.
class WebViewControl : public BrowserControl {
public:
    explicit WebViewControl(EngineContext& context, std::string homePage = "about:blank");
    ~WebViewControl() override;
    WebViewControl(const WebViewControl&) = delete;
    WebViewControl& operator=(const WebViewControl&) = delete;

    GtkWidget* widget() const;
    void setHomePage(std::string address) { homePage_ = std::move(address); }
    const std::string& homePage() const { return homePage_; }
    // How long Document() waits for the page to answer.
    void setDocumentTimeout(std::chrono::milliseconds timeout) { documentTimeout_ = timeout; }

    // A main-frame response the view cannot show (an archive, a program) or
    // one sent as an attachment goes to the engine's downloads instead of
    // being loaded, and is announced here.
    std::function<void(const std::string& uri)> onDownloadRequested;

    // A site asks for a user name and password. Call `answer` once, with
    // nullopt to refuse; it does nothing once the request has gone.
    struct AuthRequest {
        unsigned id = 0;  // names the request in onAuthenticationGone
        std::string host;
        unsigned port = 0;
        std::string realm;
        bool forProxy = false;
        bool retry = false;  // the last answer was wrong
    };
    struct AuthAnswer {
        std::string user;
        std::string password;
        bool remember = false;  // for this run only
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

    // The page entered or left full screen (a video, a game).
    std::function<void(bool fullScreen)> onFullScreen;
    bool fullScreen() const { return fullScreen_; }

    // Find in page, case-insensitive and wrapping around; results come
    // through onFindResult (matches is 0 when nothing was found).
    void find(const std::string& text);
    void findNext();
    void findPrevious();
    void endFind();
    std::function<void(unsigned matches)> onFindResult;

    // The page's web process stopped answering (a script that never ends) or
    // answers again.
    std::function<void(bool responsive)> onResponsiveChanged;
    bool responsive() const;

    void print(GtkWindow* parent);
    // Ends the page's web process, as a crash would.
    void terminateWebProcess();
    // Showing the message of a page whose process ended; Refresh loads it again.
    bool crashed() const { return crashed_; }

    bool Navigate(const std::string& address) override;
    bool GoHome() override;
    bool GoBack() override;
    bool GoForward() override;
    bool Refresh() override;
    bool Stop() override;

    bool Busy() const override;
    std::string LocationURL() const override;
    std::string LocationName() const override;
    std::optional<std::string> Document() override;

    bool ExecWB(int command, int option, std::optional<int> in, int& out) override;

    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override;
    double Left() const override { return left_; }
    double Top() const override { return top_; }
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void SetLeft(double twips) override;
    void SetTop(double twips) override;
    void SetWidth(double twips) override;
    void SetHeight(double twips) override;

private:
    void connectSignals();
    void applyPosition();
    void applySize();
    void requestedLoad();
    void beginFinishing();
    void completeLoad();
    void armFallback(std::chrono::milliseconds delay);
    void disarm();

    // Signal handlers; WebKit's enums arrive as int.
    static void onLoadChanged(WebKitWebView* view, int event, void* self);
    static int onLoadFailed(WebKitWebView* view, int event, const char* uri, GError* error, void* self);
    static void onTitle(WebKitWebView* view, GParamSpec* pspec, void* self);
    static void onEstimatedLoadProgress(WebKitWebView* view, GParamSpec* pspec, void* self);
    static int onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, int type, void* self);
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, void* self);
    static void onWebProcessTerminated(WebKitWebView* view, int reason, void* self);
    static int onLoadFailedWithTlsErrors(WebKitWebView* view, const char* uri, GTlsCertificate* certificate,
                                         unsigned errors, void* self);
    static int onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, void* self);
    static int onQueryPermissionState(WebKitWebView* view, WebKitPermissionStateQuery* query, void* self);
    static int onAuthenticateSignal(WebKitWebView* view, WebKitAuthenticationRequest* request, void* self);
    static int onEnterFullScreen(WebKitWebView* view, void* self);
    static int onLeaveFullScreen(WebKitWebView* view, void* self);
    static int onContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                             WebKitHitTestResult* hit, void* self);
    static void onResponsive(WebKitWebView* view, GParamSpec* pspec, void* self);
    static void onCountedMatches(WebKitFindController* finder, unsigned count, void* self);
    static void onFailedToFindText(WebKitFindController* finder, void* self);

    struct PendingPermission;
    struct PendingAuth;
    void connectRequestSignals();
    void showErrorPage(const std::string& html, const std::string& uri);
    void askPermission(WebKitPermissionRequest* request, PermissionPrompt prompt);
    void answerPermission(PendingPermission& pending, bool allow);
    void denyPendingPermissions();
    void answerAuth(PendingAuth& pending, std::optional<AuthAnswer> answer);
    void dropPendingRequests();
    std::string pageOrigin() const;

    EngineContext& context_;
    WebKitWebView* view_ = nullptr;
    std::vector<std::shared_ptr<PendingPermission>> pendingPermissions_;
    std::vector<std::shared_ptr<PendingAuth>> pendingAuths_;
    unsigned lastAuthId_ = 0;
    bool fullScreen_ = false;
    bool crashed_ = false;
    std::string crashedUri_;
    unsigned crashPageId_ = 0;
    std::string findText_;
    std::string homePage_;
    std::chrono::milliseconds documentTimeout_{5000};
    // Asked to load, WebKit has not reported a start yet. Same-page jumps
    // never start a load, so this counts only for a short while.
    bool pendingStart_ = false;
    std::chrono::steady_clock::time_point pendingSince_;
    bool loading_ = false;            // from LOAD_STARTED on
    bool awaitingErrorPage_ = false;  // a load failed, our error page is on its way
    bool errorPageStarted_ = false;
    // LOAD_FINISHED came; waiting until the page's title has reached us.
    bool finishing_ = false;
    GCancellable* barrier_ = nullptr;
    unsigned fallbackId_ = 0;  // ends a load whose last step never comes
    std::string title_;        // of the page on show
    int zoomLevel_;
    bool visible_ = true;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

} // namespace zelvo::engine
