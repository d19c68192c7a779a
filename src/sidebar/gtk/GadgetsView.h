#pragma once

#include "sidebar/gtk/ClockGadget.h"
#include "sidebar/gtk/MemoryMeterGadget.h"
#include "sidebar/gtk/PhotoGadget.h"
#include "sidebar/gtk/SearchGadget.h"

#include <gtkmm.h>

#include <chrono>
#include <string>

namespace zelvo {

class WindowContext;

// The sidebar's gadgets: web search `Frame11`, memory meter `Frame3`, time and
// date `Frame8`, photo of the day `Frame13`. Each gadget is a class of its
// own; this puts them together and is what the window talks to.
class GadgetsView {
public:
    explicit GadgetsView(WindowContext& window);
    GadgetsView(const GadgetsView&) = delete;
    GadgetsView& operator=(const GadgetsView&) = delete;

    Gtk::Widget& searchFrame() { return search_.frame(); }
    Gtk::Widget& memoryFrame() { return memoryMeter_.frame(); }
    Gtk::Widget& clockFrame() { return clock_.frame(); }
    Gtk::Widget& photoFrame() { return photo_.frame(); }

    void ClockTick() { clock_.ClockTick(); }
    void StartMemoryMeter(std::chrono::milliseconds period) { memoryMeter_.StartMemoryMeter(period); }
    void ShowMemoryStatus(const MemoryStatus& status) { memoryMeter_.ShowMemoryStatus(status); }
    void LoadPhotoOfTheDay() { photo_.LoadPhotoOfTheDay(); }
    Glib::RefPtr<Gdk::Pixbuf> LoadPicture(const std::string& strFilename) { return photo_.LoadPicture(strFilename); }
    const std::string& PhotoAddress() const { return photo_.PhotoAddress(); }
    bool hasPhoto() const { return photo_.hasPhoto(); }

private:
    SearchGadget search_;
    MemoryMeterGadget memoryMeter_;
    ClockGadget clock_;
    PhotoGadget photo_;
};

} // namespace zelvo
