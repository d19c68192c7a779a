/*
 * Checks the date arithmetic behind the daily picture feed against a table of fixed dates, and the
 * local date against plausible bounds only, because it changes with the clock.
 */
#include "sidebar/PhotoOfTheDay.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(PhotoOfTheDay, FeedAddressOfADateAndTheDayBefore)
{
    struct Case {
        CalendarDate date;
        const char* path;
        CalendarDate before;
    };
    // The days before 1 March tell the leap rules apart: 2000 divides by 400 and keeps 29
    // February, 2100 divides by 100 but not by 400 and does not.
    const Case cases[] = {
        {{2008, 3, 15}, "/2008/03/15", {2008, 3, 14}}, {{2008, 3, 1}, "/2008/03/01", {2008, 2, 29}},
        {{2007, 3, 1}, "/2007/03/01", {2007, 2, 28}},  {{2000, 3, 1}, "/2000/03/01", {2000, 2, 29}},
        {{2100, 3, 1}, "/2100/03/01", {2100, 2, 28}},  {{2025, 1, 1}, "/2025/01/01", {2024, 12, 31}},
        {{2025, 5, 1}, "/2025/05/01", {2025, 4, 30}},  {{2025, 12, 31}, "/2025/12/31", {2025, 12, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(featuredFeedAddress("https://en.wikipedia.org/", c.date),
                  std::string("https://en.wikipedia.org/api/rest_v1/feed/featured") + c.path);
        EXPECT_EQ(previousDay(c.date), c.before);
    }
}

TEST(PhotoOfTheDay, TodayIsAPlausibleDate)
{
    const CalendarDate today = localToday();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
    // Ten characters follow the last slash, as in 2025/01/01, so month and day need their leading
    // zero.
    EXPECT_EQ(featuredFeedAddress("http://h", today).size(),
              std::string("http://h/api/rest_v1/feed/featured/").size() + 10);
}

} // namespace
} // namespace zelvo
