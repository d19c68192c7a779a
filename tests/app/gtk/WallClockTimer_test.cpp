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

// Time services correct the system clock in small steps, on some machines many
// times a second, and each step is a "clock set" for the timer: only a set
// into another step may tick. The sets here keep the clock where it is, give
// or take the microseconds between reading and setting it.
TEST(WallClockTimer, SmallCorrectionsOfTheClockBringNoExtraTicks)
{
    timespec now = wallNow();
    if (clock_settime(CLOCK_REALTIME, &now) != 0)
        GTEST_SKIP() << "setting the clock needs CAP_SYS_TIME";
    int ticks = 0;
    {
        const ui::WallClockTimer timer(1s, [&] { ++ticks; });
        const auto end = std::chrono::steady_clock::now() + 3500ms;
        while (std::chrono::steady_clock::now() < end) {
            spinFor(50ms);
            now = wallNow();
            clock_settime(CLOCK_REALTIME, &now);
        }
    }
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 4);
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
