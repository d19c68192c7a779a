#include "browser/engine/WebViewControl.h"

#include "base/TwipsToPixels.h"
#include "browser/BrowsingPages.h"
#include "browser/ErrorPage.h"
#include "browser/TextZoom.h"
#include "browser/TypedAddress.h"
#include "browser/engine/Downloads.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/GOwned.h"
#include "browser/engine/PageMemoryWatch.h"
#include "browser/engine/RaiseEvent.h"
#include "ui/MainLoopWait.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <memory>
#include <utility>

namespace zelvo::engine {

namespace {

constexpr int kProgressMax = 10000;
constexpr auto kPendingStartLimit = std::chrono::seconds(3);

struct ScriptWait {
    bool done = false;
    std::optional<std::string> value;
};

void onOuterHtml(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::shared_ptr<ScriptWait>> wait(static_cast<std::shared_ptr<ScriptWait>*>(data));
    OwnedError error;
    const OwnedObject<JSCValue> value(
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, outParam(error)));
    if (value && jsc_value_is_string(value.get())) {
        const OwnedString text(jsc_value_to_string(value.get()));
        (*wait)->value = text ? text.get() : "";
    }
    (*wait)->done = true;
}

// Archives and programs, and anything the server sends as an attachment, are
// files to save, never pages to show.
bool isDownload(WebKitResponsePolicyDecision* response)
{
    if (!webkit_response_policy_decision_is_mime_type_supported(response))
        return true;
    WebKitURIResponse* r = webkit_response_policy_decision_get_response(response);
    SoupMessageHeaders* headers = r ? webkit_uri_response_get_http_headers(r) : nullptr;
    OwnedString disposition;
    if (!headers || !soup_message_headers_get_content_disposition(headers, outParam(disposition), nullptr))
        return false;
    return g_ascii_strcasecmp(disposition.get(), "attachment") == 0;
}

} // namespace

WebViewControl::WebViewControl(EngineContext& context, std::string homePage)
    : context_(context), homePage_(std::move(homePage)), zoomLevel_(kDefaultTextZoomLevel)
{
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.webContext(), "settings",
                                         context.settings(), nullptr));
    g_object_ref_sink(view_);
    webkit_web_view_set_zoom_level(view_, TextZoomFactor(zoomLevel_));
    gtk_widget_show(GTK_WIDGET(view_));
    requests_ = std::make_unique<PageRequests>(view_, context_);
    find_ = std::make_unique<FindInPage>(view_);
    context_.downloads().setGate(view_, [this] { return requests_->mayDownload(); });
    connectSignals();
}

WebViewControl::~WebViewControl()
{
    if (firstDrawCapId_)
        g_source_remove(firstDrawCapId_);
    disarm();
    context_.downloads().clearGate(view_);
    requests_.reset();
    find_.reset();
    if (crashPageId_)
        g_source_remove(crashPageId_);
    g_signal_handlers_disconnect_by_data(view_, this);
    if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(view_)))
        gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(view_));
    g_object_unref(view_);
}

GtkWidget* WebViewControl::widget() const
{
    return GTK_WIDGET(view_);
}

void WebViewControl::connectSignals()
{
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(onTitle), this);
    g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(onEstimatedLoadProgress), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
    connectRequestSignals();
}

// The first time a web view is drawn, the window's thread waits for a frame
// from the page's process, up to half a second. A process whose first page
// has not yet committed has none to give, and the page cannot commit until
// the window's thread, stuck in that wait, answers the page's response: a
// pane shown while its first page is on its way froze the window for up to
// 0.5 s and held the page back as long. Kept unmapped (still laid out) until
// that answer has gone through, the view is first drawn when the page can
// go on by itself.
void WebViewControl::holdFirstDraw()
{
    if (firstDrawReleased_ || firstDrawCapId_)
        return;
    gtk_widget_set_child_visible(GTK_WIDGET(view_), FALSE);
    // A server that never answers must not keep the pane blank for good.
    firstDrawCapId_ = g_timeout_add(3000, onFirstDrawCap, this);
}

int WebViewControl::onFirstDrawCap(void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    control->firstDrawCapId_ = 0;
    control->releaseFirstDraw();
    return G_SOURCE_REMOVE;
}

// Once the page's answer has been let through, right after this signal, the
// page goes on without the window's thread: the view may be drawn then.
void WebViewControl::releaseFirstDrawSoon()
{
    if (firstDrawReleased_)
        return;
    if (firstDrawCapId_)
        g_source_remove(firstDrawCapId_);
    firstDrawCapId_ = g_idle_add(onFirstDrawCap, this);
}

void WebViewControl::releaseFirstDraw()
{
    firstDrawReleased_ = true;
    if (firstDrawCapId_)
        g_source_remove(std::exchange(firstDrawCapId_, 0));
    gtk_widget_set_child_visible(GTK_WIDGET(view_), TRUE);
}

void WebViewControl::requestedLoad()
{
    holdFirstDraw();
    homeLater_ = false;
    pendingStart_ = true;
    pendingSince_ = std::chrono::steady_clock::now();
    crashed_ = false;
    requestedUri_.clear();
    requestedItem_.reset();
    pageAskedFor();
}

void WebViewControl::pageAskedFor()
{
    requests_->userAskedForAPage();
    raise(onPageAskedFor);
}

void WebViewControl::requestedLoad(std::string uri, WebKitBackForwardListItem* item)
{
    requestedLoad();
    requestedUri_ = std::move(uri);
    if (item)
        requestedItem_.reset(static_cast<WebKitBackForwardListItem*>(g_object_ref(item)), g_object_unref);
}

// A jump within the page on show starts no load and leaves nothing to go on to.
bool WebViewControl::unstartedRequestLeavesThePage() const
{
    const auto page = [](std::string_view uri) { return uri.substr(0, uri.find('#')); };
    return pendingStart_ && !requestedUri_.empty() && page(requestedUri_) != page(committedUri_);
}

void WebViewControl::redoUnstartedRequest()
{
    const std::string uri = requestedUri_;
    const auto item = requestedItem_;
    requestedLoad(uri, item.get());
    if (item)
        webkit_web_view_go_to_back_forward_list_item(view_, item.get());
    else
        webkit_web_view_load_uri(view_, uri.c_str());
}

bool WebViewControl::Navigate(const std::string& address)
{
    const std::string uri = NormalizeTypedAddress(address);
    if (uri.empty())
        return false;
    requestedLoad(uri);
    webkit_web_view_load_uri(view_, uri.c_str());
    return true;
}

void WebViewControl::GoHomeLater()
{
    homeLater_ = true;
}

void WebViewControl::GoHomeIfLater()
{
    if (homeLater_)
        GoHome();
}

bool WebViewControl::GoHome()
{
    return Navigate(homePage_);
}

bool WebViewControl::GoBack()
{
    if (!webkit_web_view_can_go_back(view_))
        return false;
    WebKitBackForwardListItem* item =
        webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(view_));
    requestedLoad(item ? webkit_back_forward_list_item_get_uri(item) : "", item);
    webkit_web_view_go_back(view_);
    return true;
}

bool WebViewControl::GoForward()
{
    if (!webkit_web_view_can_go_forward(view_))
        return false;
    WebKitBackForwardListItem* item =
        webkit_back_forward_list_get_forward_item(webkit_web_view_get_back_forward_list(view_));
    requestedLoad(item ? webkit_back_forward_list_item_get_uri(item) : "", item);
    webkit_web_view_go_forward(view_);
    return true;
}

bool WebViewControl::Refresh()
{
    if (homeLater_)
        return GoHome();
    if (crashed_) {
        // The dead page has nothing to reload; load its address anew.
        const std::string uri = crashedUri_;
        requestedLoad(uri);
        webkit_web_view_load_uri(view_, uri.c_str());
        return true;
    }
    if (LocationURL().empty())
        return false;
    requestedLoad();
    webkit_web_view_reload(view_);
    return true;
}

bool WebViewControl::Stop()
{
    const bool notStarted = pendingStart_ && !loading_;
    webkit_web_view_stop_loading(view_);
    // ENGINE-WORKAROUND(WebKitGTK 2.50): a load stopped before WebKit started it reports nothing; end it here.
    if (notStarted)
        armFallback(std::chrono::milliseconds(0));
    return true;
}

bool WebViewControl::Busy() const
{
    const bool pending = pendingStart_ && std::chrono::steady_clock::now() - pendingSince_ < kPendingStartLimit;
    // ENGINE-WORKAROUND(WebKitGTK 2.50): not webkit_web_view_is_loading(): it stays true for a load stopped
    // before it started.
    return pending || loading_ || finishing_ || awaitingErrorPage_;
}

std::string WebViewControl::LocationURL() const
{
    if (homeLater_)
        return NormalizeTypedAddress(homePage_);
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
}

std::string WebViewControl::LocationName() const
{
    return title_;
}

std::optional<std::string> WebViewControl::Document()
{
    if (homeLater_ || LocationURL().empty())
        return std::nullopt;
    auto wait = std::make_shared<ScriptWait>();
    const OwnedObject<GCancellable> cancellable(g_cancellable_new());
    // The view may go away while the loop runs other handlers.
    const OwnedObject<WebKitWebView> view = addRef(view_);
    static constexpr char script[] = "document.documentElement ? document.documentElement.outerHTML : null";
    webkit_web_view_evaluate_javascript(view.get(), script, -1, nullptr, nullptr, cancellable.get(), onOuterHtml,
                                        new std::shared_ptr<ScriptWait>(wait));
    ui::runMainLoopUntil([&] { return wait->done; }, documentTimeout_, std::chrono::milliseconds(10));
    g_cancellable_cancel(cancellable.get());
    return wait->done ? wait->value : std::nullopt;
}

bool WebViewControl::ExecWB(int command, int, std::optional<int> in, int& out)
{
    if (!ExecZoomCommand(command, in, zoomLevel_, out))
        return false;
    webkit_web_view_set_zoom_level(view_, TextZoomFactor(zoomLevel_));
    return true;
}

void WebViewControl::SetVisible(bool visible)
{
    visible_ = visible;
    gtk_widget_set_visible(GTK_WIDGET(view_), visible);
}

void WebViewControl::SetLeft(double twips)
{
    left_ = twips;
    applyPlace();
}

void WebViewControl::SetTop(double twips)
{
    top_ = twips;
    applyPlace();
}

void WebViewControl::SetWidth(double twips)
{
    width_ = twips;
    applyPlace();
}

void WebViewControl::SetHeight(double twips)
{
    height_ = twips;
    applyPlace();
}

// The size follows from both edges, so a move can change it too.
void WebViewControl::applyPlace()
{
    const PixelRect r = toPixelRect(left_, top_, width_, height_);
    GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(view_));
    if (GTK_IS_FIXED(parent))
        gtk_fixed_move(GTK_FIXED(parent), GTK_WIDGET(view_), r.x, r.y);
    else if (GTK_IS_LAYOUT(parent))
        gtk_layout_move(GTK_LAYOUT(parent), GTK_WIDGET(view_), r.x, r.y);
    gtk_widget_set_size_request(GTK_WIDGET(view_), r.width > 0 ? r.width : -1, r.height > 0 ? r.height : -1);
}

void WebViewControl::disarm()
{
    if (fallbackId_)
        g_source_remove(std::exchange(fallbackId_, 0));
    if (barrier_) {
        g_cancellable_cancel(barrier_);
        g_clear_object(&barrier_);
    }
}

void WebViewControl::armFallback(std::chrono::milliseconds delay)
{
    if (fallbackId_)
        g_source_remove(fallbackId_);
    fallbackId_ = g_timeout_add(
        static_cast<guint>(delay.count()),
        [](gpointer self) {
            auto* control = static_cast<WebViewControl*>(self);
            control->fallbackId_ = 0;
            control->completeLoad();
            return G_SOURCE_REMOVE;
        },
        this);
}

// ENGINE-WORKAROUND(WebKitGTK 2.50): WebKit may report a page's title only after LOAD_FINISHED. Asking the page
// for it ends the load with LocationName current in DownloadComplete.
void WebViewControl::beginFinishing()
{
    disarm();
    finishing_ = true;
    barrier_ = g_cancellable_new();
    struct Barrier {
        OwnedObject<GCancellable> cancellable;
        WebViewControl* control;
    };
    auto* barrier = new Barrier{addRef(barrier_), this};
    webkit_web_view_evaluate_javascript(
        view_, "document.title", -1, nullptr, nullptr, barrier_,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Barrier> b(static_cast<Barrier*>(data));
            const OwnedObject<JSCValue> value(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
            const bool cancelled = g_cancellable_is_cancelled(b->cancellable.get());
            if (!cancelled && value && jsc_value_is_string(value.get())) {
                const OwnedString title(jsc_value_to_string(value.get()));
                b->control->title_ = title ? title.get() : "";
            }
            if (!cancelled)
                b->control->completeLoad();
        },
        barrier);
    armFallback(std::chrono::seconds(2));
}

void WebViewControl::completeLoad()
{
    disarm();
    pendingStart_ = false;
    loading_ = false;
    finishing_ = false;
    awaitingErrorPage_ = false;
    errorPageStarted_ = false;
    raise(ProgressChange, -1, kProgressMax);
    raise(DownloadComplete);
}

void WebViewControl::onLoadChanged(WebKitWebView*, int event, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    control->pendingStart_ = false;
    if (event == WEBKIT_LOAD_STARTED) {
        // A new load ends the one still settling.
        if (control->finishing_)
            control->completeLoad();
        control->loading_ = true;
        control->requestedUri_.clear();
        control->requestedItem_.reset();
        control->errorPageStarted_ = control->awaitingErrorPage_;
        // Questions of the page being left go away unanswered: refused.
        control->requests_->denyPendingPermissions();
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        control->committedUri_ = control->LocationURL();
        control->releaseFirstDraw();
        onTitle(control->view_, nullptr, control);
    } else if (event == WEBKIT_LOAD_FINISHED) {
        control->releaseFirstDraw();
        if (control->awaitingErrorPage_ && !control->errorPageStarted_)
            control->armFallback(std::chrono::seconds(3));
        else
            control->beginFinishing();
    }
}

int WebViewControl::onLoadFailed(WebKitWebView* view, int, const char* uri, GError* error, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    control->pendingStart_ = false;
    control->requestedUri_.clear();
    control->requestedItem_.reset();
    control->releaseFirstDraw();
    // A stopped load, or a response handed over as a download, shows nothing.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)
        || g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return TRUE;
    // Our own page, so that its text is ours and every outside string is escaped.
    control->showErrorPage(LoadErrorPage(uri ? uri : "", error ? error->message : ""), uri ? uri : "");
    (void)view;
    return TRUE;
}

void WebViewControl::onTitle(WebKitWebView* view, GParamSpec*, void* self)
{
    const char* title = webkit_web_view_get_title(view);
    static_cast<WebViewControl*>(self)->title_ = title ? title : "";
}

void WebViewControl::onEstimatedLoadProgress(WebKitWebView* view, GParamSpec*, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    if (!control->loading_)
        return;
    const double progress = webkit_web_view_get_estimated_load_progress(view);
    raise(control->ProgressChange, static_cast<int>(std::lround(progress * kProgressMax)), kProgressMax);
}

int WebViewControl::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, int type, void* self)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        if (webkit_navigation_action_is_user_gesture(action))
            static_cast<WebViewControl*>(self)->pageAskedFor();
        return FALSE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_main_frame_main_resource(response))
        static_cast<WebViewControl*>(self)->releaseFirstDrawSoon();
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response) || !isDownload(response))
        return FALSE;
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
    const std::string uri = webkit_uri_request_get_uri(request);
    // An error answer is the server's message, not the file.
    const guint status = webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(response));
    if (status != 0 && (status < 200 || status > 299)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // The engine's downloads take over this very response (no second request).
    webkit_policy_decision_download(decision);
    raise(static_cast<WebViewControl*>(self)->onDownloadRequested, uri);
    return TRUE;
}

GtkWidget* WebViewControl::onCreate(WebKitWebView* view, WebKitNavigationAction* action, void*)
{
    // No pop-up windows: a link the user clicked opens in this pane instead.
    if (webkit_navigation_action_is_user_gesture(action)) {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        webkit_web_view_load_request(view, request);
    }
    return nullptr;
}

void WebViewControl::onWebProcessTerminated(WebKitWebView*, int reason, void* self)
{
    // No LOAD_FINISHED comes from a dead process; end the load so Busy clears.
    auto* control = static_cast<WebViewControl*>(self);
    const bool killed = reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API;
    const bool tooBig = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
        || (reason == WEBKIT_WEB_PROCESS_CRASHED && control->context_.pageMemoryWatch().endedOneLately());
    const PageEnd end = killed ? PageEnd::kStopped : tooBig ? PageEnd::kTooMuchMemory : PageEnd::kCrashed;
    // The user ended a page that held back where they asked to go: go there.
    const bool goOn = killed && control->unstartedRequestLeavesThePage();
    if (control->Busy())
        control->completeLoad();
    control->requests_->dropPending();
    // A dead page cannot leave full screen by itself.
    if (std::exchange(control->fullScreen_, false))
        raise(control->onFullScreen, false);
    control->crashed_ = true;
    control->crashedUri_ = control->LocationURL();
    struct CrashPage {
        WebViewControl* control;
        PageEnd end;
        bool goOn;
    };
    if (control->crashPageId_)
        g_source_remove(control->crashPageId_);
    // Let the engine finish with the dead process before a new one starts.
    control->crashPageId_ = g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) {
            auto* page = static_cast<CrashPage*>(data);
            page->control->crashPageId_ = 0;
            if (page->control->crashed_ && page->goOn)
                page->control->redoUnstartedRequest();
            else if (page->control->crashed_)
                page->control->showErrorPage(zelvo::CrashPage(page->control->crashedUri_, page->end,
                                                              page->control->context_.pageMemoryWatch().cap()),
                                             page->control->crashedUri_);
            return G_SOURCE_REMOVE;
        },
        new CrashPage{control, end, goOn}, [](gpointer data) { delete static_cast<CrashPage*>(data); });
}

void WebViewControl::showErrorPage(const std::string& html, const std::string& uri)
{
    awaitingErrorPage_ = true;
    errorPageStarted_ = false;
    // The page's address stays the failed one, so Refresh and the address box keep it.
    webkit_web_view_load_alternate_html(view_, html.c_str(), uri.empty() ? nullptr : uri.c_str(), nullptr);
}

} // namespace zelvo::engine
