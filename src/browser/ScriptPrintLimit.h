#pragma once

#include <chrono>

namespace zelvo {

// A page may open the print dialog from a script, and the dialog holds the
// whole window until it is answered. A page that asks again as soon as the
// dialog closes would never let the user go: after three dialogs, each next
// one waits 2, 4, 8, 16 and then 32 s from the close of the one before. A
// minute without one starts the count afresh. The user's own Print is never
// limited.
class ScriptPrintLimit {
public:
    using Clock = std::chrono::steady_clock;

    bool mayPrint(Clock::time_point now) const;
    // The page's dialog was shown and has just closed.
    void printed(Clock::time_point closedAt);

private:
    bool stale(Clock::time_point now) const;

    int count_ = 0;
    Clock::time_point lastClosed_{};
};

} // namespace zelvo
