#include "ui/WorkerWait.h"

#include "base/ThreadName.h"

#include <glib.h>

#include <atomic>
#include <memory>
#include <thread>

namespace zelvo::ui {

void runOnWorkerAndWait(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    GMainContext* context = g_main_context_default();
    std::thread worker([&] {
        nameThisThread("zelvo worker");
        try {
            work();
        } catch (...) {
            // The caller learns of a failure from what `work` left behind.
        }
        done = true;
        g_main_context_wakeup(context);
    });
    while (!done)
        g_main_context_iteration(context, TRUE);
    worker.join();
}

} // namespace zelvo::ui
