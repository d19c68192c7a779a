#pragma once

#include "browser/PaneFollower.h"
#include "browser/PaneId.h"
#include "browser/PaneLogic.h"
#include "browser/PaneShortcuts.h"

#include <gtkmm.h>

#include <memory>
#include <string>

namespace zelvo {

class WindowContext;
namespace engine {
class WebViewControl;
}
class BrowserControl;
class DownloadsView;
class FindBar;
class PanePrompts;

// One browser pane: its web view, address box, toolbar, zoom arrows and
// follow timer. The layout model places the widgets; this class wires their
// events to the pane logic.
class Pane {
public:
    Pane(WindowContext& window, PaneId id, const std::string& homePage);
    ~Pane();
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    PaneId id() const { return id_; }
    BrowserControl& browser();
    engine::WebViewControl& webView() { return *browser_; }
    // The home page, loaded when the window first shows this pane.
    void goHomeWhenShown();
    void shown();

    // The page with its prompt strip and find bar above and its downloads below.
    Gtk::Widget& browserWidget() { return frame_; }
    Gtk::Widget& webViewWidget() { return *browserWidget_; }
    // The window the page fills while it is in full screen.
    Gtk::Window* fullScreenWindow() { return fullScreenWindow_.get(); }
    PanePrompts& prompts() { return *prompts_; }
    FindBar& findBar() { return *findBar_; }
    DownloadsView& downloads() { return *downloads_; }
    Gtk::ComboBoxText& addressBox() { return address_; }
    Gtk::Toolbar& toolbar() { return toolbar_; }
    Gtk::Widget& zoomIn() { return zoomIn_; }
    Gtk::Widget& zoomOut() { return zoomOut_; }

    std::string addressText() const;
    // The program's own writes never navigate.
    void setAddressText(const std::string& text);
    // Navigates and puts the address into the box, as commands from outside do.
    void navigateAndShow(const std::string& address);
    // Opens text as if typed into the address box and entered (words are
    // searched), showing where it goes.
    void openTyped(const std::string& text);
    const std::vector<std::string>& addressList() const { return addressList_; }

    // Toolbar command by its key ("Back", "Stop", ...), as a click runs it.
    void runToolbarCommand(const std::string& key);
    void zoom(ZoomDirection direction);
    // Runs a keyboard shortcut on this pane.
    void runShortcut(PaneShortcut shortcut);
    // The focus is in the address box and its text is the user's, not yet sent.
    bool userTyping() const;
    // Whether keys pressed in the window act on this pane: it holds the
    // focus, or neither pane does and it is the target pane.
    bool takesKeys() const;
    bool contains(const Gtk::Widget* widget) const;

private:
    void buildToolbar();
    void buildZoomArrows();
    void connectAddressBox();
    void onDownloadComplete();
    bool onFollowTimer();
    void apply(const PaneActions& actions);
    PaneReadings readings() const;
    void startFollowTimer();
    void buildFrame();
    bool onWindowKey(GdkEventKey* event);
    void onFullScreen(bool fullScreen);

    WindowContext& window_;
    PaneId id_;
    std::unique_ptr<engine::WebViewControl> browser_;
    Gtk::Widget* browserWidget_ = nullptr;
    Gtk::Box frame_{Gtk::ORIENTATION_VERTICAL};
    std::unique_ptr<PanePrompts> prompts_;
    std::unique_ptr<FindBar> findBar_;
    std::unique_ptr<DownloadsView> downloads_;
    std::unique_ptr<Gtk::Window> fullScreenWindow_;
    sigc::connection windowKeys_;
    Gtk::ComboBoxText address_{true};
    Gtk::Toolbar toolbar_;
    Gtk::EventBox zoomIn_;
    Gtk::EventBox zoomOut_;
    Gtk::Label zoomInGlyph_;
    Gtk::Label zoomOutGlyph_;
    PaneFollower follower_;
    sigc::connection followTimer_;
    std::vector<std::string> addressList_;
    bool writingAddress_ = false;
    bool userChangedAddress_ = false; // since the last write, pick or Enter
};

} // namespace zelvo
