#include "sidebar/gtk/GadgetsView.h"

#include "base/OutsideAddresses.h"
#include "base/TwipsToPixels.h"
#include "browser/WebSearch.h"
#include "browser/engine/EngineContext.h"
#include "browser/gtk/WindowContext.h"
#include "sidebar/PhotoOfTheDay.h"
#include "sidebar/PictureHeader.h"
#include "sidebar/featured/FeaturedPicture.h"
#include "sidebar/gtk/FetchWait.h"
#include "ui/WorkerWait.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace zelvo {

SearchGadget::SearchGadget(WindowContext& window) : window_(window)
{
    installSidebarStyles();
    label1_.get_style_context()->add_class("sidebar-heading");
    makeClickable(label1Box_, label1_, "label(1)", "Google search:");
    putAt(inner11_, label1Box_, 60, 120);
    searchString_.set_name("search_string");
    searchString_.get_accessible()->set_name("Search text");
    searchString_.set_width_chars(1);
    searchString_.set_has_frame(true);
    searchString_.signal_activate().connect([this] { Search(); });
    putAt(inner11_, searchString_, 60, 360, 1485, 285);
    cmdGoogle_.set_name("cmdGoogle");
    cmdGoogle_.set_tooltip_text("Click to search the web");
    cmdGoogle_.get_accessible()->set_name("Search the web");
    cmdGoogle_.add(searchPicture_);
    cmdGoogle_.signal_clicked().connect([this] { Search(); });
    putAt(inner11_, cmdGoogle_, 1580, 360, 795, 285);
    setUpFrame(frame11_, "Frame11", inner11_);
}

void SearchGadget::Search()
{
    const std::string text = searchString_.get_text();
    window_.navigateTargetPane(webSearchAddress(window_.addresses().webSearch, text));
    searchString_.set_text("");
}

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
    memorySampler_.reset();
}

void MemoryMeterGadget::StartMemoryMeter(std::chrono::milliseconds period)
{
    if (memorySampler_)
        return;
    memoryReadingArrived_.connect([this] {
        std::optional<MemoryStatus> reading;
        {
            const std::lock_guard lock(memoryReadingMutex_);
            reading.swap(memoryReading_);
        }
        if (reading)
            ShowMemoryStatus(*reading);
    });
    // A reading that fails never arrives; the meter keeps what it showed.
    memorySampler_ = std::make_unique<MemorySampler>(period, [this](const MemoryStatus& status) {
        {
            const std::lock_guard lock(memoryReadingMutex_);
            memoryReading_ = status;
        }
        memoryReadingArrived_.emit();
    });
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
        if (!clockFormatter_)
            clockFormatter_ = std::make_unique<ClockFormatter>(std::string(), std::string());
        now = clockFormatter_->format(clockNow());
    } catch (const std::exception&) {
        return;
    }
    if (now.time != shownClock_.time)
        labelTime_.set_text(now.time);
    if (now.shortDate != shownClock_.shortDate)
        labelDate_.set_text(now.shortDate);
    if (now.longDate != shownClock_.longDate)
        labelDate_.set_tooltip_text(now.longDate);
    shownClock_ = std::move(now);
}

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

GadgetsView::GadgetsView(WindowContext& window) : search_(window), photo_(window)
{
    // The two captions are one control group, `label`: a click on "Google
    // search:" opens the photo's page too.
    photo_.connectPhotoClick(search_.captionBox());
}

} // namespace zelvo
