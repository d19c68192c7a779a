#include "browser/gtk/Pane.h"

#include "base/OutsideAddresses.h"
#include "browser/TextZoom.h"
#include "browser/engine/Downloads.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/WebViewControl.h"
#include "browser/gtk/DownloadsView.h"
#include "browser/gtk/FindBar.h"
#include "browser/gtk/PanePrompts.h"
#include "browser/gtk/WindowContext.h"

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
    // Wrapped before the build steps below, because buildFrame() sizes and packs this widget.
    browserWidget_ = Glib::wrap(browser_->widget());
    browserWidget_->set_name(id == PaneId::Top ? "brw1" : "brw2");
    browserWidget_->get_accessible()->set_name(id == PaneId::Top ? "Top page" : "Bottom page");
    browser_->DownloadComplete = [this] { onDownloadComplete(); };
    // Just the top pane passes its progress on to the window; the bottom pane sets no handler
    // here.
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
    buildFrame();
    startFollowTimer();
}

Pane::~Pane()
{
    // Pane does not derive from sigc::trackable, so these connections do not end by themselves.
    // Left connected, the timer and the window's key signal would call into a destroyed pane.
    followTimer_.disconnect();
    windowKeys_.disconnect();
    browser_->onFullScreen = nullptr;
}

BrowserControl& Pane::browser()
{
    return *browser_;
}

void Pane::goHomeWhenShown()
{
    browser_->GoHomeLater();
}

void Pane::shown()
{
    browser_->GoHomeIfLater();
}

std::string Pane::addressText() const
{
    return const_cast<Gtk::ComboBoxText&>(address_).get_entry_text();
}

void Pane::setAddressText(const std::string& text)
{
    // The changed signals fire inside set_text, so the flag must be up around the call, or the
    // handlers would take this write for the user's. Clearing userChangedAddress_ afterwards also
    // discards any typing the new text has replaced.
    writingAddress_ = true;
    if (Gtk::Entry* entry = address_.get_entry())
        entry->set_text(text);
    writingAddress_ = false;
    userChangedAddress_ = false;
}

void Pane::navigateAndShow(const std::string& address)
{
    // The box is rewritten only when Navigate returns true; otherwise it keeps its earlier text.
    if (browser_->Navigate(address))
        setAddressText(address);
}

void Pane::openTyped(const std::string& text)
{
    // When AddressToNavigate yields no target, nothing is loaded and the box stays as it is.
    if (auto target = AddressToNavigate(text, window_.addresses().webSearch))
        navigateAndShow(*target);
}

void Pane::connectAddressBox()
{
    if (Gtk::Entry* entry = address_.get_entry()) {
        entry->signal_activate().connect([this] {
            // Enter leaves the focus in the box, so the flag has to be cleared for userTyping() to
            // turn false. From then on Esc stops the load instead of restoring the old address.
            userChangedAddress_ = false;
            if (auto target = AddressToNavigate(addressText(), window_.addresses().webSearch))
                browser_->Navigate(*target);
        });
        entry->signal_changed().connect([this] {
            if (!writingAddress_)
                userChangedAddress_ = true;
        });
    }
    // Only the user's pick of a list entry navigates, never the program's writes.
    address_.signal_changed().connect([this] {
        // The active row is -1 when the text matches no picked entry, as while typing, so single
        // keystrokes do not navigate.
        if (writingAddress_ || address_.get_active_row_number() < 0)
            return;
        // A pick also rewrites the entry, whose own changed handler marks it as typing; the mark
        // is taken back here.
        userChangedAddress_ = false;
        if (auto target = AddressToNavigate(addressText(), window_.addresses().webSearch))
            browser_->Navigate(*target);
    });
}

void Pane::buildToolbar()
{
    toolbar_.set_name(id_ == PaneId::Top ? "tb1" : "tb2");
    toolbar_.get_accessible()->set_name(id_ == PaneId::Top ? "Top toolbar" : "Bottom toolbar");
    toolbar_.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    toolbar_.set_icon_size(Gtk::ICON_SIZE_SMALL_TOOLBAR);
    toolbar_.set_show_arrow(false);
    for (const ToolbarButton& b : kToolbarButtons) {
        // Managed widgets belong to the container they are put in, so the toolbar owns its buttons
        // and no member holds them.
        auto* button = Gtk::make_managed<Gtk::ToolButton>();
        // Seven buttons share 164 pixels: 16-pixel pictures whatever the theme's toolbar size.
        auto* picture = Gtk::make_managed<Gtk::Image>();
        picture->set_from_icon_name(b.icon, Gtk::ICON_SIZE_MENU);
        picture->set_pixel_size(16);
        button->set_icon_widget(*picture);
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
        // Without a visible window the box paints no background of its own but still receives
        // clicks.
        box->set_visible_window(false);
        // Reachable with Tab and worked with Enter or Space like a button.
        box->set_can_focus(true);
        box->add_events(Gdk::KEY_PRESS_MASK);
        box->signal_key_press_event().connect([this, dir](GdkEventKey* key) {
            const bool press =
                key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter || key->keyval == GDK_KEY_space;
            if (press)
                zoom(dir);
            // Other keys are reported as unhandled, so Tab can still move the focus on.
            return press;
        });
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

// Toolbar clicks and the matching keyboard shortcuts both come through here, so a change to a
// command affects both.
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
        // The snapshot is taken after Stop(), so the follower judges the state that stopping left
        // behind.
        apply(follower_.OnStop(readings()));
        break;
    case ToolbarCommand::None: break;
    }
}

// Works in two calls: the first passes no input value and receives the current level, the second
// sets the level that NextZoomLevel gives for the direction. If the level cannot be read, the zoom
// is left unchanged.
void Pane::zoom(ZoomDirection direction)
{
    int level = 0;
    if (!browser_->ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, std::nullopt, level))
        return;
    int ignored = 0;
    browser_->ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, NextZoomLevel(level, direction),
                     ignored);
}

PaneReadings Pane::readings() const
{
    PaneReadings r;
    r.busy = browser_->Busy();
    r.locationName = browser_->LocationName();
    r.locationURL = browser_->LocationURL();
    r.addressText = addressText();
    r.userTyping = userTyping();
    return r;
}

bool Pane::userTyping() const
{
    const Gtk::Entry* entry = const_cast<Gtk::ComboBoxText&>(address_).get_entry();
    // Both conditions are needed. If the user types a few letters and then clicks the page, the
    // flag stays set but the focus is gone, so this is false; returning to the box makes it true
    // again.
    return userChangedAddress_ && entry && entry->has_focus();
}

void Pane::apply(const PaneActions& actions)
{
    if (actions.caption)
        window_.setCaption(*actions.caption);
    if (actions.appendToList) {
        writingAddress_ = true;
        if (addressList_.size() >= kLongestAddressList) {
            addressList_.erase(addressList_.begin());
            address_.remove_text(0);
        }
        addressList_.push_back(*actions.appendToList);
        address_.append(*actions.appendToList);
        writingAddress_ = false;
    }
    if (actions.addressText)
        setAddressText(*actions.addressText);
}

void Pane::onDownloadComplete()
{
    // The follower must hear of the completion first, because startFollowTimer() then asks it
    // whether the timer should run.
    apply(follower_.OnDownloadComplete(readings()));
    startFollowTimer();
}

void Pane::startFollowTimer()
{
    // The connected() test keeps a second timer from starting beside a running one. A timer that
    // ended by returning false no longer counts as connected and can be started again.
    if (follower_.timerEnabled() && !followTimer_.connected())
        followTimer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Pane::onFollowTimer), kFollowTimerMs);
}

bool Pane::onFollowTimer()
{
    apply(follower_.OnTimerTick(readings()));
    // Asked after the tick has been handled, so a tick that switches the timer off is also its
    // last.
    return follower_.timerEnabled();
}

} // namespace zelvo

namespace zelvo {

void Pane::buildFrame()
{
    const std::string prefix = id_ == PaneId::Top ? "brw1" : "brw2";
    frame_.set_name(prefix + "Frame");
    prompts_ = std::make_unique<PanePrompts>(window_.window(), *browser_, prefix);
    findBar_ = std::make_unique<FindBar>(*browser_, prefix);
    engine::Downloads& downloads = window_.engine().downloads();
    const void* view = browser_->widget();
    // A pane shows the downloads of its own page; the program's own ones
    // (the update archive) go to the target pane.
    downloads_ = std::make_unique<DownloadsView>(
        downloads,
        [this, view](const engine::Downloads::Item& item) {
            return item.view == view || (item.view == nullptr && window_.targetPane() == id_);
        },
        prefix);
    browserWidget_->set_hexpand(true);
    browserWidget_->set_vexpand(true);
    frame_.pack_start(prompts_->unresponsiveStrip(), Gtk::PACK_SHRINK);
    frame_.pack_start(prompts_->permissionStrip(), Gtk::PACK_SHRINK);
    frame_.pack_start(prompts_->dialogStrip(), Gtk::PACK_SHRINK);
    frame_.pack_start(*findBar_, Gtk::PACK_SHRINK);
    frame_.pack_start(*browserWidget_, Gtk::PACK_EXPAND_WIDGET);
    frame_.pack_start(*downloads_, Gtk::PACK_SHRINK);
    frame_.show();
    browser_->onFullScreen = [this](bool on) { onFullScreen(on); };
    windowKeys_ = window_.window().signal_key_press_event().connect(sigc::mem_fun(*this, &Pane::onWindowKey), false);
}

// Climbs from the widget through its parents until it meets one of the pane's five top-level
// widgets. A null widget, as when nothing has the focus, gives false.
bool Pane::contains(const Gtk::Widget* widget) const
{
    for (const Gtk::Widget* w = widget; w; w = w->get_parent())
        if (w == &frame_ || w == &address_ || w == &toolbar_ || w == &zoomIn_ || w == &zoomOut_)
            return true;
    return false;
}

bool Pane::takesKeys() const
{
    const Gtk::Widget* focus = window_.window().get_focus();
    if (contains(focus))
        return true;
    Pane& other = window_.pane(id_ == PaneId::Top ? PaneId::Bottom : PaneId::Top);
    return !other.contains(focus) && window_.targetPane() == id_;
}

bool Pane::onWindowKey(GdkEventKey* event)
{
    const auto state = event->state & gtk_accelerator_get_default_mod_mask();
    const char* name = gdk_keyval_name(gdk_keyval_to_lower(event->keyval));
    const KeyChord chord{name ? name : "", (state & GDK_CONTROL_MASK) != 0, (state & GDK_MOD1_MASK) != 0,
                         (state & GDK_SHIFT_MASK) != 0};
    const PaneShortcut shortcut = paneShortcutFor(chord);
    if (shortcut == PaneShortcut::None || !takesKeys())
        return false;
    // Esc belongs to the find bar or a dialog on the page first.
    Gtk::Widget* focus = window_.window().get_focus();
    if (shortcut == PaneShortcut::Stop && focus
        && (focus->is_ancestor(*findBar_) || focus->is_ancestor(prompts_->dialogStrip())))
        return false;
    // Esc while typing an address takes the typing back, as browsers do.
    if (shortcut == PaneShortcut::Stop && userTyping()) {
        setAddressText(browser_->LocationURL());
        address_.get_entry()->select_region(0, -1);
        return true;
    }
    runShortcut(shortcut);
    return true;
}

void Pane::runShortcut(PaneShortcut shortcut)
{
    int ignored = 0;
    switch (shortcut) {
    case PaneShortcut::FocusAddress:
        if (Gtk::Entry* entry = address_.get_entry()) {
            entry->grab_focus();
            entry->select_region(0, -1);
        }
        break;
    case PaneShortcut::Reload: runToolbarCommand("Refresh"); break;
    case PaneShortcut::Stop: runToolbarCommand("Stop"); break;
    case PaneShortcut::Back: runToolbarCommand("Back"); break;
    case PaneShortcut::Forward: runToolbarCommand("Forward"); break;
    case PaneShortcut::Home: runToolbarCommand("Home"); break;
    case PaneShortcut::ZoomIn: zoom(ZoomDirection::In); break;
    case PaneShortcut::ZoomOut: zoom(ZoomDirection::Out); break;
    case PaneShortcut::ZoomReset:
        // Reset needs no reading first, since the new level does not depend on the current one.
        browser_->ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, kDefaultTextZoomLevel, ignored);
        break;
    case PaneShortcut::Find: findBar_->open(); break;
    case PaneShortcut::Print: browser_->print(window_.window().gobj()); break;
    case PaneShortcut::None: break;
    }
}

// Full screen moves the page into a window of its own that fills the
// screen, so the main window's layout stays as it is; leaving brings it back.
void Pane::onFullScreen(bool fullScreen)
{
    // The window pointer doubles as the full-screen state, so a repeated notice of the same state
    // does nothing.
    if (fullScreen == static_cast<bool>(fullScreenWindow_))
        return;
    if (fullScreen) {
        fullScreenWindow_ = std::make_unique<Gtk::Window>();
        fullScreenWindow_->set_name(id_ == PaneId::Top ? "brw1FullScreen" : "brw2FullScreen");
        fullScreenWindow_->set_transient_for(window_.window());
        // A widget can have only one parent, so the page must leave the frame before the new
        // window takes it.
        frame_.remove(*browserWidget_);
        fullScreenWindow_->add(*browserWidget_);
        fullScreenWindow_->fullscreen();
        fullScreenWindow_->show();
        browserWidget_->grab_focus();
        return;
    }
    // The page is taken out before the window is reset, because destroying a window destroys the
    // children still in it.
    fullScreenWindow_->remove();
    frame_.pack_start(*browserWidget_, Gtk::PACK_EXPAND_WIDGET);
    // pack_start puts the page last, at index 4 below the downloads; moving it to 3 restores the
    // order from buildFrame(). A row added above the page there changes this number.
    frame_.reorder_child(*browserWidget_, 3);
    fullScreenWindow_.reset();
    browserWidget_->grab_focus();
}

} // namespace zelvo
