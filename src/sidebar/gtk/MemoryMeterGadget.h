#pragma once

#include "sidebar/MemoryMeter.h"
#include "sidebar/MemorySampler.h"
#include "sidebar/gtk/SidebarWidgets.h"

#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace zelvo {

// The memory meter, `Frame3`: the share of memory in use and the share free,
// each as a figure and a bar.
class MemoryMeterGadget {
public:
    MemoryMeterGadget();
    ~MemoryMeterGadget();
    MemoryMeterGadget(const MemoryMeterGadget&) = delete;
    MemoryMeterGadget& operator=(const MemoryMeterGadget&) = delete;

    Gtk::Widget& frame() { return frame3_; }

    // `TimRAM`: reads the system's memory status every period, off the
    // window's thread, and shows each reading that changes the meter; only
    // while the meter is on screen.
    void StartMemoryMeter(std::chrono::milliseconds period);
    // Shows one memory reading.
    void ShowMemoryStatus(const MemoryStatus& status);

private:
    void watchWindowState();
    void startSampling();

    Gtk::Frame frame3_;
    Gtk::Layout inner3_;
    Gtk::Label labelmem1_{"RAM in use:"};
    MeterFigure topRam_{"TopRam", "sidebar-small", "100%"};
    MeterBar meter2_;
    MeterFigure inuse_{"inuse", "sidebar-on-bar", "99999 MB", MeterFigure::Edge::Outlined};
    Gtk::Label labelmem2_{"Free RAM:"};
    MeterFigure bRam_{"BRam", "sidebar-small", "100%"};
    MeterBar meter_;
    MeterFigure freeram_{"freeram", "sidebar-on-bar", "99999 MB", MeterFigure::Edge::Outlined};

    // The sampler's thread hands its latest reading over here.
    Glib::Dispatcher memoryReadingArrived_;
    std::mutex memoryReadingMutex_;
    std::optional<MemoryStatus> memoryReading_;
    std::optional<std::chrono::milliseconds> period_; // set once the meter is started
    sigc::connection windowState_;
    bool minimized_ = false;
    std::unique_ptr<MemorySampler> memorySampler_; // stopped first, in the destructor
};

} // namespace zelvo
