#pragma once

#include <gtkmm.h>

namespace zelvo {

class WindowContext;

// The sidebar's gadgets: web search `Frame11`, memory meter `Frame3`, time and
// date `Frame8`, photo of the day `Frame13`.
class GadgetsView {
public:
    explicit GadgetsView(WindowContext& window);

    Gtk::Widget& searchFrame() { return frame11_; }
    Gtk::Widget& memoryFrame() { return frame3_; }
    Gtk::Widget& clockFrame() { return frame8_; }
    Gtk::Widget& photoFrame() { return frame13_; }

    // `Timerclock`, every second (and once during the window's load).
    void ClockTick();
    // `TimRAM`, ten times a second (after the window placed the zoom arrows).
    void MemoryTick();
    void LoadPhotoOfTheDay();

private:
    WindowContext& window_;
    Gtk::Frame frame11_;
    Gtk::Frame frame3_;
    Gtk::Frame frame8_;
    Gtk::Frame frame13_;
};

} // namespace zelvo
