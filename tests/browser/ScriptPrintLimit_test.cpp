#include "browser/ScriptPrintLimit.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

using namespace std::chrono_literals;
using Clock = ScriptPrintLimit::Clock;

// A page that asks again the moment each dialog closes, the user closing
// each one at once: three come freely, then the waits double up to 32 s.
TEST(ScriptPrintLimit, APageThatAsksAgainAndAgainWaitsLongerEachTime)
{
    ScriptPrintLimit limit;
    auto now = Clock::now();
    const std::chrono::seconds waits[] = {0s, 0s, 0s, 2s, 4s, 8s, 16s, 32s, 32s, 32s};
    for (const auto wait : waits) {
        SCOPED_TRACE(wait.count());
        if (wait > 0s) {
            EXPECT_FALSE(limit.mayPrint(now));
            EXPECT_FALSE(limit.mayPrint(now + wait - 1ms));
        }
        now += wait;
        ASSERT_TRUE(limit.mayPrint(now));
        limit.printed(now);
    }
}

// The wait counts from when the dialog closed, however long it was open.
TEST(ScriptPrintLimit, TheWaitRunsFromTheCloseAndAQuietMinuteForgets)
{
    ScriptPrintLimit limit;
    auto now = Clock::now();
    for (int i = 0; i < 4; ++i) {
        now += 2min; // the user looks at each dialog for a while
        limit.printed(now);
    }
    // Each was more than a minute after the last: the count started afresh each time.
    EXPECT_TRUE(limit.mayPrint(now));

    limit.printed(now += 10s);
    limit.printed(now += 10s);
    EXPECT_FALSE(limit.mayPrint(now + 1s));
    EXPECT_TRUE(limit.mayPrint(now + 2s));

    // A minute after the last close, three come freely again.
    limit.printed(now += 60s);
    EXPECT_TRUE(limit.mayPrint(now));
    limit.printed(now);
    EXPECT_TRUE(limit.mayPrint(now));
    limit.printed(now);
    EXPECT_FALSE(limit.mayPrint(now));
}

} // namespace
} // namespace zelvo
