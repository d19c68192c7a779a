#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace zelvo::engine {

// Looks at the memory of the program's page processes every second, ten
// times a second while one holds a quarter of the cap, and ends one that
// holds more than the cap (PageMemory.h). The engine then reports the
// process as crashed, to each view it served. It looks from a thread of its
// own: the window's loop is not woken for it, and a busy loop does not keep
// it from looking.
class PageMemoryWatch {
public:
    explicit PageMemoryWatch(std::uint64_t cap);
    ~PageMemoryWatch();
    PageMemoryWatch(const PageMemoryWatch&) = delete;
    PageMemoryWatch& operator=(const PageMemoryWatch&) = delete;

    std::uint64_t cap() const { return cap_; }
    void setCap(std::uint64_t cap) { cap_ = cap; }

    // Whether it ended a page's process in the last few seconds: a process
    // reported crashed then ended for its memory.
    bool endedOneLately() const;
    std::uint64_t heldByLastEnded() const { return heldByLastEnded_; }
    bool looksOften() const { return nearTheCap_; }

private:
    void watch();
    void look();
    std::vector<pid_t> pageProcesses();

    std::atomic<std::uint64_t> cap_;
    std::atomic<bool> nearTheCap_{false};
    std::atomic<std::uint64_t> heldByLastEnded_{0};
    std::atomic<std::chrono::steady_clock::rep> lastEnded_{0}; // 0: none yet
    pid_t program_;
    std::string programName_;
    std::map<pid_t, std::string> names_; // of the processes seen at the last look
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace zelvo::engine
