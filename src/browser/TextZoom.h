#pragma once

#include "browser/BrowserControl.h"

#include <optional>

namespace zelvo {

// The five text-size levels of ExecWB's zoom command as text scale factors.
// Level 2 is 100 %.
inline constexpr double kTextZoomFactors[] = {0.7, 0.85, 1.0, 1.15, 1.3};
inline constexpr int kDefaultTextZoomLevel = 2;

inline bool IsTextZoomLevel(int level)
{
    return level >= BrowserControl::kMinZoomLevel && level <= BrowserControl::kMaxZoomLevel;
}

inline double TextZoomFactor(int level)
{
    return kTextZoomFactors[IsTextZoomLevel(level) ? level : kDefaultTextZoomLevel];
}

// ExecWB over a control's stored level: with no `in` reads the level into
// `out`, with `in` sets it. False, with nothing changed, for any other
// command or a level outside 0..4.
inline bool ExecZoomCommand(int command, std::optional<int> in, int& level, int& out)
{
    if (command != BrowserControl::kZoomCommand || (in && !IsTextZoomLevel(*in)))
        return false;
    if (in)
        level = *in;
    out = level;
    return true;
}

} // namespace zelvo
