#include "base/TwipsToPixels.h"

#include <gtest/gtest.h>

#include <limits>

namespace zelvo {
namespace {

TEST(TwipsToPixels, EdgesRoundToTheNearestPixelLine)
{
    EXPECT_EQ(twipsToPixels(0), 0);
    EXPECT_EQ(twipsToPixels(120), 8);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(7.5), 1); // halves round up
    EXPECT_EQ(twipsToPixels(-50), -3);
    EXPECT_EQ(twipsToPixels(-52.5), -3);
    EXPECT_EQ(twipsToPixels(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(twipsToPixels(1e300), 1'000'000);
    EXPECT_EQ(pixelsToTwips(1024), 15360);
}

TEST(TwipsToPixels, RectanglesThatTouchInTwipsTouchInPixels)
{
    // A title centred at a fractional place, and two controls sharing an edge.
    EXPECT_EQ(toPixelRect(3002.5, 105, 2205, 375), (PixelRect{200, 7, 147, 25}));
    for (double left = 0; left < 60; left += 0.5) {
        const PixelRect a = toPixelRect(left, 0, 1002.5, 100);
        const PixelRect b = toPixelRect(left + 1002.5, 0, 40, 100);
        EXPECT_EQ(a.x + a.width, b.x) << left;
    }
}

TEST(TwipsToPixels, SizeIsTheDistanceBetweenRoundedEdges)
{
    struct Case {
        double left, top, width, height;
        PixelRect expected;
    };
    const Case cases[] = {
        {60, 360, 1485, 285, {4, 24, 99, 19}}, // whole pixels: nothing to round
        {1580, 360, 795, 285, {105, 24, 53, 19}}, // a fractional edge, a whole size
        {7, 22.5, 16, 15, {0, 2, 2, 1}}, // 1.07 px wide, yet it spans 2 pixel columns
        {2080, 120, 315, 255, {139, 8, 21, 17}}, // both edges round up
        {100, 100, -300, 0, {7, 7, 0, 0}}, // a negative size is no size
    };
    for (const Case& c : cases)
        EXPECT_EQ(toPixelRect(c.left, c.top, c.width, c.height), c.expected)
            << c.left << ", " << c.top << ", " << c.width << ", " << c.height;
}

TEST(TwipsToPixels, PanelRectangleBecomesTwipsInTheWindowsOrder)
{
    EXPECT_EQ(panelRectToTwips(400, 2, 535, 18), (TwipsRect{6000, 30, 2025, 240}));
}

} // namespace
} // namespace zelvo
