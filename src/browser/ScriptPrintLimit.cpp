#include "browser/ScriptPrintLimit.h"

#include <algorithm>

namespace zelvo {

namespace {

constexpr int kFreeDialogs = 3;
constexpr std::chrono::seconds kFirstWait{2};
constexpr std::chrono::seconds kLongestWait{32};
constexpr std::chrono::seconds kForgetAfter{60};

} // namespace

bool ScriptPrintLimit::stale(Clock::time_point now) const
{
    return now - lastClosed_ >= kForgetAfter;
}

bool ScriptPrintLimit::mayPrint(Clock::time_point now) const
{
    if (count_ < kFreeDialogs || stale(now))
        return true;
    const int doublings = std::min(count_ - kFreeDialogs, 4);
    const auto wait = std::min<std::chrono::seconds>(kFirstWait * (1 << doublings), kLongestWait);
    return now - lastClosed_ >= wait;
}

void ScriptPrintLimit::printed(Clock::time_point closedAt)
{
    count_ = stale(closedAt) ? 1 : count_ + 1;
    lastClosed_ = closedAt;
}

} // namespace zelvo
