/*
 * Samples memory on a background thread and reports a reading when the view made from it differs
 * from the last one reported. The constructor makes the timer and starts the thread, which blocks
 * on the kernel timer or, where that fails, on a condition variable; both loops call the same
 * sample(). The destructor sets the stop flag, wakes either kind of wait and joins the thread
 * before closing the timer.
 */
#include "sidebar/MemorySampler.h"

#include "base/ThreadName.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace zelvo {

namespace {

int periodicTimer(std::chrono::milliseconds period)
{
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (fd < 0)
        return -1;
    itimerspec spec{};
    spec.it_interval.tv_sec = static_cast<time_t>(period.count() / 1000);
    // 1500 ms becomes 1 s and 500000000 ns; the nanosecond part has to stay below one second.
    spec.it_interval.tv_nsec = static_cast<long>(period.count() % 1000) * 1'000'000;
    spec.it_value.tv_nsec = 1; // the first reading at once
    if (::timerfd_settime(fd, 0, &spec, nullptr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// The period is raised to at least 1 ms, since a zero interval would make the kernel timer expire
// only once.
MemorySampler::MemorySampler(std::chrono::milliseconds period, Report report, std::string path, Counters counters)
    : period_(std::max(period, std::chrono::milliseconds(1))), report_(std::move(report)),
      counters_(std::move(counters)), timer_(periodicTimer(period_)),
      thread_([this, p = std::move(path)]() mutable { run(std::move(p)); })
{
}

MemorySampler::~MemorySampler()
{
    {
        // runOnClock tests the flag with this mutex held, so the flag cannot change between its
        // test and its sleep, which would lose the notification.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (timer_ >= 0) {
        // Expire the timer now: a read that is waiting, or about to, returns.
        itimerspec now{};
        now.it_value.tv_nsec = 1;
        ::timerfd_settime(timer_, 0, &now, nullptr);
    }
    thread_.join();
    if (timer_ >= 0)
        ::close(timer_);
}

void MemorySampler::run(std::string path)
{
    nameThisThread("zelvo meter");
    MemoryStatusReader reader(std::move(path));
    if (timer_ >= 0)
        runOnTimer(reader);
    else
        runOnClock(reader);
}

void MemorySampler::sample(MemoryStatusReader& reader)
{
    if (counters_ && !gate_.needsRead(counters_()))
        return;
    const std::optional<MemoryStatus> status = reader.read();
    if (!status) {
        gate_.readFailed();
        return;
    }
    MemoryMeterView view = memoryMeterView(*status);
    // shown_ is empty until the first good reading, which therefore differs. Later changes too
    // small to alter a text or a bar end here.
    if (view != shown_) {
        shown_ = std::move(view);
        report_(*status);
    }
}

void MemorySampler::runOnTimer(MemoryStatusReader& reader)
{
    while (true) {
        // The count of expirations: after a stall, one tick now rather than a burst.
        std::uint64_t expirations = 0;
        const ssize_t n = ::read(timer_, &expirations, sizeof expirations);
        if (stopping_)
            return;
        // An interrupted read is simply tried again; other errors move the thread to the clock
        // loop for good.
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return runOnClock(reader);
        if (n == sizeof expirations)
            sample(reader);
    }
}

void MemorySampler::runOnClock(MemoryStatusReader& reader)
{
    // Ticks keep to a fixed schedule, so a slow read does not stretch the period.
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Released while sampling, so the destructor can set the flag during a slow read or
        // report.
        lock.unlock();
        sample(reader);
        lock.lock();
        next += period_;
        const auto now = std::chrono::steady_clock::now();
        // Drops missed ticks: with a 100 ms period and a 350 ms sample, the next tick moves from
        // 100 to 350 and runs at once.
        if (next < now)
            next = now;
        wake_.wait_until(lock, next, [this] { return stopping_.load(); });
    }
}

} // namespace zelvo
