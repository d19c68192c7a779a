#include "ui/WorkerWait.h"

#include "support/GuiFixture.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

// The work waits for a handler that only the main loop can run: if the wait
// held the main loop, the work would give up after 10 s and report it.
TEST(WorkerWait, TheWorkRunsOffTheMainThreadWhileTheMainLoopRunsOn)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool handlerRan = false;
    Glib::signal_idle().connect_once([&] {
        const std::lock_guard lock(mutex);
        handlerRan = true;
        changed.notify_all();
    });
    std::thread::id workThread;
    bool sawHandler = false;
    ui::runOnWorkerAndWait([&] {
        workThread = std::this_thread::get_id();
        std::unique_lock lock(mutex);
        sawHandler = changed.wait_for(lock, 10s, [&] { return handlerRan; });
    });
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_TRUE(sawHandler) << "the main loop stood still while the work ran";
}

TEST(WorkerWait, WorkThatThrowsStillEndsTheWait)
{
    bool after = false;
    ui::runOnWorkerAndWait([] { throw std::runtime_error("broken picture"); });
    ui::runOnWorkerAndWait([&] { after = true; });
    EXPECT_TRUE(after);
}

} // namespace
} // namespace zelvo::test
