#pragma once

#include <string>

namespace zelvo {

struct CalendarDate {
    int year = 2000;
    int month = 1; // 1 to 12
    int day = 1; // 1 to 31

    bool operator==(const CalendarDate&) const = default;
};

// The featured-content feed of a date, which names that day's picture:
// service + "/api/rest_v1/feed/featured/YYYY/MM/DD", e.g.
// ".../featured/2008/03/15" for 15 March 2008. `service` is the scheme and
// host of the service (a trailing "/" is dropped).
std::string featuredFeedAddress(const std::string& service, const CalendarDate& date);

// The day before, across months, years and leap days.
CalendarDate previousDay(const CalendarDate& date);

// Today in the system's time zone.
CalendarDate localToday();

} // namespace zelvo
