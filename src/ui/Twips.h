#pragma once

#include <cmath>

namespace zelvo::ui {

// Zelvo lays out in twips; GTK in logical pixels, which GTK's own scale
// factor then maps to the screen, so the layout looks alike at any DPI.
constexpr double kTwipsPerPixel = 15.0;

inline int toPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline double toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace zelvo::ui
