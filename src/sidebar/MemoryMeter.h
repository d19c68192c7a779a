#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zelvo {

// What the memory meter needs from the system: the share of physical memory
// in use as a whole percentage, the total and the available memory in bytes.
struct MemoryStatus {
    int load = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

struct TextColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const TextColour&) const = default;
};

// Everything the meter's labels and bars show for one reading.
struct MemoryMeterView {
    std::string inUseText; // TopRam, e.g. "45%"
    std::string freeText; // BRam, e.g. "55%"
    TextColour percentColour; // TopRam and BRam: red from 90 % in use
    int inUseBarTwips = 0; // meter2
    int freeBarTwips = 0; // meter
    std::string freeCaption; // freeram, " MB" only when its bar is wide enough
    std::string inUseCaption; // inuse, always with " MB"
    bool operator==(const MemoryMeterView&) const = default;
};

inline constexpr int kFullBarTwips = 2175;
inline constexpr int kFreeCaptionUnitMinTwips = 625;
inline constexpr int kAlarmLoad = 90;

// Width of the bar for a whole percentage: 2175 / (100 / share), in that
// order, in double precision, truncated (44 gives 956, not 957).
int memoryBarTwips(int share);

MemoryMeterView memoryMeterView(const MemoryStatus& status);

// Reads MemTotal and MemAvailable (MemFree on kernels without it) from the
// text of /proc/meminfo. The load is (total - available) * 100 / total,
// truncated. nullopt when a field is missing or absurd.
std::optional<MemoryStatus> parseMeminfo(std::string_view text);

// One open, one read into a stack buffer and one close: cheap enough for ten
// ticks a second.
std::optional<MemoryStatus> readMemoryStatus(const char* path = "/proc/meminfo");

// Reads the same file again and again through one descriptor kept open: a
// tick costs one read instead of an open, a read and a close (the path
// lookup of the open is most of that). A failed read closes the descriptor,
// and the next reading opens the file anew.
class MemoryStatusReader {
public:
    explicit MemoryStatusReader(std::string path = "/proc/meminfo") : path_(std::move(path)) {}
    ~MemoryStatusReader();
    MemoryStatusReader(const MemoryStatusReader&) = delete;
    MemoryStatusReader& operator=(const MemoryStatusReader&) = delete;

    std::optional<MemoryStatus> read();

private:
    std::string path_;
    int fd_ = -1;
};

// The kernel's count of free pages, with the buffer and shared memory figures:
// one sysinfo() call, where /proc/meminfo formats some fifty lines of text.
// Memory that is taken or given back moves the free count; what /proc/meminfo
// calls available can also move without it (a page cache page taken from a
// processor's own list of free pages, which the count does not include), and
// then moves the count soon after.
struct MemoryCounters {
    std::uint64_t freeBytes = 0;
    std::uint64_t bufferBytes = 0;
    std::uint64_t sharedBytes = 0;
    bool operator==(const MemoryCounters&) const = default;
};

std::optional<MemoryCounters> readMemoryCounters();

// Tick by tick, whether the meter needs the full reading: when the counters
// moved or could not be had, when the last reading failed, and at least every
// `maxSkipped + 1` ticks, which bounds how long a move the counters missed
// stays off the meter.
class MemoryReadGate {
public:
    explicit MemoryReadGate(int maxSkipped = 9) : maxSkipped_(maxSkipped) {}

    bool needsRead(const std::optional<MemoryCounters>& counters);
    // The reading it let through failed: the next tick reads again.
    void readFailed() { last_.reset(); }

private:
    int maxSkipped_;
    int skipped_ = 0;
    std::optional<MemoryCounters> last_;
};

} // namespace zelvo
