#include "browser/PageMemory.h"

#include <algorithm>

namespace zelvo {

namespace {
constexpr std::uint64_t kMB = 1024 * 1024;
constexpr std::uint64_t kGB = 1024 * kMB;
} // namespace

std::uint64_t pageMemoryCapFor(std::uint64_t physicalBytes)
{
    constexpr std::uint64_t kMostForAPage = 4 * kGB;
    return physicalBytes == 0 ? kMostForAPage : std::min(kMostForAPage, physicalBytes / 2);
}

std::string memoryAmountText(std::uint64_t bytes)
{
    if (bytes < kGB)
        return std::to_string(bytes / kMB) + " MB";
    const std::uint64_t tenths = bytes / kMB * 10 / 1024;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10)
        text += "." + std::to_string(tenths % 10);
    return text + " GB";
}

} // namespace zelvo
