#pragma once

#include "base/LifeGuard.h"
#include "browser/BrowserControl.h"
#include "browser/ScriptPrintLimit.h"
#include "browser/engine/FindInPage.h"
#include "browser/engine/PageRequests.h"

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
typedef struct _WebKitContextMenu WebKitContextMenu;
typedef struct _WebKitHitTestResult WebKitHitTestResult;
typedef struct _WebKitBackForwardListItem WebKitBackForwardListItem;
typedef struct _WebKitPrintOperation WebKitPrintOperation;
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

    // The page's questions to the user (permissions, passwords) and find in page.
    PageRequests& requests() { return *requests_; }
    FindInPage& findInPage() { return *find_; }

    // The page entered or left full screen (a video, a game).
    std::function<void(bool fullScreen)> onFullScreen;
    bool fullScreen() const { return fullScreen_; }

    // The page's web process stopped answering (a script that never ends) or
    // answers again.
    std::function<void(bool responsive)> onResponsiveChanged;
    bool responsive() const;

    // A page was asked for by the user or the program, never by the page on
    // its own: an address, a toolbar command, a link the user clicked.
    std::function<void()> onPageAskedFor;

    void print(GtkWindow* parent);
    // Ends the page's web process, as a crash would.
    void terminateWebProcess();
    // Showing the message of a page whose process ended; Refresh loads it again.
    bool crashed() const { return crashed_; }

    // Remembers to load the home page until GoHomeIfLater: a pane nobody has
    // looked at yet holds no page and no web process. Meanwhile LocationURL
    // is the home page's address, and any other load replaces the wait.
    void GoHomeLater();
    void GoHomeIfLater();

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
    void applyPlace();
    void requestedLoad();
    void requestedLoad(std::string uri, WebKitBackForwardListItem* item = nullptr);
    bool unstartedRequestLeavesThePage() const;
    void pageAskedFor();
    void redoUnstartedRequest();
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
    static int onEnterFullScreen(WebKitWebView* view, void* self);
    static int onLeaveFullScreen(WebKitWebView* view, void* self);
    static int onContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit,
                             void* self);
    static void onResponsive(WebKitWebView* view, GParamSpec* pspec, void* self);
    static int onPagePrint(WebKitWebView* view, WebKitPrintOperation* operation, void* self);

    void connectRequestSignals();
    void showErrorPage(const std::string& html, const std::string& uri);

    EngineContext& context_;
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<PageRequests> requests_;
    std::unique_ptr<FindInPage> find_;
    bool fullScreen_ = false;
    bool crashed_ = false;
    std::string crashedUri_;
    std::string committedUri_;
    // The last load asked for, until WebKit starts it. A page whose script
    // never yields holds it back; ending that page goes on to it.
    std::string requestedUri_;
    std::shared_ptr<WebKitBackForwardListItem> requestedItem_;
    unsigned crashPageId_ = 0;
    std::string homePage_;
    bool homeLater_ = false;
    std::chrono::milliseconds documentTimeout_{5000};
    // Asked to load, WebKit has not reported a start yet. Same-page jumps
    // never start a load, so this counts only for a short while.
    bool pendingStart_ = false;
    std::chrono::steady_clock::time_point pendingSince_;
    bool loading_ = false; // from LOAD_STARTED on
    bool awaitingErrorPage_ = false; // a load failed, our error page is on its way
    bool errorPageStarted_ = false;
    // LOAD_FINISHED came; waiting until the page's title has reached us.
    bool finishing_ = false;
    GCancellable* barrier_ = nullptr;
    unsigned fallbackId_ = 0; // ends a load whose last step never comes
    std::string title_; // of the page on show
    int zoomLevel_;
    bool visible_ = true;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    // Until its first page's answer has gone through, the view is kept off
    // the screen while a load is on its way (see holdFirstDraw).
    bool firstDrawReleased_ = false;
    unsigned firstDrawCapId_ = 0;
    void holdFirstDraw();
    void releaseFirstDraw();
    void releaseFirstDrawSoon();
    static int onFirstDrawCap(void* self);
    ScriptPrintLimit printLimit_;
    LifeGuard life_; // last: a page's print dialog runs a loop of its own
};

} // namespace zelvo::engine
