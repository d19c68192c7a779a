/*
 * Converts between twips and pixels, rounding edges rather than sizes.
 */
#include "base/TwipsToPixels.h"

#include <algorithm>
#include <cmath>

namespace zelvo {

int twipsToPixels(double twips)
{
    // NaN and huge values are dealt with before the cast, which is undefined outside int's range.
    constexpr double kLimit = 1'000'000;
    if (std::isnan(twips))
        return 0;
    const double pixels = std::floor(twips / kTwipsPerPixel + 0.5);
    return static_cast<int>(std::clamp(pixels, -kLimit, kLimit));
}

PixelRect toPixelRect(double left, double top, double width, double height)
{
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    // Left 7 and width 16 give edges 0 and 2, so width 2, though 16 twips alone round to 1.
    return PixelRect{x, y, std::max(0, twipsToPixels(left + width) - x), std::max(0, twipsToPixels(top + height) - y)};
}

double pixelsToTwips(int pixels)
{
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

TwipsRect panelRectToTwips(int left, int top, int right, int bottom)
{
    const double t = pixelsToTwips(top);
    const double l = pixelsToTwips(left);
    return TwipsRect{l, t, pixelsToTwips(right) - l, pixelsToTwips(bottom) - t};
}

} // namespace zelvo
