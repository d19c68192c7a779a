#pragma once

#include <memory>
#include <string>

namespace zelvo {

// The texts of the clock gadget for one moment.
struct ClockTexts {
    std::string time; // labelTime, "H:MM AMPM", e.g. "3:05 PM"
    std::string shortDate; // LabelDate, the locale's short date
    std::string longDate; // LabelDate's tooltip, the locale's long date
};

// "H:MM" plus a blank and the designator; a 24-hour "H:MM" when the locale
// has no designators (both empty).
std::string clockTimeText(int hour24, int minute, const std::string& am, const std::string& pm);

// Formats the clock's texts for one locale and time zone. Building the ICU
// formatters costs far more than using them, and the clock ticks every
// second, so they are built once and kept.
class ClockFormatter {
public:
    // `localeName` is an ICU locale such as "en_US" ("" for the user's
    // locale); `timeZoneId` an Olson name such as "Europe/Berlin" ("" for
    // the system's zone).
    ClockFormatter(const std::string& localeName, const std::string& timeZoneId);
    ~ClockFormatter();
    ClockFormatter(const ClockFormatter&) = delete;
    ClockFormatter& operator=(const ClockFormatter&) = delete;

    // `when` is milliseconds since the epoch (an ICU UDate).
    ClockTexts format(double when);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

ClockTexts clockTexts(double when, const std::string& localeName, const std::string& timeZoneId);

// Now, in the user's locale and the system's time zone.
ClockTexts clockTextsNow();

// The current time as an ICU UDate.
double clockNow();

} // namespace zelvo
