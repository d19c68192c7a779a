#include "sidebar/MemorySampler.h"

#include "base/ThreadName.h"

#include <algorithm>
#include <utility>

namespace zelvo {

MemorySampler::MemorySampler(std::chrono::milliseconds period, Report report, std::string path)
    : period_(std::max(period, std::chrono::milliseconds(1))), report_(std::move(report)),
      thread_([this, p = std::move(path)]() mutable { run(std::move(p)); })
{
}

MemorySampler::~MemorySampler()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MemorySampler::run(std::string path)
{
    nameThisThread("zelvo meter");
    MemoryStatusReader reader(std::move(path));
    std::optional<MemoryMeterView> shown;
    // Ticks keep to a fixed schedule, so a slow read does not stretch the period.
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        if (const std::optional<MemoryStatus> status = reader.read()) {
            MemoryMeterView view = memoryMeterView(*status);
            if (view != shown) {
                shown = std::move(view);
                report_(*status);
            }
        }
        lock.lock();
        next += period_;
        const auto now = std::chrono::steady_clock::now();
        if (next < now)
            next = now; // after a stall, one tick now rather than a burst
        wake_.wait_until(lock, next, [this] { return stopping_; });
    }
}

} // namespace zelvo
