#pragma once

#include "app/SaveQueue.h"
#include "app/UserDataStore.h"
#include "browser/MainWindowLayout.h"
#include "browser/Settings.h"
#include "browser/gtk/WindowContext.h"
#include "sidebar/NotesText.h"

#include <gtkmm.h>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace zelvo {

struct AppServices;
class BookmarkBarView;
class GadgetsView;
class MagicBookmarksView;
class NewsView;
class StatusBarView;
namespace engine {
class LightControl;
}

// `frmZelvo`: owns all state of a run and composes the panes, bars, sidebar
// and status bar, each a small class of its own.
class MainWindow : public Gtk::Window, public WindowContext {
public:
    explicit MainWindow(AppServices& services);
    ~MainWindow() override;

    // The 25-step load sequence; lets events run while it waits for the status page.
    void RunLoadSequence();
    // Its first step: the top pane starts loading its home page. The program
    // calls it while the start-up splash still shows, so the page and its web
    // process get going sooner; the load sequence then does not load it again.
    void StartFirstPane();
    bool loading() const { return loading_; }
    // Addresses from a command line, top pane first, each taken as if typed
    // into an address box. Given before the first pane starts they replace
    // the home pages at start-up; later, one goes to the target pane and two
    // show both panes. Two addresses always show both panes.
    void openAddresses(const std::vector<std::string>& addresses);

    // Raised when the user closes the window, before the notes are written.
    std::function<void()> onClosing;
    // Raised by a double-click on the window's own background.
    std::function<void()> onBackgroundDoubleClick;

    // WindowContext
    MainWindowLayout& layout() override { return layout_; }
    void applyLayout() override;
    Pane& pane(PaneId id) override;
    PaneId targetPane() const override { return layout_.TargetPane(); }
    // Hands the data to the save thread; the files follow shortly after.
    void SaveUserData() override;
    // Returns once every save asked for so far is on disk.
    void finishSaves() { saves_.finish(); }
    const OutsideAddresses& addresses() const override;
    const std::filesystem::path& dataDir() const override;
    const std::filesystem::path& configDir() const override;
    const std::filesystem::path& cacheDir() const override;
    engine::EngineContext& engine() override;
    Gtk::Window& window() override { return *this; }
    void setCaption(const std::string& caption) override;
    void letPendingEventsRun() override;
    void progressChanged(int progress, int progressMax) override;
    BrowserControl& webstatus() override;
    BrowserControl& webFeeds() override;
    void OpenSidebar() override;
    void CloseSidebar() override;
    void ClearBookmarks() override;
    void useNewsFeeds(const std::array<std::string, kNewsFeedCount>& addresses) override;

    StatusBarView& statusBar();

    std::string notesText() const;
    bool keepNotesFile() const;
    const std::string& zipCode() const { return data_.ZipCode; }

protected:
    bool on_delete_event(GdkEventAny* event) override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    bool on_configure_event(GdkEventConfigure* event) override;

private:
    struct Widgets;

    void buildWidgets();
    void registerControls();
    void applyControl(ControlId id);
    void loadUserData();
    void waitForStatusPage();
    void startTimers();
    WindowSize outerSizeTwips() const;
    void readDecorationSize();
    bool onCanvasButtonPress(GdkEventButton* event);
    bool onCanvasMotion(GdkEventMotion* event);

    // The data files as read at start, with the notes' line breaks worked out.
    struct StartData {
        UserData data;
        BookmarkBarLabels labels;
        NotesText notes;
    };
    static StartData readStartData(const UserDataStore& store);

    AppServices& services_;
    Settings settings_;
    UserDataStore store_;
    // Read on a worker from the moment the window is built, so that the load
    // sequence, which comes a good while later, finds them ready.
    std::future<StartData> startData_;
    UserData data_;
    SaveQueue saves_{store_};
    MainWindowLayout layout_;
    std::unique_ptr<Widgets> w_;
    bool loading_ = false;
    bool firstPaneStarted_ = false;
    std::vector<std::string> startAddresses_;
    bool closing_ = false;
    std::string caption_;
    WindowSize lastSize_;
    struct {
        int width = 0;
        int height = 0;
    } decoration_;
};

} // namespace zelvo
