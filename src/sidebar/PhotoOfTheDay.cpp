/*
 * Date arithmetic for the picture of the day: localToday supplies a date, previousDay steps it
 * back, and featuredFeedAddress turns it into a feed address, with no state kept between calls.
 */
#include "sidebar/PhotoOfTheDay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zelvo {

namespace {

bool leapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

std::string featuredFeedAddress(const std::string& service, const CalendarDate& date)
{
    std::string base = service;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    char path[64];
    // Each field is clamped on its own, so the path is 37 characters at most and fits the buffer.
    std::snprintf(path, sizeof path, "/api/rest_v1/feed/featured/%04d/%02d/%02d", std::clamp(date.year, 1, 9999),
                  std::clamp(date.month, 1, 12), std::clamp(date.day, 1, 31));
    return base + path;
}

CalendarDate previousDay(const CalendarDate& date)
{
    CalendarDate day = date;
    day.month = std::clamp(day.month, 1, 12);
    // The month is clamped first because daysInMonth indexes its table with it.
    day.day = std::clamp(day.day, 1, daysInMonth(day.year, day.month));
    if (--day.day >= 1)
        return day;
    if (--day.month < 1) {
        day.month = 12;
        --day.year;
    }
    // 1 March 2024 reaches here as month 2 and becomes 29 February.
    day.day = daysInMonth(day.year, day.month);
    return day;
}

CalendarDate localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace zelvo
