#pragma once

namespace zelvo {

// The five text-size levels of ExecWB's zoom command as text scale factors.
// Level 2 is 100 %.
inline constexpr double kTextZoomFactors[] = {0.7, 0.85, 1.0, 1.15, 1.3};
inline constexpr int kDefaultTextZoomLevel = 2;

inline bool IsTextZoomLevel(int level)
{
    return level >= 0 && level < static_cast<int>(sizeof kTextZoomFactors / sizeof kTextZoomFactors[0]);
}

} // namespace zelvo
