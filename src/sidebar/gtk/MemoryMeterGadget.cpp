#include "sidebar/gtk/MemoryMeterGadget.h"

#include "base/TwipsToPixels.h"

#include <cstdio>
#include <string>

namespace zelvo {

namespace {

constexpr int kBarHeightTwips = 255;

std::string hexColour(const TextColour& colour)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return hex;
}

} // namespace

MemoryMeterGadget::MemoryMeterGadget()
{
    installSidebarStyles();
    for (auto [label, name] : {std::pair{&labelmem1_, "labelmem1"}, std::pair{&labelmem2_, "labelmem2"}}) {
        label->set_name(name);
        label->get_style_context()->add_class("sidebar-heading");
    }
    topRam_.setText("33%");
    bRam_.setText("55%");
    meter2_.set_name("meter2");
    meter_.set_name("meter");
    // The texts come after their bars, so they are drawn over them. The bars'
    // areas are as wide as a full bar; each reading fills part of them.
    putAt(inner3_, labelmem1_, 60, 120);
    putAt(inner3_, topRam_, 1980, 120);
    putAt(inner3_, meter2_, 60, 330, kFullBarTwips, kBarHeightTwips);
    putAt(inner3_, inuse_, 120, 360);
    putAt(inner3_, labelmem2_, 60, 600);
    putAt(inner3_, bRam_, 1980, 600);
    putAt(inner3_, meter_, 60, 810, kFullBarTwips, kBarHeightTwips);
    putAt(inner3_, freeram_, 120, 840);
    setUpFrame(frame3_, "Frame3", inner3_);
}

MemoryMeterGadget::~MemoryMeterGadget()
{
    windowState_.disconnect();
    memorySampler_.reset();
}

// The meter reads only while it is on screen: waking ten times a second is
// most of what an idle window costs, and a closed sidebar or a minimized
// window should cost nothing.
void MemoryMeterGadget::StartMemoryMeter(std::chrono::milliseconds period)
{
    if (period_)
        return;
    period_ = period;
    memoryReadingArrived_.connect([this] {
        std::optional<MemoryStatus> reading;
        {
            const std::lock_guard lock(memoryReadingMutex_);
            reading.swap(memoryReading_);
        }
        if (reading)
            ShowMemoryStatus(*reading);
    });
    frame3_.signal_map().connect([this] {
        watchWindowState();
        startSampling();
    });
    frame3_.signal_unmap().connect([this] { memorySampler_.reset(); });
    if (frame3_.get_mapped()) {
        watchWindowState();
        startSampling();
    }
}

// A minimized window keeps its widgets mapped; only its state tells. Asked
// again at each map, which also follows the meter into another window.
void MemoryMeterGadget::watchWindowState()
{
    windowState_.disconnect();
    minimized_ = false;
    auto* window = dynamic_cast<Gtk::Window*>(frame3_.get_toplevel());
    if (!window)
        return;
    const auto gdkWindow = window->get_window();
    minimized_ = gdkWindow && (gdkWindow->get_state() & Gdk::WINDOW_STATE_ICONIFIED);
    windowState_ = window->signal_window_state_event().connect(
        [this](GdkEventWindowState* event) {
            minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
            if (minimized_)
                memorySampler_.reset();
            else if (frame3_.get_mapped())
                startSampling();
            return false;
        },
        false);
}

void MemoryMeterGadget::startSampling()
{
    if (!period_ || memorySampler_ || minimized_)
        return;
    // A reading that fails never arrives; the meter keeps what it showed. The
    // first good one always arrives, so a meter shown again is current at once.
    memorySampler_ = std::make_unique<MemorySampler>(
        *period_,
        [this](const MemoryStatus& status) {
            {
                const std::lock_guard lock(memoryReadingMutex_);
                memoryReading_ = status;
            }
            memoryReadingArrived_.emit();
        },
        "/proc/meminfo", readMemoryCounters);
}

// A figure or bar whose value is unchanged costs nothing; a changed one
// redraws its own area, never the window's layout.
void MemoryMeterGadget::ShowMemoryStatus(const MemoryStatus& status)
{
    const MemoryMeterView view = memoryMeterView(status);
    const std::string colour = hexColour(view.percentColour);
    topRam_.setText(view.inUseText, colour);
    bRam_.setText(view.freeText, colour);
    meter2_.setFilledWidth(twipsToPixels(view.inUseBarTwips));
    meter_.setFilledWidth(twipsToPixels(view.freeBarTwips));
    inuse_.setText(view.inUseCaption);
    freeram_.setText(view.freeCaption);
}

} // namespace zelvo
