#pragma once

namespace zelvo {

inline constexpr int kTwipsPerPixel = 15;

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// One edge, in twips, to the nearest pixel line (halves round up). Values
// beyond what a screen can show are clamped to +-1,000,000 pixels.
int twipsToPixels(double twips);

// A rectangle with every edge rounded alone, so controls that touch in twips
// touch in pixels, with neither gap nor overlap.
PixelRect toPixelRect(double left, double top, double width, double height);

double pixelsToTwips(int pixels);

// A status bar panel's pixel rectangle (left, top, right, bottom) to the
// twips the progress bar is moved to, in the order the window uses:
// height = bottom x 15 - top and width = right x 15 - left, with top and left
// already in twips.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipsRect&) const = default;
};
TwipsRect panelRectToTwips(int left, int top, int right, int bottom);

} // namespace zelvo
