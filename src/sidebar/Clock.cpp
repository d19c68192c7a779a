/*
 * Turns a moment in time into the clock's three texts with the help of ICU. The ClockFormatter
 * constructor resolves the locale and zone and fills Parts with a calendar, the AM/PM names and
 * two date formats, which each format() call reuses. The time is put together by clockTimeText
 * from the calendar's hour and minute, while the dates come straight from ICU's own formats. A
 * part that could not be built stays null and its text stays empty.
 */
#include "sidebar/Clock.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>

#include <cstdio>

namespace zelvo {

namespace {

icu::Locale localeFor(const std::string& name)
{
    return name.empty() ? icu::Locale::getDefault() : icu::Locale(name.c_str());
}

std::unique_ptr<icu::TimeZone> zoneFor(const std::string& id)
{
    if (id.empty())
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    // An id that ICU does not know gives its unknown zone, which behaves like GMT, rather than an
    // error.
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::unique_ptr<icu::DateFormat> dateFormat(icu::DateFormat::EStyle style, const icu::Locale& locale,
                                            const icu::TimeZone& zone)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, locale));
    if (format)
        format->setTimeZone(zone);
    return format;
}

std::string formatDate(icu::DateFormat* format, double when)
{
    if (!format)
        return {};
    icu::UnicodeString text;
    format->format(when, text);
    return utf8(text);
}

} // namespace

struct ClockFormatter::Parts {
    std::unique_ptr<icu::Calendar> calendar; // null when the locale has no calendar
    std::string am;
    std::string pm;
    std::unique_ptr<icu::DateFormat> shortDate;
    std::unique_ptr<icu::DateFormat> longDate;
};

ClockFormatter::ClockFormatter(const std::string& localeName, const std::string& timeZoneId)
    : parts_(std::make_unique<Parts>())
{
    const icu::Locale locale = localeFor(localeName);
    const std::unique_ptr<icu::TimeZone> zone = zoneFor(timeZoneId);
    UErrorCode status = U_ZERO_ERROR;
    // ICU copies the zone here and in setTimeZone, so the local `zone` may go when the constructor
    // ends.
    parts_->calendar.reset(icu::Calendar::createInstance(*zone, locale, status));
    icu::DateFormatSymbols symbols(locale, status);
    // One check covers both calls above, since ICU functions do nothing once the status holds a
    // failure. Fallback warnings do not count as failures. Dropping the calendar turns off only
    // the time text; the dates are still built below.
    if (U_FAILURE(status)) {
        parts_->calendar.reset();
    } else {
        int32_t count = 0;
        const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
        parts_->am = count > 0 ? utf8(amPm[0]) : std::string();
        parts_->pm = count > 1 ? utf8(amPm[1]) : std::string();
    }
    parts_->shortDate = dateFormat(icu::DateFormat::kShort, locale, *zone);
    parts_->longDate = dateFormat(icu::DateFormat::kLong, locale, *zone);
}

// Out of line because Parts is complete only in this source.
ClockFormatter::~ClockFormatter() = default;

ClockTexts ClockFormatter::format(double when)
{
    ClockTexts texts;
    // Each text on its own, so one that fails leaves the others.
    if (parts_->calendar) {
        UErrorCode status = U_ZERO_ERROR;
        parts_->calendar->setTime(when, status);
        const int32_t hour = parts_->calendar->get(UCAL_HOUR_OF_DAY, status);
        const int32_t minute = parts_->calendar->get(UCAL_MINUTE, status);
        if (U_SUCCESS(status))
            texts.time = clockTimeText(hour, minute, parts_->am, parts_->pm);
    }
    texts.shortDate = formatDate(parts_->shortDate.get(), when);
    texts.longDate = formatDate(parts_->longDate.get(), when);
    return texts;
}

std::string clockTimeText(int hour24, int minute, const std::string& am, const std::string& pm)
{
    char digits[16];
    if (am.empty() && pm.empty()) {
        std::snprintf(digits, sizeof digits, "%d:%02d", hour24, minute);
        return digits;
    }
    // Midnight and noon both leave remainder 0 and must read 12: hour 0 gives "12:05 AM", 12 gives
    // "12:05 PM" and 15 gives "3:05 PM" with English designators.
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    std::snprintf(digits, sizeof digits, "%d:%02d ", hour12, minute);
    return digits + (hour24 < 12 ? am : pm);
}

ClockTexts clockTexts(double when, const std::string& localeName, const std::string& timeZoneId)
{
    // Builds and discards a whole formatter for each call, so repeated use is better served by a
    // kept ClockFormatter.
    return ClockFormatter(localeName, timeZoneId).format(when);
}

double clockNow()
{
    return icu::Calendar::getNow();
}

ClockTexts clockTextsNow()
{
    return clockTexts(clockNow(), std::string(), std::string());
}

} // namespace zelvo
