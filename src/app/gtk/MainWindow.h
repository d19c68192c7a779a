#pragma once

#include "app/SaveQueue.h"
#include "app/UserDataStore.h"
#include "base/LifeGuard.h"
#include "browser/MainWindowLayout.h"
#include "browser/Settings.h"
#include "browser/gtk/WindowContext.h"
#include "sidebar/NotesText.h"

#include <gtkmm.h>

#include <array>
#include <exception>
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
    // `startAddresses`: addresses from the command line, top pane first, each
    // taken as if typed into an address box; they replace the home pages.
    // The top pane starts loading as the window is made (the load sequence's
    // first step), while the start-up splash still shows.
    explicit MainWindow(AppServices& services, std::vector<std::string> startAddresses = {});
    ~MainWindow() override;

    // The 25-step load sequence; lets events run while it waits for the status page.
    void RunLoadSequence();
    bool loading() const { return loading_; }
    // Addresses handed over after start-up, as if typed into an address box:
    // one goes to the target pane; two show both panes, top pane first.
    void openAddresses(const std::vector<std::string>& addresses);
    // Asks for the window to open maximized and, while it is hidden, takes the
    // size it will have then (its monitor's work area) as its size, so that it
    // is laid out at that size before it shows and its first frame is not
    // drawn at a smaller one. Its first restore gives it its own default size.
    void takeMaximizedSize();
    void showMaximized();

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
    bool on_window_state_event(GdkEventWindowState* event) override;

private:
    struct Widgets;

    // The top pane starts on its home page or the first start address.
    void StartFirstPane();
    void buildWidgets();
    void registerControls();
    void applyControl(ControlId id);
    void loadUserData();
    void waitForStatusPage();
    void startTimers();
    WindowSize outerSizeTwips() const;
    // Records the window's outer size; false when it is the one last laid out for.
    bool takeNewSize();
    void readDecorationSize();
    bool onCanvasButtonPress(GdkEventButton* event);
    bool onCanvasMotion(GdkEventMotion* event);

    // The data files as read at start, with the notes' line breaks worked out.
    struct StartData {
        UserData data;
        BookmarkBarLabels labels;
        NotesText notes;
        std::exception_ptr failed;
    };
    static StartData readStartData(const UserDataStore& store);
    void readStartDataOnWorker();
    void takeStartData();
    void useStartData(StartData start);

    AppServices& services_;
    Settings settings_;
    UserDataStore store_;
    // Read on a worker from the moment the window is built, and shown in the
    // widgets as soon as they are read: the window is still hidden behind the
    // splash then, so the load sequence, which comes a good while later, finds
    // them in place.
    std::future<StartData> startData_;
    bool startDataShown_ = false;
    std::exception_ptr startDataFailed_;
    UserData data_; // without the notes and the Magic Bookmarks, which the widgets hold
    SaveQueue saves_{store_};
    MainWindowLayout layout_;
    std::vector<std::string> startAddresses_;
    std::unique_ptr<Pane> topPane_; // outlives w_, whose containers hold its widgets
    std::unique_ptr<Widgets> w_;
    bool loading_ = false;
    bool closing_ = false;
    std::string caption_;
    WindowSize lastSize_;
    // Set while the window's size before its first maximize is the work area's
    // rather than its own: its first restore goes back to its own.
    bool restoreToDefaultSize_ = false;
    struct {
        int width = 0;
        int height = 0;
    } decoration_;
    LifeGuard lifeGuard_;
};

} // namespace zelvo
