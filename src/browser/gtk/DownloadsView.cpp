#include "browser/gtk/DownloadsView.h"

#include "base/ShownLines.h"

#include <algorithm>
#include <cmath>

namespace zelvo {

namespace {

constexpr int kMostRowsInView = 4;
constexpr std::size_t kMostRowsListed = 100;

using Item = engine::Downloads::Item;
using State = engine::Downloads::State;

// Sizes are whole kilobytes, rounded down: 1536 of 10240 bytes reads "1 of 10 KB". Without a total
// above 0 only the received part is shown.
std::string statusFor(const Item& item)
{
    switch (item.state) {
    case State::Running:
        if (item.total > 0)
            return std::to_string(item.received / 1024) + " of " + std::to_string(item.total / 1024) + " KB";
        return std::to_string(item.received / 1024) + " KB";
    case State::Finished: return "Saved";
    case State::Cancelled: return "Cancelled";
    case State::Failed: return "Failed: " + item.error;
    }
    return {};
}

} // namespace

struct DownloadsView::Row {
    Gtk::Box box{Gtk::ORIENTATION_HORIZONTAL, 6};
    Gtk::Label name;
    Gtk::ProgressBar progress;
    Gtk::Label status;
    Gtk::Button cancel{"_Cancel", true};
    Gtk::Button openFolder{"_Open folder", true};
    Gtk::Button dismiss;
    bool running = true;
};

DownloadsView::DownloadsView(engine::Downloads& downloads, Accepts accepts, const std::string& namePrefix)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), downloads_(downloads), accepts_(std::move(accepts)),
      namePrefix_(namePrefix)
{
    set_name(namePrefix + "Downloads");
    get_accessible()->set_name("Downloads");
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_propagate_natural_height(true);
    scroller_.add(list_);
    scroller_.show_all();
    pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    set_no_show_all(true);
    hide();
    token_ = downloads_.subscribe([this](const Item& item) { onChanged(item); });
}

DownloadsView::~DownloadsView()
{
    downloads_.unsubscribe(token_);
}

void DownloadsView::onChanged(const Item& item)
{
    auto it = rows_.find(item.id);
    if (it == rows_.end()) {
        if (item.state != State::Running || !accepts_(item))
            return;
        addRow(item);
        it = rows_.find(item.id);
    }
    Row& row = *it->second;
    row.name.set_text(withoutItsMiddle(item.name.empty() ? item.uri : item.name, kLongestShownCaptionChars));
    row.progress.set_fraction(std::clamp(item.progress, 0.0, 1.0));
    row.status.set_text(statusFor(item));
    const bool running = item.state == State::Running;
    row.running = running;
    row.cancel.set_visible(running);
    row.progress.set_visible(running);
    row.openFolder.set_visible(item.state == State::Finished);
    row.dismiss.set_visible(!running);
    if (!running)
        dropOldestEnded();
}

void DownloadsView::dropOldestEnded()
{
    while (rows_.size() > kMostRowsListed) {
        const auto oldest = std::find_if(rows_.begin(), rows_.end(), [](const auto& r) { return !r.second->running; });
        if (oldest == rows_.end())
            return;
        removeRow(oldest->first);
    }
}

DownloadsView::Row& DownloadsView::addRow(const Item& item)
{
    auto row = std::make_unique<Row>();
    const engine::Downloads::Id id = item.id;
    const std::string prefix = namePrefix_ + "Download" + std::to_string(id);
    row->box.set_name(prefix);
    row->name.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
    row->name.set_max_width_chars(30);
    row->name.set_xalign(0);
    row->name.get_accessible()->set_name("Download name");
    row->progress.get_accessible()->set_name("Download progress");
    row->status.get_accessible()->set_name("Download status");
    row->cancel.set_name(prefix + "Cancel");
    row->openFolder.set_name(prefix + "OpenFolder");
    row->dismiss.set_name(prefix + "Dismiss");
    row->dismiss.set_image_from_icon_name("window-close", Gtk::ICON_SIZE_MENU);
    row->dismiss.set_relief(Gtk::RELIEF_NONE);
    row->dismiss.set_tooltip_text("Remove from the list");
    row->dismiss.get_accessible()->set_name("Remove from the list");
    row->box.pack_start(row->name, Gtk::PACK_SHRINK);
    row->box.pack_start(row->progress, Gtk::PACK_EXPAND_WIDGET);
    row->box.pack_start(row->status, Gtk::PACK_SHRINK);
    row->box.pack_end(row->dismiss, Gtk::PACK_SHRINK);
    row->box.pack_end(row->openFolder, Gtk::PACK_SHRINK);
    row->box.pack_end(row->cancel, Gtk::PACK_SHRINK);
    row->cancel.signal_clicked().connect([this, id] { downloads_.cancel(id); });
    row->openFolder.signal_clicked().connect([this] { openFolder(); });
    row->dismiss.signal_clicked().connect([this, id] { removeRow(id); });
    row->progress.set_valign(Gtk::ALIGN_CENTER);
    row->box.show_all();
    list_.pack_start(row->box, Gtk::PACK_SHRINK);
    int rowHeight = 0, natural = 0;
    row->box.get_preferred_height(rowHeight, natural);
    scroller_.set_max_content_height(kMostRowsInView * natural + (kMostRowsInView - 1) * list_.get_spacing());
    show();
    return *(rows_[id] = std::move(row));
}

void DownloadsView::removeRow(engine::Downloads::Id id)
{
    const auto it = rows_.find(id);
    if (it == rows_.end())
        return;
    // Removed from an idle callback: the click that asked for it is still running.
    list_.remove(it->second->box);
    Glib::signal_idle().connect_once([row = std::shared_ptr<Row>(std::move(it->second))] {});
    rows_.erase(it);
    if (rows_.empty())
        hide();
}

void DownloadsView::openFolder()
{
    // Only the folder is ever opened, never a downloaded file.
    try {
        Gio::AppInfo::launch_default_for_uri(Glib::filename_to_uri(downloads_.folder().string()));
    } catch (const Glib::Error&) {
    }
}

// Reads the label itself, so the answer is the text on show; an id without a row gives an empty
// string.
std::string DownloadsView::statusText(engine::Downloads::Id id) const
{
    const auto it = rows_.find(id);
    return it == rows_.end() ? std::string() : std::string(it->second->status.get_text());
}

void DownloadsView::cancel(engine::Downloads::Id id)
{
    const auto it = rows_.find(id);
    // Goes through the button, so it takes the same path as a user's click; an id without a row is
    // ignored.
    if (it != rows_.end())
        it->second->cancel.clicked();
}

} // namespace zelvo
