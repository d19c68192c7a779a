/*
 * Steps the fade by hand, one advance() for a tick, and checks the tick schedule and the alpha
 * range on their own, so no timer or window is needed.
 */
#include "app/SplashFade.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvo {
namespace {

TEST(SplashFade, RunsFortyTwoStepsThenOpaqueOnTheFortyThirdTick)
{
    SplashFade fade;
    std::vector<int> opacities;
    int ticks = 0;
    for (bool done = false; !done && ticks < 100; ++ticks) {
        const auto t = fade.advance();
        opacities.push_back(t.opacity);
        done = t.finished;
    }
    ASSERT_EQ(ticks, 43);
    ASSERT_EQ(opacities.size(), 43u);
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(opacities[static_cast<std::size_t>(i)], 6 * (i + 1));
    EXPECT_EQ(opacities.back(), 255);
    // Alpha itself runs on to 43 * 6 = 258, past a byte, while the opacity handed out ends at 255.
    EXPECT_EQ(fade.Alpha, 258);
}

TEST(SplashFade, TicksDueFollowTheScheduleFromTheStart)
{
    // One tick falls due for each full 10 ms, so 435 gives 43; a negative time gives 0 and a huge
    // one stops at 1000.
    const struct {
        long long elapsedMs;
        int due;
    } cases[] = {{-5, 0}, {0, 0}, {9, 0}, {10, 1}, {19, 1}, {435, 43}, {1'000'000'000'000, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(SplashFade::ticksDue(c.elapsedMs), c.due) << c.elapsedMs;
}

TEST(SplashFade, AlphaOutsideTheByteRangeIsRefused)
{
    EXPECT_EQ(windowAlphaStatus(-1), 1);
    EXPECT_EQ(windowAlphaStatus(256), 1);
    EXPECT_EQ(windowAlphaStatus(0), 0);
    EXPECT_EQ(windowAlphaStatus(255), 0);
}

} // namespace
} // namespace zelvo
