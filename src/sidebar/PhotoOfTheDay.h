#pragma once

#include <string>

namespace zelvo {

struct CalendarDate {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};

// The two addresses the photo of the day tries, in order: this year's and,
// when that one gives no picture, the previous year's.
struct PhotoOfTheDayAddresses {
    std::string first;
    std::string retry;
};

// base + MM + DD + YY + "user_lg.jpg", e.g. ".../031508user_lg.jpg" for
// 15 March 2008. `base` is the photo service's base, ending in "/".
std::string photoOfTheDayAddress(const std::string& base, const CalendarDate& date);

PhotoOfTheDayAddresses photoOfTheDayAddresses(const std::string& base, const CalendarDate& date);

// Today in the system's time zone.
CalendarDate localToday();

} // namespace zelvo
