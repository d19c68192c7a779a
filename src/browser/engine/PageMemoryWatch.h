#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace zelvo::engine {

// Looks at the memory of the program's page processes every second, ten
// times a second when one holds a quarter of the cap, and ends one that
// holds more than the cap (PageMemory.h). The engine then reports the
// process as crashed, to each view it served.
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
    static int onTick(void* self);
    void lookEvery(bool nearTheCap);
    void look();

    std::uint64_t cap_;
    unsigned sourceId_ = 0;
    bool nearTheCap_ = false;
    std::uint64_t heldByLastEnded_ = 0;
    std::chrono::steady_clock::time_point lastEnded_{};
    bool endedAny_ = false;
};

} // namespace zelvo::engine
