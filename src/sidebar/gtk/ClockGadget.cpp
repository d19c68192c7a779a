/*
 * Shows time and date in two labels: the constructor lays them out, and each ClockTick formats the
 * current time and touches only what differs from shownClock_.
 */
#include "sidebar/gtk/ClockGadget.h"

#include "sidebar/gtk/SidebarWidgets.h"

namespace zelvo {

ClockGadget::ClockGadget()
{
    installSidebarStyles();
    labelTime_.set_name("labelTime");
    labelDate_.set_name("LabelDate");
    for (Gtk::Label* label : {&labelTime_, &labelDate_})
        label->get_style_context()->add_class("sidebar-small");
    labelDate_.set_justify(Gtk::JUSTIFY_RIGHT);
    putAt(inner8_, labelTime_, 90, 180);
    putAt(inner8_, labelDate_, 1590, 180);
    setUpFrame(frame8_, "Frame8", inner8_);
}

void ClockGadget::ClockTick()
{
    ClockTexts now;
    try {
        // Made on the first tick and kept; if this throws, the pointer stays empty and the next
        // tick tries again.
        if (!clockFormatter_)
            clockFormatter_ = std::make_unique<ClockFormatter>(std::string(), std::string());
        now = clockFormatter_->format(clockNow());
    } catch (const std::exception&) {
        // Labels and shownClock_ keep their last values.
        return;
    }
    if (now.time != shownClock_.time)
        labelTime_.set_text(now.time);
    if (now.shortDate != shownClock_.shortDate)
        labelDate_.set_text(now.shortDate);
    if (now.longDate != shownClock_.longDate)
        labelDate_.set_tooltip_text(now.longDate);
    // Must follow the comparisons, which need the previous texts.
    shownClock_ = std::move(now);
}

} // namespace zelvo
