#pragma once

#include "browser/PaneId.h"
#include "browser/PaneLogic.h"

#include <gtkmm.h>

#include <memory>
#include <string>

namespace zelvo {

class WindowContext;
namespace engine {
class WebViewControl;
}
class BrowserControl;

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

    Gtk::Widget& browserWidget() { return *browserWidget_; }
    Gtk::ComboBoxText& addressBox() { return address_; }
    Gtk::Toolbar& toolbar() { return toolbar_; }
    Gtk::Widget& zoomIn() { return zoomIn_; }
    Gtk::Widget& zoomOut() { return zoomOut_; }

    std::string addressText() const;
    // The program's own writes never navigate.
    void setAddressText(const std::string& text);
    // Navigates and puts the address into the box, as commands from outside do.
    void navigateAndShow(const std::string& address);
    const std::vector<std::string>& addressList() const { return addressList_; }

    // Toolbar command by its key ("Back", "Stop", ...), as a click runs it.
    void runToolbarCommand(const std::string& key);
    void zoom(ZoomDirection direction);

private:
    void buildToolbar();
    void buildZoomArrows();
    void connectAddressBox();
    void onDownloadComplete();
    bool onFollowTimer();
    void apply(const PaneActions& actions);
    PaneReadings readings() const;
    void startFollowTimer();

    WindowContext& window_;
    PaneId id_;
    std::unique_ptr<engine::WebViewControl> browser_;
    Gtk::Widget* browserWidget_ = nullptr;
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
};

} // namespace zelvo
