#include "browser/ProgressBarModel.h"

#include <gtest/gtest.h>

#include <climits>

namespace zelvo {
namespace {

TEST(ProgressBarModel, ValuesOfProgressEvents)
{
    const struct {
        int progress, progressMax, before, after;
    } cases[] = {
        {-1, 12345, 70, 0},
        {-1, 0, 70, 0},
        {5000, 10000, 7, 50},
        {30, 0, 7, 30},
        {500, 0, 7, 7}, // refused: keeps the old value
        {0, 10000, 7, 0},
        {10000, 10000, 7, 100},
        {10001, 10000, 7, 100}, // 100.01 rounds to 100
        {10100, 10000, 7, 7}, // 101: refused
        {1, 8, 7, 12}, // 12.5 rounds half to even
        {3, 8, 7, 38}, // 37.5 rounds half to even
        {1, 3, 7, 33},
        {-5, 100, 7, 7},
        {50, -1, 7, 50},
        // Progress x 100 overflows 32 bits: that statement is skipped.
        {21474837, INT_MAX, 7, 7},
        {21474836, INT_MAX, 7, 1},
    };
    for (const auto& c : cases) {
        ProgressBarModel bar;
        ASSERT_TRUE(bar.setValue(c.before));
        bar.Apply(c.progress, c.progressMax);
        EXPECT_EQ(bar.value(), c.after) << c.progress << "/" << c.progressMax;
    }
}

TEST(ProgressBarModel, RefusesValuesOutsideItsRange)
{
    ProgressBarModel bar;
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FALSE(bar.setValue(101));
    EXPECT_FALSE(bar.setValue(-1));
    EXPECT_TRUE(bar.setValue(100));
    EXPECT_EQ(bar.value(), 100);
}

} // namespace
} // namespace zelvo
