/*
 * Checks the path from the system's memory figures to what the sidebar meter shows. Text in the
 * meminfo layout is parsed into a status of load, total and available bytes, and memoryMeterView
 * turns that into texts, a colour and bar widths. Percentages and bars follow the load while the
 * amounts in the captions follow the bytes, so a test can vary one and hold the other. A gate
 * compares counters between ticks to decide whether a new reading is due, which makes its answers
 * depend on call order.
 */
#include "sidebar/MemoryMeter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace zelvo {
namespace {

// Shares where 2175 / (100 / s) in double precision lands just below the
// exact whole result 2175 * s / 100 (worked out independently).
const std::set<int> kSharesRoundedDown = {44, 76, 88};

// Integer division drops the fraction, and the listed shares lose one twip more: 45 gives 978 from
// 978.75, while 44 gives exactly 957 and is expected as 956.
int expectedBar(int share)
{
    const int exact = 2175 * share / 100;
    return kSharesRoundedDown.contains(share) ? exact - 1 : exact;
}

TEST(MemoryMeter, EveryLoadFrom0To100)
{
    for (int load = 0; load <= 100; ++load) {
        SCOPED_TRACE(load);
        // The bytes stay fixed while the load runs, so the in-use caption must stay at 5000 MB,
        // counted in millions of bytes, whatever the load says.
        const MemoryStatus status{load, 8'000'000'000, 3'000'000'000};
        const MemoryMeterView v = memoryMeterView(status);
        EXPECT_EQ(v.inUseText, std::to_string(load) + "%");
        EXPECT_EQ(v.freeText, std::to_string(100 - load) + "%");
        EXPECT_EQ(v.percentColour, load >= 90 ? (TextColour{255, 0, 0}) : (TextColour{0, 0, 0}));
        EXPECT_EQ(v.inUseBarTwips, expectedBar(load));
        EXPECT_EQ(v.freeBarTwips, expectedBar(100 - load));
        // The unit is dropped once the free bar is narrower than 625 twips. Load 71 leaves a bar
        // of 630 and keeps it; load 72 leaves 609 and loses it.
        EXPECT_EQ(v.freeCaption, expectedBar(100 - load) >= 625 ? "3000 MB" : "3000");
        EXPECT_EQ(v.inUseCaption, "5000 MB");
    }
}

TEST(MemoryMeter, KnownReadings)
{
    struct Case {
        int load;
        int inUse;
        int free;
        const char* freeCaption;
    };
    const Case cases[] = {
        {45, 978, 1196, "1000 MB"}, {56, 1218, 956, "1000 MB"}, // the division order costs the 44 % bar a twip
        {71, 1544, 630, "1000 MB"}, {72, 1566, 609, "1000"},    {100, 2175, 0, "1000"}, {0, 0, 2175, "1000 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        const MemoryMeterView v = memoryMeterView({c.load, 2'147'483'647, 1'000'000'000});
        EXPECT_EQ(v.inUseBarTwips, c.inUse);
        EXPECT_EQ(v.freeBarTwips, c.free);
        EXPECT_EQ(v.freeCaption, c.freeCaption);
        EXPECT_EQ(v.inUseCaption, "1147 MB");
    }
}

TEST(MemoryMeter, BadReadingsStayInRange)
{
    // A load outside 0 to 100 is clamped before the free share is derived, so 250 cannot produce a
    // free share of -150 %.
    const MemoryMeterView over = memoryMeterView({250, 1'000'000, 5'000'000});
    EXPECT_EQ(over.inUseText, "100%");
    EXPECT_EQ(over.freeText, "0%");
    EXPECT_EQ(over.inUseCaption, "0 MB"); // available above total is not shown as negative use
    EXPECT_EQ(memoryMeterView({-3, 0, 0}).inUseText, "0%");
}

TEST(MemoryMeter, ParsesMeminfo)
{
    // MemAvailable takes precedence over MemFree: 4160000 of 16000000 kB gives a load of 74, where
    // MemFree would have given 93.
    const auto status = parseMeminfo("MemTotal:       16000000 kB\n"
                                     "MemFree:         1000000 kB\n"
                                     "MemAvailable:    4160000 kB\n"
                                     "Buffers:           20000 kB\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->totalBytes, 16'000'000ull * 1024);
    EXPECT_EQ(status->availableBytes, 4'160'000ull * 1024);
    EXPECT_EQ(status->load, 74); // 73.99...: the load is truncated
}

TEST(MemoryMeter, MeminfoEdgeCases)
{
    EXPECT_EQ(parseMeminfo("MemTotal: 1000 kB\nMemFree: 250 kB\n")->load, 75); // old kernels
    // Zero available is a valid reading of full use, unlike a zero total, which leaves nothing to
    // divide by and fails below.
    EXPECT_EQ(parseMeminfo("MemTotal: 1000 kB\nMemAvailable: 0 kB\n")->load, 100);
    EXPECT_EQ(parseMeminfo("MemTotal: 1000 kB\nMemAvailable: 5000 kB\n")->load, 0);
    // From here the parse must yield no status at all: a missing or zero total, a label without
    // digits, a label that only ends in the right name, and a number too large for 64 bits.
    EXPECT_FALSE(parseMeminfo(""));
    EXPECT_FALSE(parseMeminfo("MemTotal: 0 kB\nMemAvailable: 0 kB\n"));
    EXPECT_FALSE(parseMeminfo("MemTotal: kB\nMemAvailable: 1 kB\n"));
    EXPECT_FALSE(parseMeminfo("XMemTotal: 1000 kB\nMemAvailable: 1 kB\n"));
    EXPECT_FALSE(parseMeminfo("MemTotal: 99999999999999999999999 kB\nMemAvailable: 1 kB\n"));
}

TEST(MemoryMeter, ReadsAFileAndTheRealSystem)
{
    test::TempDir dir;
    test::writeFile(dir / "meminfo", "MemTotal: 2000 kB\nMemFree: 1 kB\nMemAvailable: 500 kB\n");
    const auto fromFile = readMemoryStatus((dir / "meminfo").c_str());
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->load, 75);
    EXPECT_FALSE(readMemoryStatus((dir / "missing").c_str()));

    const auto real = readMemoryStatus();
    ASSERT_TRUE(real);
    EXPECT_GT(real->totalBytes, 0u);
    EXPECT_LE(real->availableBytes, real->totalBytes);
}

TEST(MemoryMeter, AKeptReaderSeesEveryNewReading)
{
    test::TempDir dir;
    const auto file = dir / "meminfo";
    MemoryStatusReader reader(file.string());
    EXPECT_FALSE(reader.read()); // not there yet
    test::writeFile(file, "MemTotal: 2000 kB\nMemAvailable: 500 kB\n");
    for (int i = 0; i < 2; ++i) { // each read starts at the top again
        const auto status = reader.read();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->load, 75);
    }

    MemoryStatusReader system;
    for (int i = 0; i < 3; ++i) {
        const auto real = system.read();
        ASSERT_TRUE(real);
        EXPECT_LE(real->availableBytes, real->totalBytes);
    }
}

TEST(MemoryMeter, TheGateReadsWhenTheCountersMoveAndAtLeastEveryFewTicks)
{
    const MemoryCounters a{1000, 10, 5};
    const MemoryCounters b{1004, 10, 5};
    const MemoryCounters c{1004, 10, 6};
    struct Tick {
        std::optional<MemoryCounters> counters;
        bool failed = false; // the reading let through fails
        bool read;
    };
    // After the tick without counters, c reads again although c was also the last set seen,
    // because the gate has nothing left to compare it with.
    const std::vector<Tick> ticks = {
        {a, false, true}, // the first tick always reads
        {a, false, false}, {a, false, false},
        {b, false, true}, // free memory moved
        {c, false, true}, // shared memory moved
        {c, false, false}, {std::nullopt, false, true}, // no counters: cannot tell
        {c, false, true},  {c, false, false},
        {a, true, true}, // moved, and the reading fails...
        {a, false, true}, // ...so the next tick reads though nothing moved
        {a, false, false}, {a, false, false},
        {a, false, true}, // the third skipped tick in a row would be one too many
        {a, false, false},
    };
    MemoryReadGate gate(2);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Asking also advances the gate's state, so it is asked exactly once per tick, and a
        // failure is reported before the next question.
        EXPECT_EQ(gate.needsRead(ticks[i].counters), ticks[i].read) << "tick " << i;
        if (ticks[i].read && ticks[i].failed)
            gate.readFailed();
    }
}

TEST(MemoryMeter, TheSystemsCountersFitItsTotal)
{
    // The two readings happen at different moments, so free memory is held against the total and
    // not against the available figure, which may have moved in between.
    const auto counters = readMemoryCounters();
    const auto status = readMemoryStatus();
    ASSERT_TRUE(counters);
    ASSERT_TRUE(status);
    EXPECT_GT(counters->freeBytes, 0u);
    EXPECT_LE(counters->freeBytes, status->totalBytes);
    EXPECT_LE(counters->bufferBytes, status->totalBytes);
}

} // namespace
} // namespace zelvo
