#include "sidebar/PhotoOfTheDay.h"

#include <cstdio>
#include <ctime>

namespace zelvo {

namespace {

// Two digits of a value already known to be 0..99.
std::string twoDigits(int value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

int lastTwoDigits(int year)
{
    return ((year % 100) + 100) % 100;
}

int clampTo(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

} // namespace

std::string photoOfTheDayAddress(const std::string& base, const CalendarDate& date)
{
    return base + twoDigits(clampTo(date.month, 1, 12)) + twoDigits(clampTo(date.day, 1, 31))
        + twoDigits(lastTwoDigits(date.year)) + "user_lg.jpg";
}

PhotoOfTheDayAddresses photoOfTheDayAddresses(const std::string& base, const CalendarDate& date)
{
    CalendarDate lastYear = date;
    lastYear.year -= 1;
    return {photoOfTheDayAddress(base, date), photoOfTheDayAddress(base, lastYear)};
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
