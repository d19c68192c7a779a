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

time_t WallClockTimer::currentStep() const
{
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1;
    return now.tv_sec / static_cast<time_t>(step_.count());
}

bool WallClockTimer::arm()
{
    armedInStep_ = currentStep();
    if (armedInStep_ < 0)
        return false;
    itimerspec at{};
    at.it_value.tv_sec = (armedInStep_ + 1) * static_cast<time_t>(step_.count());
    return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) == 0;
}

bool WallClockTimer::onTimer()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN)
        return true;
    // ECANCELED: the clock was set. Time services may set it many times a
    // second by fractions of a millisecond; only a set into another step can
    // leave the shown time stale.
    const bool clockSet = n < 0 && errno == ECANCELED;
    if (!clockSet || currentStep() != armedInStep_)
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
