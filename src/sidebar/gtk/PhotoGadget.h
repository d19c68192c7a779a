#pragma once

#include "base/LifeGuard.h"
#include "sidebar/gtk/SidebarWidgets.h"

#include <gtkmm.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace zelvo {

class WindowContext;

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

} // namespace zelvo
