#include "app/gtk/Splashes.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zelvo::test {
namespace {

using Clock = std::chrono::steady_clock;

class SplashTest : public GuiTest {
protected:
    std::unique_ptr<StartupSplash> splash = std::make_unique<StartupSplash>();
    std::vector<std::string> events;
};

TEST_F(SplashTest, FadesInOverFortyThreeTicksThenVanishesHalfASecondLater)
{
    Clock::time_point fadeEnd, shown;
    splash->onFadeInEnded = [&] { events.push_back("fade-in ended"); fadeEnd = Clock::now(); };
    splash->onShowMainWindow = [&] { events.push_back("show main"); shown = Clock::now(); };
    splash->onClosed = [&] { events.push_back("closed"); };
    splash->start();
    ASSERT_TRUE(waitFor([&] { return events.size() == 3; }, std::chrono::seconds(10)));

    EXPECT_EQ(events, (std::vector<std::string>{"fade-in ended", "show main", "closed"}));
    std::vector<int> expected{0};
    for (int a = 6; a <= 252; a += 6)
        expected.push_back(a);
    expected.push_back(255);
    expected.push_back(0);
    EXPECT_EQ(splash->opacityHistory(), expected);
    EXPECT_GE(shown - fadeEnd, std::chrono::milliseconds(450));
    EXPECT_FALSE(splash->get_visible());
}

// Building the main window keeps the thread busy while the splash fades in;
// the ticks held up meanwhile run together, so the fade is not stretched.
TEST_F(SplashTest, TicksHeldUpByABusyThreadRunTogether)
{
    splash->start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitFor([&] { return splash->opacityHistory().size() > 1; }));
    // One pass of the loop ran every tick due by then, none skipped.
    const std::vector<int>& history = splash->opacityHistory();
    ASSERT_GE(history.size(), 31u);
    for (std::size_t i = 1; i < history.size() && i < 43; ++i)
        EXPECT_EQ(history[i], static_cast<int>(6 * i));
}

// The main window's load lets events run while it waits; the splash's second
// timer fires inside that wait and must not destroy the splash under the
// handler that is still running.
TEST_F(SplashTest, ClosingInsideItsOwnRunningHandlerWaitsForTheHandlerToReturn)
{
    bool handlerReturned = false;
    bool closedWhileHandlerRan = false;
    splash->onFadeInEnded = [&] {
        events.push_back("load started");
        waitFor([&] { return !events.empty() && events.back() == "show main"; }, std::chrono::seconds(5));
        spinFor(std::chrono::milliseconds(300));
        events.push_back("load ended");
        handlerReturned = true;
    };
    splash->onShowMainWindow = [&] { events.push_back("show main"); };
    splash->onClosed = [&] {
        closedWhileHandlerRan = !handlerReturned;
        events.push_back("closed");
        splash.reset();
    };
    splash->start();
    ASSERT_TRUE(waitFor([&] { return !splash; }, std::chrono::seconds(10)));
    EXPECT_FALSE(closedWhileHandlerRan);
    EXPECT_EQ(events, (std::vector<std::string>{"load started", "show main", "load ended", "closed"}));
}

TEST_F(SplashTest, ExitSplashEndsTheProgramAfterThreeSeconds)
{
    bool ended = false;
    const auto start = Clock::now();
    ExitSplash exitSplash([&] { ended = true; });
    exitSplash.show();
    ASSERT_TRUE(waitFor([&] { return ended; }, std::chrono::seconds(6)));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2900));
    EXPECT_FALSE(exitSplash.get_visible());
}

} // namespace
} // namespace zelvo::test
