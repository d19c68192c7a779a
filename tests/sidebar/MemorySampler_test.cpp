#include "sidebar/MemorySampler.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelvo {
namespace {

using namespace std::chrono_literals;

std::string meminfo(int totalKb, int availableKb)
{
    return "MemTotal: " + std::to_string(totalKb) + " kB\nMemFree: 1 kB\nMemAvailable: " + std::to_string(availableKb)
        + " kB\n";
}

// Collects what a sampler reports, from its thread.
class Reports {
public:
    MemorySampler::Report sink()
    {
        return [this](const MemoryStatus& status) {
            {
                const std::lock_guard lock(mutex_);
                seen_.push_back(status.availableBytes / 1024);
            }
            arrived_.notify_all();
        };
    }
    // Waits at most five seconds for the n-th report.
    bool waitFor(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, 5s, [&] { return seen_.size() >= n; });
    }
    std::vector<std::uint64_t> availableKb()
    {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::uint64_t> seen_;
};

TEST(MemorySamplerTest, ReportsOnlyReadingsThatChangeWhatTheMeterShows)
{
    test::TempDir dir;
    const auto file = dir / "meminfo";
    test::writeFile(file, meminfo(2'000'000, 900'100));
    Reports reports;
    MemorySampler sampler(5ms, reports.sink(), file.string());
    ASSERT_TRUE(reports.waitFor(1));

    // 4 kB more available changes no figure of the meter: many ticks pass unreported.
    test::writeFile(file, meminfo(2'000'000, 900'104));
    std::this_thread::sleep_for(100ms);
    // A different share in use does.
    test::writeFile(file, meminfo(2'000'000, 500'000));
    ASSERT_TRUE(reports.waitFor(2));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(reports.availableKb(), (std::vector<std::uint64_t>{900'100, 500'000}));
}

TEST(MemorySamplerTest, ReadsNothingUntilTheFileCanBeReadThenCarriesOn)
{
    test::TempDir dir;
    const auto file = dir / "meminfo";
    Reports reports;
    MemorySampler sampler(5ms, reports.sink(), file.string());
    std::this_thread::sleep_for(30ms);
    test::writeFile(file, "MemTotal: nonsense\n");
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(reports.availableKb().empty());

    test::writeFile(file, meminfo(2'000'000, 300'000));
    ASSERT_TRUE(reports.waitFor(1));
    EXPECT_EQ(reports.availableKb().front(), 300'000u);
}

// While the counters stay put a changed file waits for the tenth tick after
// the last reading; when they move it is read at the next one. The file is
// changed from the report itself, right after a reading, so the ticks count
// exactly.
TEST(MemorySamplerTest, SkipsTheFileWhileTheCountersStayPut)
{
    test::TempDir dir;
    const auto file = dir / "meminfo";
    test::writeFile(file, meminfo(2'000'000, 900'000));
    std::atomic<std::uint64_t> free = 1;
    std::atomic<int> ticks = 0;
    std::vector<int> ticksAtReport; // the sampler thread's until it is gone
    Reports reports;
    const MemorySampler::Report sink = reports.sink();
    {
        MemorySampler sampler(
            2ms,
            [&](const MemoryStatus& status) {
                ticksAtReport.push_back(ticks);
                if (ticksAtReport.size() == 1)
                    test::writeFile(file, meminfo(2'000'000, 500'000));
                if (ticksAtReport.size() == 2) {
                    test::writeFile(file, meminfo(2'000'000, 100'000));
                    free = 2;
                }
                sink(status);
            },
            file.string(),
            [&]() -> std::optional<MemoryCounters> {
                ++ticks;
                return MemoryCounters{free.load(), 0, 0};
            });
        ASSERT_TRUE(reports.waitFor(3));
    }
    EXPECT_EQ(reports.availableKb(), (std::vector<std::uint64_t>{900'000, 500'000, 100'000}));
    EXPECT_EQ(ticksAtReport, (std::vector<int>{1, 11, 12}));
}

TEST(MemorySamplerTest, StopsAtOnceInTheMiddleOfALongPeriod)
{
    Reports reports;
    auto sampler = std::make_unique<MemorySampler>(std::chrono::hours(1), reports.sink());
    ASSERT_TRUE(reports.waitFor(1)); // the system's own reading comes at once
    auto stopped = std::async(std::launch::async, [&] { sampler.reset(); });
    EXPECT_EQ(stopped.wait_for(5s), std::future_status::ready);
}

} // namespace
} // namespace zelvo
