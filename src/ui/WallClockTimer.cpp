#include "ui/WallClockTimer.h"

#include <glibmm/main.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

namespace zelvo::ui {

WallClockTimer::WallClockTimer(std::chrono::seconds step, std::function<void()> tick)
    : step_(std::max(step, std::chrono::seconds(1))), tick_(std::move(tick)),
      fd_(::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK))
{
    if (fd_ >= 0 && arm()) {
        watch_ = Glib::signal_io().connect([this](Glib::IOCondition) { return onTimer(); }, fd_, Glib::IO_IN);
        return;
    }
    lookEverySecond();
}

WallClockTimer::~WallClockTimer()
{
    watch_.disconnect();
    if (fd_ >= 0)
        ::close(fd_);
}

bool WallClockTimer::arm()
{
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const auto step = static_cast<time_t>(step_.count());
    itimerspec at{};
    at.it_value.tv_sec = (now.tv_sec / step + 1) * step;
    return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) == 0;
}

bool WallClockTimer::onTimer()
{
    // ECANCELED: the clock was set; either way the shown time may be stale.
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN)
        return true;
    tick_();
    if (arm())
        return true;
    lookEverySecond();
    return false; // ends this watch
}

void WallClockTimer::lookEverySecond()
{
    // Only where no timer can be had (descriptors used up).
    watch_ = Glib::signal_timeout().connect(
        [this] {
            tick_();
            return true;
        },
        1000);
}

} // namespace zelvo::ui
