#pragma once

#include "sidebar/MemoryMeter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zelvo {

// Reads the memory status every period on a thread of its own and reports a
// reading only when what the meter shows would change. On a quiet system the
// window then sleeps between changes instead of waking ten times a second.
// `report` runs on the sampler's thread; the first good reading is always
// reported. A failed reading reports nothing. With `counters`, a tick whose
// counters did not move skips the file (see MemoryReadGate); without, every
// tick reads it.
class MemorySampler {
public:
    using Report = std::function<void(const MemoryStatus&)>;
    using Counters = std::function<std::optional<MemoryCounters>()>;

    MemorySampler(std::chrono::milliseconds period, Report report, std::string path = "/proc/meminfo",
                  Counters counters = {});
    // Stops the thread at once, even in the middle of a long period.
    ~MemorySampler();
    MemorySampler(const MemorySampler&) = delete;
    MemorySampler& operator=(const MemorySampler&) = delete;

private:
    void run(std::string path);
    void sample(MemoryStatusReader& reader);
    void runOnTimer(MemoryStatusReader& reader);
    void runOnClock(MemoryStatusReader& reader);

    const std::chrono::milliseconds period_;
    const Report report_;
    const Counters counters_;
    MemoryReadGate gate_; // the sampler thread's own
    std::optional<MemoryMeterView> shown_; // the sampler thread's own
    // A periodic kernel timer: the thread then only reads it, where a timed
    // wait arms and cancels a timer on every tick, which a virtual machine
    // makes costly. -1 where none could be made.
    int timer_ = -1;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_; // for the timed wait without a timer
    std::condition_variable wake_;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace zelvo
