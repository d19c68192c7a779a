#include "app/gtk/Splashes.h"
#include "base/TwipsToPixels.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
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
    splash->onFadeInEnded = [&] {
        events.push_back("fade-in ended");
        fadeEnd = Clock::now();
    };
    splash->onShowMainWindow = [&] {
        events.push_back("show main");
        shown = Clock::now();
    };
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

// Mean difference per colour channel (0-255) between `drawn` at 0,0 and `picture`.
double meanDifference(const Glib::RefPtr<Gdk::Pixbuf>& drawn, const Glib::RefPtr<Gdk::Pixbuf>& picture)
{
    const int width = std::min(drawn->get_width(), picture->get_width());
    const int height = std::min(drawn->get_height(), picture->get_height());
    long long sum = 0;
    for (int y = 0; y < height; ++y) {
        const guint8* a = drawn->get_pixels() + y * drawn->get_rowstride();
        const guint8* b = picture->get_pixels() + y * picture->get_rowstride();
        for (int x = 0; x < width; ++x, a += drawn->get_n_channels(), b += picture->get_n_channels())
            for (int c = 0; c < 3; ++c)
                sum += std::abs(a[c] - b[c]);
    }
    return width > 0 && height > 0 ? double(sum) / (3.0 * width * height) : 255.0;
}

// Each picture window shows its bundled picture across its width from the
// top: what the display holds for the window is compared with the picture
// itself, so a window that stays black fails.
TEST(PictureWindows, ShowTheirPicturesOnScreen)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Gtk::Window>()> open;
        const char* picture; // under data/
        int widthTwips;
        int pictureHeightTwips;
    };
    const Case cases[] = {
        {"frmSplash", [] { return std::make_unique<StartupSplash>(); }, "pictures/startup.jpg", 6435, 3945},
        {"splash", [] { return std::make_unique<ExitSplash>([] {}); }, "pictures/exit.jpg", 5520, 5700},
        {"Form1", [] { return std::make_unique<PictureForm>([] {}); }, "pictures/picture.jpg", 5925, 5790},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The artwork as it stands in the source tree, scaled as the window shows it.
        const auto picture =
            Gdk::Pixbuf::create_from_file(std::string(ZELVO_SOURCE_DIR "/data/") + c.picture,
                                          twipsToPixels(c.widthTwips), twipsToPixels(c.pictureHeightTwips), false);
        const auto black =
            Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, picture->get_width(), picture->get_height());
        black->fill(0x000000ff);
        ASSERT_GT(meanDifference(black, picture), 20.0) << "the picture itself is too dark to tell apart";

        std::unique_ptr<Gtk::Window> window = c.open();
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->get_mapped(); }));
        double difference = 255;
        // Drawing reaches the display a frame or two after mapping.
        waitFor(
            [&] {
                difference =
                    meanDifference(Gdk::Pixbuf::create(window->get_window(), 0, 0, window->get_allocated_width(),
                                                       window->get_allocated_height()),
                                   picture);
                return difference < 4;
            },
            std::chrono::seconds(2));
        EXPECT_LT(difference, 4.0);
    }
}

} // namespace
} // namespace zelvo::test
