#include "sidebar/Clock.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <memory>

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
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string formatDate(icu::DateFormat::EStyle style, double when, const icu::Locale& locale,
                       const icu::TimeZone& zone)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, locale));
    if (!format)
        return {};
    format->setTimeZone(zone);
    icu::UnicodeString text;
    format->format(when, text);
    return utf8(text);
}

std::string timeText(double when, const icu::Locale& locale, const icu::TimeZone& zone)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, locale, status));
    if (U_FAILURE(status))
        return {};
    calendar->setTime(when, status);
    const int32_t hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    const int32_t minute = calendar->get(UCAL_MINUTE, status);
    icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
    const std::string am = count > 0 ? utf8(amPm[0]) : std::string();
    const std::string pm = count > 1 ? utf8(amPm[1]) : std::string();
    return clockTimeText(hour, minute, am, pm);
}

} // namespace

std::string clockTimeText(int hour24, int minute, const std::string& am, const std::string& pm)
{
    char digits[16];
    if (am.empty() && pm.empty()) {
        std::snprintf(digits, sizeof digits, "%d:%02d", hour24, minute);
        return digits;
    }
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    std::snprintf(digits, sizeof digits, "%d:%02d ", hour12, minute);
    return digits + (hour24 < 12 ? am : pm);
}

ClockTexts clockTexts(double when, const std::string& localeName, const std::string& timeZoneId)
{
    const icu::Locale locale = localeFor(localeName);
    const std::unique_ptr<icu::TimeZone> zone = zoneFor(timeZoneId);
    ClockTexts texts;
    // Each text on its own, so one that fails leaves the others.
    texts.time = timeText(when, locale, *zone);
    texts.shortDate = formatDate(icu::DateFormat::kShort, when, locale, *zone);
    texts.longDate = formatDate(icu::DateFormat::kLong, when, locale, *zone);
    return texts;
}

ClockTexts clockTextsNow()
{
    return clockTexts(icu::Calendar::getNow(), std::string(), std::string());
}

} // namespace zelvo
