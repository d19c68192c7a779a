#pragma once

#include "browser/PaneId.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zelvo {

// The address box's list keeps the latest addresses only. A page that
// reloads itself every few seconds would grow it without end, and GTK builds
// the whole list each time it is opened: 5 s at 5,000 addresses, 2 min at
// 20,000.
inline constexpr std::size_t kLongestAddressList = 100;

// What one pane does when a load ends and when its follow timer ticks. A
// reading that failed is nullopt: a test on it counts as met, a statement
// that needs it is skipped.
struct PaneReadings {
    std::optional<bool> busy;
    std::optional<std::string> locationName;
    std::optional<std::string> locationURL;
    std::optional<std::string> addressText; // the pane's address box
    // The user is typing in the box: it has the focus and text they changed
    // since the program last wrote it. Their text is never overwritten.
    bool userTyping = false;
};

// Changes for the window to apply, in this order: caption, list, box text.
struct PaneActions {
    std::optional<std::string> caption;
    std::optional<std::string> appendToList;
    std::optional<std::string> addressText;
};

class PaneFollower {
public:
    explicit PaneFollower(PaneId pane) : pane_(pane) {}

    PaneId pane() const { return pane_; }
    // Both follow timers run from the moment the window exists.
    bool timerEnabled() const { return timerEnabled_; }

    PaneActions OnDownloadComplete(const PaneReadings& r);
    // A tick of the 1 ms follow timer; nothing happens while it is disabled.
    PaneActions OnTimerTick(const PaneReadings& r);
    // The toolbar's Stop: the caption from this pane, whichever pane it is.
    PaneActions OnStop(const PaneReadings& r) const;

private:
    PaneId pane_;
    bool timerEnabled_ = true;
};

} // namespace zelvo
