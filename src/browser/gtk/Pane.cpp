#include "browser/gtk/Pane.h"

#include "app/OutsideAddresses.h"
#include "app/gtk/WindowContext.h"
#include "browser/engine/WebViewControl.h"

#include <array>

namespace zelvo {

namespace {

struct ToolbarButton {
    const char* key;
    const char* icon;
    const char* tooltip;
};

// Left to right, as the toolbar shows them.
constexpr std::array<ToolbarButton, 7> kToolbarButtons{{
    {"Back", "go-previous", "Go back one page"},
    {"Stop", "process-stop", "Stop loading this page"},
    {"Refresh", "view-refresh", "Load this page again"},
    {"Home", "go-home", "Go to your home page"},
    {"Encyclopedia", "accessories-dictionary", "Open the encyclopedia"},
    {"Dictionary", "accessories-text-editor", "Open the dictionary"},
    {"Forward", "go-next", "Go forward one page"},
}};

constexpr int kFollowTimerMs = 1;

} // namespace

Pane::Pane(WindowContext& window, PaneId id, const std::string& homePage)
    : window_(window), id_(id), browser_(std::make_unique<engine::WebViewControl>(window.engine(), homePage)),
      follower_(id)
{
    browserWidget_ = Glib::wrap(browser_->widget());
    browserWidget_->set_name(id == PaneId::Top ? "brw1" : "brw2");
    browser_->DownloadComplete = [this] { onDownloadComplete(); };
    if (id == PaneId::Top)
        browser_->ProgressChange = [this](int progress, int progressMax) {
            window_.progressChanged(progress, progressMax);
        };

    address_.set_name(id == PaneId::Top ? "Add1" : "Add2");
    address_.set_tooltip_text("Press Enter to navigate");
    address_.get_accessible()->set_name(id == PaneId::Top ? "Top address" : "Bottom address");
    connectAddressBox();
    buildToolbar();
    buildZoomArrows();
    startFollowTimer();
}

Pane::~Pane()
{
    followTimer_.disconnect();
}

BrowserControl& Pane::browser()
{
    return *browser_;
}

std::string Pane::addressText() const
{
    return const_cast<Gtk::ComboBoxText&>(address_).get_entry_text();
}

void Pane::setAddressText(const std::string& text)
{
    writingAddress_ = true;
    if (Gtk::Entry* entry = address_.get_entry())
        entry->set_text(text);
    writingAddress_ = false;
}

void Pane::navigateAndShow(const std::string& address)
{
    if (browser_->Navigate(address))
        setAddressText(address);
}

void Pane::connectAddressBox()
{
    if (Gtk::Entry* entry = address_.get_entry()) {
        entry->signal_activate().connect([this] {
            if (auto target = AddressToNavigate(addressText()))
                browser_->Navigate(*target);
        });
    }
    // Only the user's pick of a list entry navigates, never the program's writes.
    address_.signal_changed().connect([this] {
        if (writingAddress_ || address_.get_active_row_number() < 0)
            return;
        if (auto target = AddressToNavigate(addressText()))
            browser_->Navigate(*target);
    });
}

void Pane::buildToolbar()
{
    toolbar_.set_name(id_ == PaneId::Top ? "tb1" : "tb2");
    toolbar_.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    toolbar_.set_icon_size(Gtk::ICON_SIZE_SMALL_TOOLBAR);
    toolbar_.set_show_arrow(false);
    for (const ToolbarButton& b : kToolbarButtons) {
        auto* button = Gtk::make_managed<Gtk::ToolButton>();
        button->set_icon_name(b.icon);
        button->set_label(b.key);
        button->set_tooltip_text(b.tooltip);
        button->set_name(std::string(id_ == PaneId::Top ? "tb1" : "tb2") + "." + b.key);
        button->get_accessible()->set_name(b.key);
        const std::string key = b.key;
        button->signal_clicked().connect([this, key] { runToolbarCommand(key); });
        toolbar_.append(*button);
    }
    toolbar_.show_all();
}

void Pane::buildZoomArrows()
{
    const bool top = id_ == PaneId::Top;
    zoomInGlyph_.set_text("\u25B2");
    zoomOutGlyph_.set_text("\u25BC");
    for (auto [box, glyph, name, tip, dir] :
         {std::tuple{&zoomIn_, &zoomInGlyph_, top ? "up1" : "up2", "Zoom in", ZoomDirection::In},
          std::tuple{&zoomOut_, &zoomOutGlyph_, top ? "down1" : "down2", "Zoom out", ZoomDirection::Out}}) {
        box->set_name(name);
        box->set_visible_window(false);
        box->set_tooltip_text(tip);
        box->get_accessible()->set_name(tip);
        box->get_accessible()->set_role(Atk::ROLE_PUSH_BUTTON);
        box->add(*glyph);
        box->add_events(Gdk::BUTTON_PRESS_MASK);
        const ZoomDirection direction = dir;
        box->signal_button_press_event().connect([this, direction](GdkEventButton*) {
            zoom(direction);
            return true;
        });
        box->show_all();
    }
}

void Pane::runToolbarCommand(const std::string& key)
{
    const OutsideAddresses& sites = window_.addresses();
    switch (ToolbarCommandForKey(key)) {
    case ToolbarCommand::Back: browser_->GoBack(); break;
    case ToolbarCommand::Forward: browser_->GoForward(); break;
    case ToolbarCommand::Refresh: browser_->Refresh(); break;
    case ToolbarCommand::Home: browser_->GoHome(); break;
    case ToolbarCommand::Encyclopedia: browser_->Navigate(sites.encyclopedia); break;
    case ToolbarCommand::Dictionary: browser_->Navigate(sites.dictionary); break;
    case ToolbarCommand::Stop:
        browser_->Stop();
        apply(follower_.OnStop(readings()));
        break;
    case ToolbarCommand::None: break;
    }
}

void Pane::zoom(ZoomDirection direction)
{
    int level = 0;
    if (!browser_->ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, std::nullopt, level))
        return;
    int ignored = 0;
    browser_->ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser,
                     NextZoomLevel(level, direction), ignored);
}

PaneReadings Pane::readings() const
{
    PaneReadings r;
    r.busy = browser_->Busy();
    r.locationName = browser_->LocationName();
    r.locationURL = browser_->LocationURL();
    r.addressText = addressText();
    return r;
}

void Pane::apply(const PaneActions& actions)
{
    if (actions.caption)
        window_.setCaption(*actions.caption);
    if (actions.appendToList) {
        addressList_.push_back(*actions.appendToList);
        writingAddress_ = true;
        address_.append(*actions.appendToList);
        writingAddress_ = false;
    }
    if (actions.addressText)
        setAddressText(*actions.addressText);
}

void Pane::onDownloadComplete()
{
    apply(follower_.OnDownloadComplete(readings()));
    startFollowTimer();
}

void Pane::startFollowTimer()
{
    if (follower_.timerEnabled() && !followTimer_.connected())
        followTimer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Pane::onFollowTimer), kFollowTimerMs);
}

bool Pane::onFollowTimer()
{
    apply(follower_.OnTimerTick(readings()));
    return follower_.timerEnabled();
}

} // namespace zelvo
