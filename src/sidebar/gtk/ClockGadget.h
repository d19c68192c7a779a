#pragma once

#include "sidebar/Clock.h"

#include <gtkmm.h>

#include <memory>

namespace zelvo {

// The time and date, `Frame8`.
class ClockGadget {
public:
    ClockGadget();
    ClockGadget(const ClockGadget&) = delete;
    ClockGadget& operator=(const ClockGadget&) = delete;

    Gtk::Widget& frame() { return frame8_; }

    // `Timerclock`: as each minute turns, when the system clock is set, and
    // once during the window's load.
    void ClockTick();

private:
    ClockTexts shownClock_;
    std::unique_ptr<ClockFormatter> clockFormatter_;

    Gtk::Frame frame8_;
    Gtk::Layout inner8_;
    Gtk::Label labelTime_{"Time"};
    Gtk::Label labelDate_{"LabelDate"};
};

} // namespace zelvo
