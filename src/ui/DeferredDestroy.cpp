#include "ui/DeferredDestroy.h"

#include <glibmm/main.h>

namespace zelvo::ui {

void DeferredDestroy::request(std::function<void()> destroy)
{
    if (destroy_)
        return;
    destroy_ = std::move(destroy);
    scheduleIfIdle();
}

// Destruction always runs from a fresh idle callback, and only when none of
// the window's handlers is on the stack at that moment.
void DeferredDestroy::scheduleIfIdle()
{
    if (depth_ != 0 || scheduled_)
        return;
    scheduled_ = true;
    Glib::signal_idle().connect_once([this] {
        scheduled_ = false;
        if (depth_ != 0)
            return; // the running handler's Scope reschedules on exit
        const auto destroy = destroy_;
        destroy(); // deletes the window, and this object with it
    });
}

DeferredDestroy::Scope::~Scope()
{
    if (--owner_.depth_ == 0 && owner_.destroy_)
        owner_.scheduleIfIdle();
}

} // namespace zelvo::ui
