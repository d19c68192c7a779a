#include "base/StallMonitor.h"

#include <gtest/gtest.h>

#include <thread>

namespace zelvo::stalls {
namespace {

using namespace std::chrono_literals;

// A recorder fed with made-up times: t(ms) is that many ms after a fixed start.
class StallRecorderTest : public ::testing::Test {
protected:
    Clock::time_point t(double ms) const
    {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
    }
    const ScenarioFigures& last() { return figures = recorder.figures(), figures.back(); }

    Recorder recorder;
    Clock::time_point start = Clock::now();
    std::vector<ScenarioFigures> figures;
};

TEST_F(StallRecorderTest, OnlyIterationsOverSixteenMillisecondsAreStallsAndNamedByTheirInnermostLabels)
{
    recorder.startScenario("clicks");
    recorder.iterationStarted(t(0));
    recorder.iterationEnded(t(16)); // exactly a frame: no stall
    recorder.iterationStarted(t(100));
    recorder.enter("event button-press BM1", t(101));
    recorder.enter("SaveUserData", t(103));
    recorder.leave(t(110));
    recorder.leave(t(112));
    recorder.noteSample("[WebKit] RunLoop work");
    recorder.iterationEnded(t(130));
    const ScenarioFigures& f = last();
    EXPECT_EQ(f.name, "clicks");
    EXPECT_EQ(f.iterations, 2u);
    EXPECT_NEAR(f.longestMs, 30, 0.01);
    ASSERT_EQ(f.stalls.size(), 1u);
    const Stall& s = f.stalls[0];
    EXPECT_NEAR(s.ms, 30, 0.01);
    ASSERT_EQ(s.spans.size(), 2u);
    // The handler's own time is 4 ms: the 7 ms of the save inside it are the save's.
    EXPECT_EQ(s.spans[0].path, "event button-press BM1 > SaveUserData");
    EXPECT_NEAR(s.spans[0].ms, 7, 0.01);
    EXPECT_EQ(s.spans[1].path, "event button-press BM1");
    EXPECT_NEAR(s.spans[1].ms, 4, 0.01);
    EXPECT_EQ(s.sampled, std::vector<std::string>{"[WebKit] RunLoop work"});
    const std::string text = report(recorder.figures());
    EXPECT_NE(text.find("event button-press BM1 > SaveUserData"), std::string::npos);
    EXPECT_NE(text.find("[WebKit] RunLoop work"), std::string::npos);
}

// A handler that runs a nested main loop (the load sequence's waits) splits
// into many iterations; each is charged only with its own part.
TEST_F(StallRecorderTest, AScopeAcrossANestedLoopIsChargedPerIteration)
{
    recorder.iterationStarted(t(0));
    recorder.enter("load sequence", t(0));
    recorder.iterationEnded(t(20)); // the nested loop looks at its sources
    recorder.iterationStarted(t(500));
    recorder.iterationEnded(t(502));
    recorder.iterationStarted(t(600));
    recorder.leave(t(625));
    recorder.iterationEnded(t(626));
    const ScenarioFigures& f = last();
    EXPECT_EQ(f.iterations, 3u);
    ASSERT_EQ(f.stalls.size(), 2u);
    EXPECT_NEAR(f.stalls[0].spans.at(0).ms, 20, 0.01);
    EXPECT_NEAR(f.stalls[1].ms, 26, 0.01);
    EXPECT_NEAR(f.stalls[1].spans.at(0).ms, 25, 0.01);
    // Measured from the first stall: the scenario's own start is the
    // recorder's construction, a moment this test does not control.
    EXPECT_NEAR(f.stalls[1].atMs - f.stalls[0].atMs, 600, 0.01);
}

TEST_F(StallRecorderTest, EachScenarioKeepsItsOwnFigures)
{
    recorder.startScenario("one");
    recorder.iterationStarted(t(0));
    recorder.iterationEnded(t(40));
    recorder.startScenario("two");
    for (int i = 0; i < 10; ++i) {
        recorder.iterationStarted(t(100 + 10 * i));
        recorder.iterationEnded(t(101 + 10 * i));
    }
    const auto all = recorder.figures();
    ASSERT_EQ(all.size(), 3u); // "start", then the two
    EXPECT_EQ(all[1].stalls.size(), 1u);
    EXPECT_NEAR(all[1].longestMs, 40, 0.01);
    EXPECT_EQ(all[2].iterations, 10u);
    EXPECT_TRUE(all[2].stalls.empty());
    EXPECT_NEAR(all[2].longestMs, 1, 0.01);
}

// Only the outermost work of an iteration counts as what woke the loop; its
// whole time, nested work included, is its cost.
TEST_F(StallRecorderTest, WakeUpsAreTalliedByTheirOutermostLabel)
{
    recorder.startScenario("idle");
    for (int i = 0; i < 3; ++i) {
        recorder.iterationStarted(t(100 * i));
        recorder.enter("timeout memory meter", t(100 * i));
        recorder.enter("redraw", t(100 * i + 1));
        recorder.leave(t(100 * i + 2));
        recorder.leave(t(100 * i + 3));
        recorder.iterationEnded(t(100 * i + 3));
    }
    recorder.iterationStarted(t(400));
    recorder.enter("event expose frmZelvo", t(400));
    recorder.leave(t(405));
    recorder.iterationEnded(t(405));
    recorder.iterationStarted(t(500)); // something GLib ran without a label
    recorder.iterationEnded(t(501));
    const ScenarioFigures& f = last();
    ASSERT_EQ(f.wakeUps.size(), 2u);
    EXPECT_EQ(f.wakeUps[0].label, "timeout memory meter");
    EXPECT_EQ(f.wakeUps[0].count, 3u);
    EXPECT_NEAR(f.wakeUps[0].ms, 9, 0.01);
    EXPECT_EQ(f.wakeUps[1].label, "event expose frmZelvo");
    EXPECT_EQ(f.wakeUps[1].count, 1u);
    const std::string text = report(recorder.figures());
    EXPECT_NE(text.find("[idle] wake-ups over"), std::string::npos);
    EXPECT_NE(text.find("5 iterations"), std::string::npos);
    EXPECT_NE(text.find("no labelled work"), std::string::npos);
}

TEST(StallPercentile, NearestRank)
{
    struct Case {
        std::vector<float> values;
        double p99;
    };
    std::vector<float> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(static_cast<float>(i));
    std::vector<float> thousand(1000, 1.0f);
    thousand[3] = 50; // one in a thousand lies above the 99th percentile
    thousand[7] = 60;
    const Case cases[] = {{{}, 0}, {{5}, 5}, {hundred, 99}, {thousand, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(percentile99(c.values), c.p99) << c.values.size() << " values";
}

TEST(StallScope, OnlyTheMainThreadsScopesReachTheActiveRecorder)
{
    {
        const Scope off("nothing records this"); // no recorder: does nothing
    }
    Recorder recorder;
    setActiveRecorder(&recorder);
    recorder.iterationStarted(Clock::now());
    std::thread other([] { const Scope scope("another thread"); });
    other.join();
    {
        const Scope scope("main thread");
        std::this_thread::sleep_for(20ms);
    }
    recorder.iterationEnded(Clock::now());
    setActiveRecorder(nullptr);
    const auto figures = recorder.figures();
    ASSERT_EQ(figures.back().stalls.size(), 1u);
    const auto& spans = figures.back().stalls[0].spans;
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].path, "main thread");
}

} // namespace
} // namespace zelvo::stalls
