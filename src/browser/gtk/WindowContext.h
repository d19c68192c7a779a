#pragma once

#include "browser/PaneId.h"
#include "browser/Settings.h"

#include <array>
#include <filesystem>
#include <string>

namespace Gtk {
class Window;
}

namespace zelvo {

class BrowserControl;
class MainWindowLayout;
class Pane;
struct OutsideAddresses;
namespace engine {
class EngineContext;
}

// What the main window's parts (panes, bars, sidebar, status bar) may ask of
// the window that composes them. The window owns all state; the parts hold
// a reference to this and never to each other.
class WindowContext {
public:
    virtual ~WindowContext() = default;

    virtual MainWindowLayout& layout() = 0;
    // Pushes the layout model's places, visibility and captions to the widgets.
    virtual void applyLayout() = 0;
    virtual Pane& pane(PaneId id) = 0;
    // The top pane while it is shown, otherwise the bottom pane.
    virtual PaneId targetPane() const = 0;
    // Opens `address` in the target pane; false when the pane refuses it.
    bool navigateTargetPane(const std::string& address);
    // Rewrites all five user data files from the window's state.
    virtual void SaveUserData() = 0;
    virtual const OutsideAddresses& addresses() const = 0;
    virtual const std::filesystem::path& dataDir() const = 0;
    // The folder of the settings file.
    virtual const std::filesystem::path& configDir() const = 0;
    // The folder of copies that can be fetched again ($XDG_CACHE_HOME/zelvo).
    virtual const std::filesystem::path& cacheDir() const = 0;
    virtual engine::EngineContext& engine() = 0;
    virtual Gtk::Window& window() = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // Lets pending window and timer events run once (the program's "DoEvents").
    virtual void letPendingEventsRun() = 0;
    // The top pane's page-load progress, for the status bar's progress bar.
    virtual void progressChanged(int progress, int progressMax) = 0;

    // The hidden browser controls of the sidebar: the status page and the news page.
    virtual BrowserControl& webstatus() = 0;
    virtual BrowserControl& webFeeds() = 0;

    // Opens the sidebar (the first time, this loads the news and the photo).
    virtual void OpenSidebar() = 0;
    virtual void CloseSidebar() = 0;
    // Empties both bookmark bars and Magic Bookmarks (the caller saves).
    virtual void ClearBookmarks() = 0;
    // The news categories' feed addresses from the settings (empty: the
    // default); they count from the next feed load on.
    virtual void useNewsFeeds(const std::array<std::string, kNewsFeedCount>& addresses) = 0;
};

} // namespace zelvo
