/*
 * Starts xdg-email and gives the caller at most one answer, from the child's exit or a timer,
 * whichever comes first. Both handlers share the Launch record and end in report(). The launcher
 * holds weak references only, enough to drop pending answers when it is destroyed.
 */
#include "commands/gtk/MailLauncher.h"

#include <glibmm.h>

namespace zelvo {

struct MailLauncher::Launch {
    std::function<void(bool)> done;
    sigc::connection timer;

    void report(bool ok)
    {
        timer.disconnect();
        // Emptied before the call, so a child that exits after the time limit reports nothing
        // more.
        auto once = std::move(done);
        done = nullptr;
        if (once)
            once(ok);
    }
};

MailLauncher::~MailLauncher()
{
    // The children are still reaped; only the answers are dropped.
    for (const auto& weak : launches_) {
        if (auto launch = weak.lock()) {
            launch->timer.disconnect();
            launch->done = nullptr;
        }
    }
}

void MailLauncher::launch(const MailMessage& message, std::function<void(bool ok)> done)
{
    // A record expires once both handlers have let go of it; this keeps the list from growing.
    std::erase_if(launches_, [](const auto& weak) { return weak.expired(); });
    auto launch = std::make_shared<Launch>();
    launch->done = std::move(done);
    Glib::Pid pid = 0;
    try {
        Glib::spawn_async("", xdgEmailArguments(message),
                          Glib::SPAWN_SEARCH_PATH | Glib::SPAWN_DO_NOT_REAP_CHILD | Glib::SPAWN_STDOUT_TO_DEV_NULL
                              | Glib::SPAWN_STDERR_TO_DEV_NULL,
                          Glib::SlotSpawnChildSetup(), &pid);
    } catch (const Glib::Error&) {
        launch->report(false);
        return;
    }
    launches_.push_back(launch);
    Glib::signal_child_watch().connect(
        [launch](Glib::Pid child, int status) {
            Glib::spawn_close_pid(child);
            launch->report(g_spawn_check_wait_status(status, nullptr));
        },
        pid);
    launch->timer = Glib::signal_timeout().connect(
        [launch] {
            launch->report(true);
            return false;
        },
        static_cast<unsigned>(timeLimit_.count()));
}

} // namespace zelvo
