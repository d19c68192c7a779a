#pragma once

#include "base/LifeGuard.h"
#include "sidebar/Clock.h"
#include "sidebar/MemoryMeter.h"
#include "sidebar/MemorySampler.h"
#include "sidebar/gtk/SidebarWidgets.h"

#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zelvo {

class WindowContext;

// Pictures larger than this are refused; the photo of the day is a few
// hundred kilobytes.
inline constexpr std::size_t kMaxPictureBytes = 8u * 1024u * 1024u;

// The sidebar's gadgets: web search `Frame11`, memory meter `Frame3`, time and
// date `Frame8`, photo of the day `Frame13`.
class GadgetsView {
public:
    explicit GadgetsView(WindowContext& window);
    ~GadgetsView();
    GadgetsView(const GadgetsView&) = delete;
    GadgetsView& operator=(const GadgetsView&) = delete;

    Gtk::Widget& searchFrame() { return frame11_; }
    Gtk::Widget& memoryFrame() { return frame3_; }
    Gtk::Widget& clockFrame() { return frame8_; }
    Gtk::Widget& photoFrame() { return frame13_; }

    // `Timerclock`, every second (and once during the window's load).
    void ClockTick();
    // `TimRAM`: reads the system's memory status every period, off the
    // window's thread, and shows each reading that changes the meter.
    void StartMemoryMeter(std::chrono::milliseconds period);
    // Shows one memory reading.
    void ShowMemoryStatus(const MemoryStatus& status);
    void LoadPhotoOfTheDay();
    // A picture from a local path or a web address; null when it cannot be
    // fetched in time, is too large or cannot be decoded.
    Glib::RefPtr<Gdk::Pixbuf> LoadPicture(const std::string& strFilename);
    Glib::RefPtr<Gdk::Pixbuf> LoadPicture(const std::string& strFilename, std::chrono::milliseconds timeout);

    // Runs the search for the text in the box, then empties the box.
    void Search();
    // Click on the photo or either caption of the `label` group.
    void OpenPhoto();

    // The page of the picture tried last (where a click goes).
    const std::string& PhotoAddress() const { return photoAddress_; }
    bool hasPhoto() const { return static_cast<bool>(pix_.picture()); }

private:
    void buildSearch();
    void buildMemoryMeter();
    void buildClock();
    void buildPhoto();
    void connectPhotoClick(Gtk::EventBox& box);
    // One day's featured-content feed, then the picture it names.
    void tryPhoto(const std::string& feedAddress);

    WindowContext& window_;
    std::string photoAddress_;
    ClockTexts shownClock_;
    std::unique_ptr<ClockFormatter> clockFormatter_;

    Gtk::Frame frame11_;
    Gtk::Layout inner11_;
    Gtk::EventBox label1Box_;
    Gtk::Label label1_{"Google search:"};
    Gtk::Entry searchString_;
    Gtk::Button cmdGoogle_;
    SearchPicture searchPicture_;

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

    Gtk::Frame frame8_;
    Gtk::Layout inner8_;
    Gtk::Label labelTime_{"Time"};
    Gtk::Label labelDate_{"LabelDate"};

    Gtk::Frame frame13_;
    Gtk::Layout inner13_;
    Gtk::EventBox label2Box_;
    Gtk::Label label2_{"Photo of the Day:"};
    Gtk::EventBox pixBox_;
    StretchedPicture pix_;

    // The sampler's thread hands its latest reading over here.
    Glib::Dispatcher memoryReadingArrived_;
    std::mutex memoryReadingMutex_;
    std::optional<MemoryStatus> memoryReading_;
    std::unique_ptr<MemorySampler> memorySampler_; // stopped first, in the destructor
    LifeGuard guard_; // last: reports the end before any other member goes
};

} // namespace zelvo
