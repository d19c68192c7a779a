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

} // namespace zelvo
