#pragma once

#include "base/LifeGuard.h"
#include "sidebar/Clock.h"
#include "sidebar/MemoryMeter.h"
#include "sidebar/MemorySampler.h"
#include "sidebar/gtk/SidebarWidgets.h"

#include <gtkmm.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zelvo {

class WindowContext;

// The web search, `Frame11`: the words typed into `search_string` are looked
// up in the target pane.
class SearchGadget {
public:
    explicit SearchGadget(WindowContext& window);
    SearchGadget(const SearchGadget&) = delete;
    SearchGadget& operator=(const SearchGadget&) = delete;

    Gtk::Widget& frame() { return frame11_; }
    // The caption `label(1)`. It searches nothing: what its click does is up
    // to the owner.
    Gtk::EventBox& captionBox() { return label1Box_; }

    // Runs the search for the text in the box, then empties the box.
    void Search();

private:
    WindowContext& window_;

    Gtk::Frame frame11_;
    Gtk::Layout inner11_;
    Gtk::EventBox label1Box_;
    Gtk::Label label1_{"Google search:"};
    Gtk::Entry searchString_;
    Gtk::Button cmdGoogle_;
    SearchPicture searchPicture_;
};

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
    // window's thread, and shows each reading that changes the meter.
    void StartMemoryMeter(std::chrono::milliseconds period);
    // Shows one memory reading.
    void ShowMemoryStatus(const MemoryStatus& status);

private:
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
    std::unique_ptr<MemorySampler> memorySampler_; // stopped first, in the destructor
};

// The time and date, `Frame8`.
class ClockGadget {
public:
    ClockGadget();
    ClockGadget(const ClockGadget&) = delete;
    ClockGadget& operator=(const ClockGadget&) = delete;

    Gtk::Widget& frame() { return frame8_; }

    // `Timerclock`, every second (and once during the window's load).
    void ClockTick();

private:
    ClockTexts shownClock_;
    std::unique_ptr<ClockFormatter> clockFormatter_;

    Gtk::Frame frame8_;
    Gtk::Layout inner8_;
    Gtk::Label labelTime_{"Time"};
    Gtk::Label labelDate_{"LabelDate"};
};

// Pictures larger than this are refused; the photo of the day is a few
// hundred kilobytes.
inline constexpr std::size_t kMaxPictureBytes = 8u * 1024u * 1024u;

// The photo of the day, `Frame13`: the photo service's picture of the day in
// `pix`; a click on it or on its caption opens the picture's page.
class PhotoGadget {
public:
    explicit PhotoGadget(WindowContext& window);
    PhotoGadget(const PhotoGadget&) = delete;
    PhotoGadget& operator=(const PhotoGadget&) = delete;

    Gtk::Widget& frame() { return frame13_; }

    void LoadPhotoOfTheDay();
    // A picture from a local path or a web address; null when it cannot be
    // fetched in time, is too large or cannot be decoded.
    Glib::RefPtr<Gdk::Pixbuf> LoadPicture(const std::string& strFilename);
    Glib::RefPtr<Gdk::Pixbuf> LoadPicture(const std::string& strFilename, std::chrono::milliseconds timeout);

    // Click on the photo or either caption of the `label` group.
    void OpenPhoto();
    // A press of the first button on `box` opens the photo.
    void connectPhotoClick(Gtk::EventBox& box);

    // The page of the picture tried last (where a click goes).
    const std::string& PhotoAddress() const { return photoAddress_; }
    bool hasPhoto() const { return static_cast<bool>(pix_.picture()); }

private:
    // One day's featured-content feed, then the picture it names.
    void tryPhoto(const std::string& feedAddress);

    WindowContext& window_;
    std::string photoAddress_;

    Gtk::Frame frame13_;
    Gtk::Layout inner13_;
    Gtk::EventBox label2Box_;
    Gtk::Label label2_{"Photo of the Day:"};
    Gtk::EventBox pixBox_;
    StretchedPicture pix_;

    LifeGuard guard_; // last: reports the end before any other member goes
};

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
