// What pages ask of a web view beyond loading and the user's questions:
// full screen, the context menu, what a certificate turns into, printing.
#include "browser/engine/WebViewControl.h"

#include "browser/BrowsingPages.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/GOwned.h"
#include "browser/engine/RaiseEvent.h"

#include <webkit2/webkit2.h>

namespace zelvo::engine {

namespace {

// The engine's list for a page's <select> held the window for 38 s at 100,000
// options (none at 50,000). No page needs that many; the list stays shut
// and the arrow keys still change the choice.
constexpr guint kMostListedOptions = 10000;

gboolean onShowOptionMenu(WebKitWebView*, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle*, gpointer)
{
    if (webkit_option_menu_get_n_items(menu) <= kMostListedOptions)
        return FALSE;
    // Told from an idle: the engine is not ready for it inside this signal.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) {
            webkit_option_menu_close(WEBKIT_OPTION_MENU(data));
            return G_SOURCE_REMOVE;
        },
        g_object_ref(menu), g_object_unref);
    return TRUE;
}

} // namespace

void WebViewControl::connectRequestSignals()
{
    g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(onLoadFailedWithTlsErrors), this);
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(onEnterFullScreen), this);
    g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(onLeaveFullScreen), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(onContextMenu), this);
    g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(onResponsive), this);
    g_signal_connect(view_, "print", G_CALLBACK(onPagePrint), this);
    g_signal_connect(view_, "show-option-menu", G_CALLBACK(onShowOptionMenu), nullptr);
}

int WebViewControl::onLoadFailedWithTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate*, unsigned errors,
                                              void* self)
{
    // No way past a refused certificate: the load ends on our page.
    auto* control = static_cast<WebViewControl*>(self);
    const std::string address = uri ? uri : "";
    const OwnedUri parsed(g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr));
    // An address that does not parse, or has no host part, is shown whole in place of the host.
    const std::string host = parsed && g_uri_get_host(parsed.get()) ? g_uri_get_host(parsed.get()) : address;
    // This also sets awaitingErrorPage_, so Busy stays true and the failed load's LOAD_FINISHED
    // does not end the load before our page has started. Passing the address keeps Refresh aimed
    // at the refused page.
    control->showErrorPage(TlsErrorPage(host, address, errors), address);
    return TRUE;
}

// The flag changes before the event is raised, so a handler that asks fullScreen() gets the new
// state. Returning FALSE lets WebKit go on with the switch itself; TRUE would block it.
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
    // Once cleared here, the flag keeps onWebProcessTerminated from announcing the same exit again
    // if the process ends later.
    control->fullScreen_ = false;
    raise(control->onFullScreen, false);
    return FALSE;
}

namespace {

// What one menu item needs when it is chosen. The address is a copy, because the hit test result
// belongs to the signal call; the control is only borrowed.
struct OpenHere {
    WebViewControl* control;
    std::string uri;
};

// The local reference to the action may go at the end, since the menu item keeps its own. The
// OpenHere lives as long as the signal connection, whose destroy callback deletes it whether or
// not the item was ever chosen.
WebKitContextMenuItem* openHereItem(WebViewControl* control, const char* name, const char* label,
                                    const std::string& uri)
{
    const OwnedObject<GSimpleAction> action(g_simple_action_new(name, nullptr));
    g_signal_connect_data(
        action.get(), "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
            auto* open = static_cast<OpenHere*>(data);
            // Navigate treats this as any requested load: it cancels a waiting home page and does
            // nothing when the address normalizes to an empty one.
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
    // "Download Linked File" and the like are the user's own downloads.
    control->requests_->userAskedForAPage();
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        WebKitContextMenuItem* replacement = nullptr;
        switch (webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
            replacement =
                openHereItem(control, "open-image", "Open _Image", orEmpty(webkit_hit_test_result_get_image_uri(hit)));
            break;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
            replacement =
                openHereItem(control, "open-video", "Open _Video", orEmpty(webkit_hit_test_result_get_media_uri(hit)));
            break;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
            replacement =
                openHereItem(control, "open-audio", "Open _Audio", orEmpty(webkit_hit_test_result_get_media_uri(hit)));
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

void WebViewControl::print(GtkWindow* parent)
{
    const OwnedObject<WebKitPrintOperation> operation(webkit_print_operation_new(view_));
    // The dialog's answer is dropped, so the caller cannot tell a cancelled print from a started
    // one.
    webkit_print_operation_run_dialog(operation.get(), parent);
}

// A page's window.print(): the same dialog as the user's Print, within the
// limit that keeps a page from holding the window behind it.
int WebViewControl::onPagePrint(WebKitWebView* view, WebKitPrintOperation* operation, void* self)
{
    auto* control = static_cast<WebViewControl*>(self);
    if (!control->printLimit_.mayPrint(ScriptPrintLimit::Clock::now()))
        return TRUE;
    const auto alive = control->life_.watch();
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    webkit_print_operation_run_dialog(operation, gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr);
    if (alive)
        control->printLimit_.printed(ScriptPrintLimit::Clock::now());
    return TRUE;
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

// The rest happens in onWebProcessTerminated, which sees the reason as an end asked for through
// the API and passes that on to the crash page.
void WebViewControl::terminateWebProcess()
{
    webkit_web_view_terminate_web_process(view_);
}

} // namespace zelvo::engine
