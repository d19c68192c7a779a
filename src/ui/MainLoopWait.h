#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace zelvo::ui {

// Runs the main loop, other handlers included, until `done` holds or `limit`
// has passed; whether `done` holds at the end. It wakes every `wakeUp` even
// when nothing happens, to check the deadline. As with any wait that runs the
// main loop, the caller must check afterwards that its window still exists.
inline bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                             std::chrono::milliseconds wakeUp = std::chrono::milliseconds(50))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        const guint tick = g_timeout_add(
            static_cast<guint>(wakeUp.count()), [](gpointer) { return G_SOURCE_REMOVE; }, nullptr);
        g_main_context_iteration(nullptr, TRUE);
        if (GSource* source = g_main_context_find_source_by_id(nullptr, tick))
            g_source_destroy(source);
    }
    return done();
}

} // namespace zelvo::ui
