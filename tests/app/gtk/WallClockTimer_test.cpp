#include "ui/WallClockTimer.h"

#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

timespec wallNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// A clock that shows minutes is woken once per minute, just after the minute
// turns; with a step of one second the same timer shows it in a test's time.
TEST(WallClockTimer, TicksOnceJustAfterEachWholeStep)
{
    std::vector<timespec> ticks;
    {
        const ui::WallClockTimer timer(1s, [&] { ticks.push_back(wallNow()); });
        spinFor(3500ms);
    }
    ASSERT_GE(ticks.size(), 3u);
    ASSERT_LE(ticks.size(), 4u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_LT(ticks[i].tv_nsec, 500'000'000) << "tick " << i << " came long after its second began";
        if (i > 0) {
            EXPECT_EQ(ticks[i].tv_sec, ticks[i - 1].tv_sec + 1) << "tick " << i;
        }
    }
}

TEST(WallClockTimer, NoTickAfterItIsGone)
{
    int ticks = 0;
    {
        const ui::WallClockTimer timer(1s, [&] { ++ticks; });
    }
    spinFor(1200ms);
    EXPECT_EQ(ticks, 0);
}

} // namespace
} // namespace zelvo::test
