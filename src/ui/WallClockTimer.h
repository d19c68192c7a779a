#pragma once

#include <sigc++/connection.h>

#include <chrono>
#include <ctime>
#include <functional>

namespace zelvo::ui {

// Calls `tick` on the main loop at every whole `step` of wall-clock time (each
// minute, for a clock that shows minutes), and at once whenever the system
// clock is set into another step or the machine wakes from sleep. A clock then
// never shows a stale minute, yet the window does not wake every second to
// find out, nor at every small correction of the system clock.
class WallClockTimer {
public:
    WallClockTimer(std::chrono::seconds step, std::function<void()> tick);
    ~WallClockTimer();
    WallClockTimer(const WallClockTimer&) = delete;
    WallClockTimer& operator=(const WallClockTimer&) = delete;

private:
    bool arm();
    // Which whole step the wall clock is in; -1 when it cannot be read.
    time_t currentStep() const;
    bool onTimer();
    void lookEverySecond();

    const std::chrono::seconds step_;
    const std::function<void()> tick_;
    int fd_ = -1;
    time_t armedInStep_ = -1;
    sigc::connection watch_;
};

} // namespace zelvo::ui
