#include "sidebar/PhotoOfTheDay.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

const std::string kBase = "http://127.0.0.1:1/images/today/user/";

TEST(PhotoOfTheDay, AddressesForADate)
{
    struct Case { CalendarDate date; const char* first; const char* retry; };
    const Case cases[] = {
        {{2008, 3, 15}, "031508user_lg.jpg", "031507user_lg.jpg"},
        {{2008, 2, 29}, "022908user_lg.jpg", "022907user_lg.jpg"},
        {{2000, 1, 1}, "010100user_lg.jpg", "010199user_lg.jpg"},
        {{2025, 12, 31}, "123125user_lg.jpg", "123124user_lg.jpg"},
        {{2100, 7, 4}, "070400user_lg.jpg", "070499user_lg.jpg"},
    };
    for (const Case& c : cases) {
        const PhotoOfTheDayAddresses a = photoOfTheDayAddresses(kBase, c.date);
        EXPECT_EQ(a.first, kBase + c.first);
        EXPECT_EQ(a.retry, kBase + c.retry);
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
    EXPECT_EQ(photoOfTheDayAddress(kBase, today).size(), kBase.size() + 17);
}

} // namespace
} // namespace zelvo
