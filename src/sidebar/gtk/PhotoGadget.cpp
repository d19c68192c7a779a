#include "sidebar/gtk/PhotoGadget.h"

#include "base/OutsideAddresses.h"
#include "browser/engine/EngineContext.h"
#include "browser/gtk/WindowContext.h"
#include "sidebar/PhotoOfTheDay.h"
#include "sidebar/PictureHeader.h"
#include "sidebar/featured/FeaturedPicture.h"
#include "sidebar/gtk/FetchWait.h"
#include "ui/WorkerWait.h"

#include <algorithm>
#include <optional>

namespace zelvo {

namespace {

// A decoded picture is scaled down to this on its longer side: `pix` shows
// it at about 150 pixels, so more would only cost memory.
constexpr int kMaxDecodedSide = 1024;
// Far beyond any photo of the day, and at most 64 MB once decoded.
constexpr PictureLimits kPhotoLimits{8192, 16'000'000};
constexpr const char* kPhotoTooltip = "Click here for full size image";
// A picture fetch after a slow feed still gets this long.
constexpr auto kMinPictureTime = std::chrono::milliseconds(1000);

// The tooltip's second line: the description and the artist, as far as known.
std::string photoTooltip(const FeaturedPicture& picture)
{
    std::string credit = picture.description;
    if (!picture.artist.empty())
        credit += (credit.empty() ? "" : " \u2014 ") + picture.artist;
    return credit.empty() ? std::string(kPhotoTooltip) : std::string(kPhotoTooltip) + "\n" + credit;
}

const char* loaderType(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::WebP: return "webp";
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Unknown: break;
    }
    return nullptr;
}

// Decodes only what the header check let through, with the loader of the
// format found there (never a guess from the content).
Glib::RefPtr<Gdk::Pixbuf> decodePicture(const std::string& bytes)
{
    const PictureHeaderCheck header = checkPictureHeader(bytes, kPhotoLimits);
    const char* type = loaderType(header.format);
    if (header.verdict != PictureVerdict::Acceptable || type == nullptr)
        return {};
    try {
        auto loader = Gdk::PixbufLoader::create(type);
        loader->signal_size_prepared().connect([&loader](int width, int height) {
            const int side = std::max(width, height);
            if (side > kMaxDecodedSide)
                loader->set_size(std::max(1, width * kMaxDecodedSide / side),
                                 std::max(1, height * kMaxDecodedSide / side));
        });
        loader->write(reinterpret_cast<const guint8*>(bytes.data()), bytes.size());
        loader->close();
        return loader->get_pixbuf();
    } catch (const Glib::Error&) {
        return {};
    }
}

} // namespace

PhotoGadget::PhotoGadget(WindowContext& window) : window_(window)
{
    installSidebarStyles();
    label2_.get_style_context()->add_class("sidebar-heading");
    makeClickable(label2Box_, label2_, "label(2)", "Photo of the Day:");
    connectPhotoClick(label2Box_);
    putAt(inner13_, label2Box_, 60, 120);
    pix_.set_name("pix");
    pix_.get_accessible()->set_name("Photo of the day");
    // The day's picture may be of any shape.
    pix_.setKeepProportions(true);
    pixBox_.set_visible_window(false);
    // The picture draws in a window of its own, which would take the clicks
    // from under the box: the box's input window lies above it instead.
    pixBox_.set_above_child(true);
    pixBox_.add_events(Gdk::BUTTON_PRESS_MASK);
    pixBox_.set_tooltip_text(kPhotoTooltip);
    pixBox_.add(pix_);
    connectPhotoClick(pixBox_);
    putAt(inner13_, pixBox_, 60, 360, 2305, 1575);
    setUpFrame(frame13_, "Frame13", inner13_);
}

void PhotoGadget::connectPhotoClick(Gtk::EventBox& box)
{
    box.signal_button_press_event().connect([this](GdkEventButton* event) {
        if (event->type == GDK_BUTTON_PRESS && event->button == 1)
            OpenPhoto();
        return true;
    });
}

// Today's picture; when there is none (no feed, no image, or a picture that
// cannot be shown), yesterday's.
void PhotoGadget::LoadPhotoOfTheDay()
{
    const std::string& service = window_.addresses().photoService;
    const CalendarDate today = localToday();
    const LifeGuard::Watch alive = guard_.watch();
    tryPhoto(featuredFeedAddress(service, today));
    if (!alive || hasPhoto())
        return;
    tryPhoto(featuredFeedAddress(service, previousDay(today)));
}

// The feed and its picture share one time limit.
void PhotoGadget::tryPhoto(const std::string& feedAddress)
{
    const LifeGuard::Watch alive = guard_.watch();
    const auto limit = sidebarTimeouts().photo;
    const auto start = std::chrono::steady_clock::now();
    const engine::HttpFetcher::Result feed =
        fetchAndWait(window_.engine().fetcher(), feedAddress, limit, kMaxFeaturedFeedBytes);
    if (!alive || !feed.ok)
        return;
    const std::optional<FeaturedPicture> picture = ReadFeaturedPicture(feed.bytes);
    if (!picture)
        return;
    photoAddress_ = !picture->filePage.empty() ? picture->filePage
        : !picture->original.empty()           ? picture->original
                                               : picture->thumbnail;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Glib::RefPtr<Gdk::Pixbuf> shown = LoadPicture(picture->thumbnail, std::max(limit - spent, kMinPictureTime));
    // A failed load keeps the picture `pix` had.
    if (alive && shown) {
        pix_.setPicture(std::move(shown));
        pixBox_.set_tooltip_text(photoTooltip(*picture));
    }
}

Glib::RefPtr<Gdk::Pixbuf> PhotoGadget::LoadPicture(const std::string& strFilename)
{
    return LoadPicture(strFilename, sidebarTimeouts().photo);
}

Glib::RefPtr<Gdk::Pixbuf> PhotoGadget::LoadPicture(const std::string& strFilename, std::chrono::milliseconds timeout)
{
    if (strFilename.empty())
        return {};
    // An error page is no picture: refused before its body is read.
    auto notText = [](const std::string& contentType) { return !contentType.starts_with("text/"); };
    const engine::HttpFetcher::Result result =
        fetchAndWait(window_.engine().fetcher(), strFilename, timeout, kMaxPictureBytes, notText);
    if (!result.ok)
        return {};
    // A picture at the size cap takes a long frame or more to decode.
    Glib::RefPtr<Gdk::Pixbuf> picture;
    ui::runOnWorkerAndWait([&] { picture = decodePicture(result.bytes); });
    return picture;
}

void PhotoGadget::OpenPhoto()
{
    if (!photoAddress_.empty())
        window_.navigateTargetPane(photoAddress_);
}

} // namespace zelvo
