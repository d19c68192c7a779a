/*
 * Prints controls for test messages and lists where two sets of them differ. GoogleTest finds
 * PrintTo through the argument's namespace, so the overloads must stay beside the types they
 * print.
 */
#pragma once

#include "browser/WindowControls.h"

#include <ostream>
#include <sstream>
#include <string>

namespace zelvo {

inline void PrintTo(const Control& c, std::ostream* os)
{
    *os << c.left << "," << c.top << " " << c.width << "x" << c.height << (c.visible ? " shown" : " hidden")
        << (c.enabled ? "" : " disabled") << " \"" << c.caption << "\"";
}

inline void PrintTo(const WindowControls& controls, std::ostream* os)
{
    // Relies on the ids running from 0 to kControlCount - 1 without a gap.
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        *os << "\n  " << controlName(id) << ": ";
        PrintTo(controls[id], os);
    }
}

// The controls that differ (with shownOnly, among those shown on screen), one a line, for failure messages.
inline std::string differences(const WindowControls& a, const WindowControls& b, bool shownOnly = false)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        // Being on screen in either set is enough, so a control hidden on one side alone is still
        // reported.
        if (a[id] == b[id] || (shownOnly && !shownOnScreen(a, id) && !shownOnScreen(b, id)))
            continue;
        out << controlName(id) << ": ";
        PrintTo(a[id], &out);
        out << "  vs  ";
        PrintTo(b[id], &out);
        out << "\n";
    }
    return out.str();
}

} // namespace zelvo
