#include "ui/StallWatch.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace zelvo::ui {

namespace {

stalls::Recorder* gWatched = nullptr;
GPollFunc gPoll = nullptr;

struct Dispatchers {
    decltype(GSourceFuncs::dispatch) timeout = nullptr;
    decltype(GSourceFuncs::dispatch) idle = nullptr;
    decltype(GSourceFuncs::dispatch) io = nullptr;
} gOriginal;

gint watchedPoll(GPollFD* fds, guint n, gint timeout)
{
    // Runs on whichever thread iterates the default context: only the
    // main thread's recorder hears of it.
    stalls::Recorder* recorder = stalls::activeRecorder();
    if (recorder)
        recorder->iterationEnded(stalls::Clock::now());
    const gint ready = gPoll(fds, n, timeout);
    if (recorder)
        recorder->iterationStarted(stalls::Clock::now());
    return ready;
}

std::string sourceLabel(const char* kind, GSource* source)
{
    const char* name = g_source_get_name(source);
    return std::string(kind) + " " + (name ? name : "(unnamed)");
}

gboolean dispatchTimeout(GSource* source, GSourceFunc callback, gpointer data)
{
    if (!stalls::activeRecorder())
        return gOriginal.timeout(source, callback, data);
    const stalls::Scope scope(sourceLabel("timeout", source));
    return gOriginal.timeout(source, callback, data);
}

gboolean dispatchIdle(GSource* source, GSourceFunc callback, gpointer data)
{
    if (!stalls::activeRecorder())
        return gOriginal.idle(source, callback, data);
    const stalls::Scope scope(sourceLabel("idle", source));
    return gOriginal.idle(source, callback, data);
}

gboolean dispatchIo(GSource* source, GSourceFunc callback, gpointer data)
{
    if (!stalls::activeRecorder())
        return gOriginal.io(source, callback, data);
    const stalls::Scope scope(sourceLabel("io", source));
    return gOriginal.io(source, callback, data);
}

std::string eventLabel(GdkEvent* event)
{
    GEnumClass* types = static_cast<GEnumClass*>(g_type_class_ref(GDK_TYPE_EVENT_TYPE));
    const GEnumValue* type = g_enum_get_value(types, event->type);
    std::string label = std::string("event ") + (type ? type->value_nick : "?");
    g_type_class_unref(types);
    if (GtkWidget* widget = gtk_get_event_widget(event))
        label += std::string(" ") + gtk_widget_get_name(widget);
    return label;
}

void handleEvent(GdkEvent* event, gpointer)
{
    if (!stalls::activeRecorder()) {
        gtk_main_do_event(event);
        return;
    }
    const stalls::Scope scope(eventLabel(event));
    gtk_main_do_event(event);
}

std::string& reportFile()
{
    static std::string file;
    return file;
}

} // namespace

void installStallWatch(stalls::Recorder& recorder)
{
    stalls::setActiveRecorder(&recorder);
    if (gWatched) {
        gWatched = &recorder;
        return;
    }
    gWatched = &recorder;
    gPoll = g_main_context_get_poll_func(nullptr);
    g_main_context_set_poll_func(nullptr, watchedPoll);
    // GLib calls a source's dispatch through its kind's table, so wrapping
    // the table labels every timeout, idle and I/O watch, GTK's frame clock
    // and WebKit's run loop included.
    gOriginal.timeout = g_timeout_funcs.dispatch;
    gOriginal.idle = g_idle_funcs.dispatch;
    gOriginal.io = g_io_watch_funcs.dispatch;
    g_timeout_funcs.dispatch = dispatchTimeout;
    g_idle_funcs.dispatch = dispatchIdle;
    g_io_watch_funcs.dispatch = dispatchIo;
    gdk_event_handler_set(handleEvent, nullptr, nullptr);
}

bool startStallWatchFromEnvironment()
{
    const char* file = std::getenv("ZELVO_STALL_REPORT");
    if (!file || !*file)
        return false;
    reportFile() = file;
    static stalls::Recorder recorder;
    installStallWatch(recorder);
    return true;
}

void markStallScenario(const std::string& name)
{
    if (gWatched && !reportFile().empty())
        gWatched->startScenario(name);
}

void writeStallReport()
{
    if (!gWatched || reportFile().empty())
        return;
    std::ofstream(reportFile(), std::ios::trunc) << stalls::report(gWatched->figures());
}

} // namespace zelvo::ui
