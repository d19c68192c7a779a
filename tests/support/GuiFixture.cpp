/*
 * Runs the default GLib main context from inside a test, one iteration at a time, until a
 * condition holds or time runs out. The timed spin is the same wait with a clock check as its
 * condition.
 */
#include "support/GuiFixture.h"

#include <glib.h>

namespace zelvo::test {

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Wake up regularly even when no source is ready, to re-check the deadline.
        const guint tick = g_timeout_add(
            10, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr);
        g_main_context_iteration(nullptr, TRUE);
        // When another source woke the loop, the tick is still pending; removing it keeps ticks
        // from piling up.
        if (GSource* s = g_main_context_find_source_by_id(nullptr, tick))
            g_source_destroy(s);
    }
    return true;
}

void spinFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    waitFor([&] { return std::chrono::steady_clock::now() >= end; }, duration + std::chrono::milliseconds(100));
}

} // namespace zelvo::test
