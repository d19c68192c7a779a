#include "ui/StallWatch.h"

#include "base/ThreadName.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include <pthread.h>

namespace zelvo::ui {

namespace {

stalls::Recorder* gWatched = nullptr;
GPollFunc gPoll = nullptr;

struct Dispatchers {
    decltype(GSourceFuncs::dispatch) timeout = nullptr;
    decltype(GSourceFuncs::dispatch) idle = nullptr;
    decltype(GSourceFuncs::dispatch) io = nullptr;
} gOriginal;

// The sampler: a thread that, while an iteration has run past 16 ms (and
// again every 32 ms after), signals the main thread, whose handler notes the
// event source being dispatched at that moment. It names what the dispatch
// wrappers cannot: sources with functions of their own (WebKit's run loop,
// GDK's X events, GIO's sockets).
constexpr int kMaxSamples = 4;
constexpr std::size_t kSampleChars = 96;
std::atomic<bool> gInIteration{false};
std::atomic<std::int64_t> gIterationStartNs{0};
std::atomic<int> gSamplesAsked{0};
std::atomic<int> gSamplesTaken{0};
char gSamples[kMaxSamples][kSampleChars];
pthread_t gMainThread;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(stalls::Clock::now().time_since_epoch()).count();
}

// On the main thread, in a signal handler: reads two fields and copies bytes.
void takeSample(int)
{
    const int k = gSamplesTaken.load();
    if (!gInIteration.load() || k >= kMaxSamples)
        return;
    GSource* source = g_main_current_source();
    const char* name = source ? g_source_get_name(source) : nullptr;
    const char* what = source ? (name ? name : "(an unnamed source)") : "(no source: between dispatches)";
    std::strncpy(gSamples[k], what, kSampleChars - 1);
    gSamples[k][kSampleChars - 1] = '\0';
    gSamplesTaken = k + 1;
}

int samplerSignal()
{
    return SIGRTMIN + 7;
}

void runSampler()
{
    nameThisThread("zelvo stalls");
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (!gInIteration.load())
            continue;
        const std::int64_t ranMs = (nowNs() - gIterationStartNs.load()) / 1'000'000;
        const int asked = gSamplesAsked.load();
        if (asked < kMaxSamples && ranMs > stalls::kStallThreshold.count() + 32 * asked) {
            gSamplesAsked = asked + 1;
            pthread_kill(gMainThread, samplerSignal());
        }
    }
}

void startSampler()
{
    gMainThread = pthread_self();
    struct sigaction action {};
    action.sa_handler = takeSample;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(samplerSignal(), &action, nullptr);
    std::thread(runSampler).detach();
}

gint watchedPoll(GPollFD* fds, guint n, gint timeout)
{
    // Runs on whichever thread iterates the default context: only the
    // main thread's recorder hears of it.
    stalls::Recorder* recorder = stalls::activeRecorder();
    if (recorder) {
        gInIteration = false;
        for (int k = 0; k < gSamplesTaken.load(); ++k)
            recorder->noteSample(gSamples[k]);
        recorder->iterationEnded(stalls::Clock::now());
    }
    const gint ready = gPoll(fds, n, timeout);
    if (recorder) {
        recorder->iterationStarted(stalls::Clock::now());
        gSamplesAsked = 0;
        gSamplesTaken = 0;
        gIterationStartNs = nowNs();
        gInIteration = true;
    }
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
    startSampler();
}

bool startStallWatchFromEnvironment()
{
    const char* file = std::getenv("ZELVO_STALL_REPORT");
    if (!file || !*file)
        return false;
    reportFile() = file;
    static stalls::Recorder recorder;
    installStallWatch(recorder);
    // Harnesses end the program with SIGTERM: the report is written first.
    g_unix_signal_add(
        SIGTERM,
        [](gpointer) -> gboolean {
            writeStallReport();
            std::_Exit(128 + SIGTERM);
        },
        nullptr);
    // A harness marks where its own scenarios begin (an idle window, say).
    // Not SIGUSR1: the JavaScript engine suspends its threads with it.
    g_unix_signal_add(
        SIGUSR2,
        [](gpointer) -> gboolean {
            static int marks = 0;
            markStallScenario("after SIGUSR2 #" + std::to_string(++marks));
            return G_SOURCE_CONTINUE;
        },
        nullptr);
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
