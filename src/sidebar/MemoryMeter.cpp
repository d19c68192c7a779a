/*
 * Turns the kernel's memory figures into the texts, colours and bar widths of the meter. The text
 * of /proc/meminfo becomes a MemoryStatus in bytes, and memoryMeterView derives everything
 * displayed from that status alone, so equal views mean nothing needs redrawing.
 * MemoryStatusReader holds a descriptor between readings, while MemoryReadGate compares cheap
 * sysinfo() counters to tell whether a full reading can be skipped. A caller whose reading fails
 * after the gate let it through has to say so with readFailed().
 */
#include "sidebar/MemoryMeter.h"

#include <fcntl.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace zelvo {

namespace {

constexpr TextColour kRed{255, 0, 0};
constexpr TextColour kBlack{0, 0, 0};
// 2^44 kB is 16 PiB; larger figures are damage, and the cap keeps
// bytes * 100 far from overflowing.
constexpr std::uint64_t kMaxKilobytes = std::uint64_t{1} << 44;

// Decimal megabytes, truncated: 8 GiB is 8589934592 bytes and gives 8589, not 8192.
std::int64_t wholeMegabytes(std::uint64_t bytes)
{
    return static_cast<std::int64_t>(bytes / 1'000'000u);
}

// The kB figure of the line that starts with `field`, or nullopt.
std::optional<std::uint64_t> kilobytesOf(std::string_view text, std::string_view field)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Callers pass the name with its colon, so a longer name with the same beginning does not
        // match.
        if (!line.starts_with(field))
            continue;
        std::size_t i = field.size();
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::uint64_t value = 0;
        const std::size_t first = i;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
            value = value * 10 + static_cast<std::uint64_t>(line[i] - '0');
            // Tested after every digit: the value never exceeds 2^44 before the next
            // multiplication by ten, so a long run of digits cannot wrap around.
            if (value > kMaxKilobytes)
                return std::nullopt;
        }
        return i == first ? std::nullopt : std::optional<std::uint64_t>(value);
    }
    return std::nullopt;
}

} // namespace

int memoryBarTwips(int share)
{
    // Keeps zero out of the divisor below.
    if (share == 0)
        return 0;
    return static_cast<int>(static_cast<double>(kFullBarTwips) / (100.0 / static_cast<double>(share)));
}

MemoryMeterView memoryMeterView(const MemoryStatus& status)
{
    const int load = std::clamp(status.load, 0, 100);
    MemoryMeterView view;
    view.inUseText = std::to_string(load) + "%";
    view.freeText = std::to_string(100 - load) + "%";
    view.percentColour = load >= kAlarmLoad ? kRed : kBlack;
    view.inUseBarTwips = memoryBarTwips(load);
    view.freeBarTwips = memoryBarTwips(100 - load);
    const std::int64_t total = wholeMegabytes(status.totalBytes);
    // More available than total is a bad reading; never show a negative use.
    const std::int64_t free = std::min(total, wholeMegabytes(status.availableBytes));
    view.freeCaption = std::to_string(free);
    // A free share of 28 gives a bar under 625 twips and a bare number; 29 gives 630 twips and
    // adds the unit.
    if (view.freeBarTwips >= kFreeCaptionUnitMinTwips)
        view.freeCaption += " MB";
    // Subtracts figures already truncated, so the two captions add up to the truncated total.
    view.inUseCaption = std::to_string(total - free) + " MB";
    return view;
}

std::optional<MemoryStatus> parseMeminfo(std::string_view text)
{
    const auto total = kilobytesOf(text, "MemTotal:");
    auto available = kilobytesOf(text, "MemAvailable:");
    if (!available)
        available = kilobytesOf(text, "MemFree:");
    if (!total || !available || *total == 0)
        return std::nullopt;
    // Without this cap, an available figure above the total would make the unsigned subtraction
    // below wrap around.
    const std::uint64_t avail = std::min(*available, *total);
    MemoryStatus status;
    status.totalBytes = *total * 1024;
    status.availableBytes = avail * 1024;
    // With 16000000 kB in total and 9000000 available, 7000000 * 100 / 16000000 is 43.75, stored
    // as 43.
    status.load = static_cast<int>((*total - avail) * 100 / *total);
    return status;
}

std::optional<MemoryStatus> readMemoryStatus(const char* path)
{
    MemoryStatusReader reader(path);
    return reader.read();
}

MemoryStatusReader::~MemoryStatusReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<MemoryStatus> MemoryStatusReader::read()
{
    // Opens on the first call, and again after a failed read has reset the descriptor to -1.
    if (fd_ < 0)
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return std::nullopt;
    // MemTotal and MemAvailable are the first and third lines; 4 kB holds
    // the whole file on current kernels. /proc files are read afresh from
    // offset 0.
    std::array<char, 4096> buffer;
    ssize_t n = 0;
    do {
        n = ::pread(fd_, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    // An empty read counts as a failure too.
    if (n <= 0) {
        ::close(fd_);
        fd_ = -1;
        return std::nullopt;
    }
    // Text that does not parse also gives nullopt, but the descriptor stays open for the next
    // call.
    return parseMeminfo(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

std::optional<MemoryCounters> readMemoryCounters()
{
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return std::nullopt;
    const std::uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    return MemoryCounters{info.freeram * unit, info.bufferram * unit, info.sharedram * unit};
}

bool MemoryReadGate::needsRead(const std::optional<MemoryCounters>& counters)
{
    // With maxSkipped_ at 9, nine unchanged ticks are skipped and the tenth reads. Missing
    // counters are stored as nullopt, so the tick after them reads as well.
    if (!counters || !last_ || *counters != *last_ || skipped_ >= maxSkipped_) {
        last_ = counters;
        skipped_ = 0;
        return true;
    }
    ++skipped_;
    return false;
}

} // namespace zelvo
