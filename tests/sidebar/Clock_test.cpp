/*
 * Checks how a moment becomes the clock's time, short date and long date for a given locale and
 * time zone. Moments are passed as milliseconds since 1970 in UTC, so the expected texts do not
 * depend on the machine, except in the last test, which reads the real clock.
 */
#include "sidebar/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zelvo {
namespace {

// timegm reads the fields as UTC whatever the local zone is. The tm structure counts years from
// 1900 and months from 0, so March 2008 becomes 108 and 2.
double utcMillis(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<double>(timegm(&t)) * 1000.0;
}

TEST(Clock, TwelveHourTimeWithDesignator)
{
    struct Case {
        int hour, minute;
        const char* text;
    };
    // Hours 0 and 12 both show as 12, and 23 becomes 11 with the second designator. Minutes are
    // padded to two digits, hours are not.
    const Case cases[] = {
        {0, 5, "12:05 AM"},   {12, 0, "12:00 PM"}, {15, 5, "3:05 PM"},
        {11, 59, "11:59 AM"}, {23, 9, "11:09 PM"}, {1, 0, "1:00 AM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clockTimeText(c.hour, c.minute, "AM", "PM"), c.text);
}

TEST(Clock, TwentyFourHourTimeWithoutDesignators)
{
    // Empty designators select the 24-hour form, where midnight stays 0.
    EXPECT_EQ(clockTimeText(0, 5, "", ""), "0:05");
    EXPECT_EQ(clockTimeText(15, 30, "", ""), "15:30");
}

TEST(Clock, LocaleTexts)
{
    struct Case {
        const char* locale;
        const char* time;
        const char* shortDate;
        const char* longDate;
    };
    // The time keeps its 12-hour form even for de_DE; the locale changes the designators and the
    // dates. The literals are split because a hex escape swallows following hex digits: "\xB4"
    // joined directly to "3" would be read as one escape.
    const Case cases[] = {
        {"en_US", "3:05 PM", "3/15/08", "March 15, 2008"},
        {"de_DE", "3:05 PM", "15.03.08", "15. M\xC3\xA4rz 2008"},
        {"ja_JP", "3:05 \xE5\x8D\x88\xE5\xBE\x8C", "2008/03/15",
         "2008\xE5\xB9\xB4"
         "3\xE6\x9C\x88"
         "15\xE6\x97\xA5"},
        {"zh", "3:05 \xE4\xB8\x8B\xE5\x8D\x88", "2008/3/15",
         "2008\xE5\xB9\xB4"
         "3\xE6\x9C\x88"
         "15\xE6\x97\xA5"},
    };
    const double when = utcMillis(2008, 3, 15, 15, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const ClockTexts texts = clockTexts(when, c.locale, "UTC");
        EXPECT_EQ(texts.time, c.time);
        EXPECT_EQ(texts.shortDate, c.shortDate);
        EXPECT_EQ(texts.longDate, c.longDate);
    }
}

TEST(Clock, FollowsTheTimeZone)
{
    const double when = utcMillis(2008, 3, 15, 15, 5);
    const ClockTexts tokyo = clockTexts(when, "en_US", "Asia/Tokyo");
    // 15:05 UTC plus nine hours is 00:05 on the next day, so the date has to move along with the
    // time.
    EXPECT_EQ(tokyo.time, "12:05 AM");
    EXPECT_EQ(tokyo.shortDate, "3/16/08");
    EXPECT_EQ(clockTexts(utcMillis(2008, 3, 15, 12, 0), "en_US", "UTC").time, "12:00 PM");
}

TEST(Clock, OneFormatterServesManyMoments)
{
    // The clock keeps one formatter for every tick: nothing of one moment may stick to the next.
    ClockFormatter formatter("en_US", "UTC");
    const double moments[] = {utcMillis(2008, 3, 15, 15, 5), utcMillis(2008, 3, 15, 0, 0),
                              utcMillis(2008, 12, 31, 23, 59), utcMillis(2009, 1, 1, 12, 30)};
    // The second round goes back from 2009 to March 2008, so a year or day half left over from the
    // previous moment would be noticed.
    for (int round = 0; round < 2; ++round)
        for (const double when : moments) {
            const ClockTexts fresh = clockTexts(when, "en_US", "UTC");
            const ClockTexts kept = formatter.format(when);
            EXPECT_EQ(kept.time, fresh.time);
            EXPECT_EQ(kept.shortDate, fresh.shortDate);
            EXPECT_EQ(kept.longDate, fresh.longDate);
        }
    EXPECT_EQ(formatter.format(utcMillis(2008, 12, 31, 23, 59)).longDate, "December 31, 2008");
}

TEST(Clock, NowGivesAllThreeTexts)
{
    // Time, zone and locale come from the machine here, so the only thing that can be expected is
    // that no text is empty.
    const ClockTexts now = clockTextsNow();
    EXPECT_FALSE(now.time.empty());
    EXPECT_FALSE(now.shortDate.empty());
    EXPECT_FALSE(now.longDate.empty());
}

} // namespace
} // namespace zelvo
