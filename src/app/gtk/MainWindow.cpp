#include "app/gtk/MainWindow.h"

#include "app/gtk/AppServices.h"
#include "base/StallMonitor.h"
#include "base/ThreadName.h"
#include "base/TwipsToPixels.h"
#include "bookmarks/gtk/BookmarkBarView.h"
#include "bookmarks/gtk/MagicBookmarksView.h"
#include "browser/engine/Downloads.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/LightControl.h"
#include "browser/gtk/Pane.h"
#include "commands/gtk/InternetOptionsDialog.h"
#include "commands/gtk/StatusBarView.h"
#include "sidebar/gtk/GadgetsView.h"
#include "sidebar/gtk/NewsView.h"
#include "sidebar/gtk/NotesView.h"
#include "ui/AccessibleIds.h"
#include "ui/MainLoopWait.h"
#include "ui/Mnemonic.h"
#include "ui/Styles.h"
#include "ui/WallClockTimer.h"
#include "ui/WorkerWait.h"

#include <algorithm>
#include <chrono>

namespace zelvo {

namespace {

constexpr int kMemoryMeterMs = 100;
// The start-up wait for the status page never blocks the program longer than this.
constexpr auto kStatusPageWait = std::chrono::seconds(10);
constexpr auto kPendingEventsBudget = std::chrono::milliseconds(50);

} // namespace

struct MainWindow::Widgets {
    Widgets(MainWindow& window, const std::string& homePage, Pane& topPane)
        : top(topPane), bottom(window, PaneId::Bottom, homePage), bm1(window, PaneId::Top), bm2(window, PaneId::Bottom),
          magic(window), news(window), gadgets(window), status(window), webstatus(window.engine().fetcher()),
          webBrowser1(window.engine().fetcher()), webFeeds(window.engine().fetcher())
    {
    }

    Gtk::Box root{Gtk::ORIENTATION_VERTICAL};
    Gtk::Layout canvas; // the client area above the status bar
    Gtk::Layout sidebar; // `FrameSidebar`
    Pane& top; // made and started before everything else
    Pane bottom;
    BookmarkBarView bm1;
    BookmarkBarView bm2;
    Gtk::Button cmdSplit;
    Gtk::Button cmdMergeUp;
    Gtk::EventBox sideArrowRight;
    Gtk::EventBox sideArrowLeft;
    Gtk::Label sideArrowRightGlyph{"\u25B6"};
    Gtk::Label sideArrowLeftGlyph{"\u25C0"};
    Gtk::Label holder;
    MagicBookmarksView magic;
    NewsView news;
    GadgetsView gadgets;
    NotesView notes;
    StatusBarView status;
    engine::LightControl webstatus;
    engine::LightControl webBrowser1;
    engine::LightControl webFeeds;

    // Each control's widget and the container it is placed in.
    std::array<Gtk::Widget*, kControlCount> widget{};
    std::array<Gtk::Layout*, kControlCount> parent{};
    std::array<std::optional<Control>, kControlCount> applied{};

    // The clock shows minutes: it is woken as each minute turns, not every second.
    std::unique_ptr<ui::WallClockTimer> clock;
};

namespace {
// The window's size when it is not maximized.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
} // namespace

MainWindow::MainWindow(AppServices& services, std::vector<std::string> startAddresses)
    : services_(services), settings_(SettingsFile(services.configDir).load()), store_(DataDirectory(services.dataDir)),
      layout_([this] { return outerSizeTwips(); }), startAddresses_(std::move(startAddresses))
{
    readStartDataOnWorker();
    set_title("Zelvo");
    set_name("frmZelvo");
    set_default_size(kDefaultWidth, kDefaultHeight);
    ui::installStyles();
    caption_ = "Zelvo";
    // The first page and its web process get going before the rest of the
    // window is made: that is the longest wait of a start.
    {
        const stalls::Scope scope("main window: the first pane made and started");
        topPane_ = std::make_unique<Pane>(*this, PaneId::Top, settings_.homePage);
        StartFirstPane();
    }
    {
        const stalls::Scope scope("main window: its controls made");
        w_ = std::make_unique<Widgets>(*this, settings_.homePage, *topPane_);
    }
    const stalls::Scope scope("main window: controls put in place");
    applyBrowserSettings(*this, settings_);
    buildWidgets();
    registerControls();
    ui::exposeAccessibleIds(*this);
    layout_.setTitleLabelWidth(w_->bm1.titleWidthTwips());
    applyLayout();
    startTimers();
}

MainWindow::~MainWindow()
{
    w_->clock.reset();
}

void MainWindow::buildWidgets()
{
    Widgets& w = *w_;
    add(w.root);
    w.canvas.set_name("clientArea");
    w.canvas.set_size_request(0, 0);
    w.canvas.set_hexpand(true);
    w.canvas.set_vexpand(true);
    w.canvas.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::POINTER_MOTION_MASK);
    w.canvas.signal_button_press_event().connect(sigc::mem_fun(*this, &MainWindow::onCanvasButtonPress));
    w.canvas.signal_motion_notify_event().connect(sigc::mem_fun(*this, &MainWindow::onCanvasMotion));
    w.root.pack_start(w.canvas, Gtk::PACK_EXPAND_WIDGET);
    w.root.pack_end(w.status.widget(), Gtk::PACK_SHRINK);

    w.sidebar.set_name("FrameSidebar");
    w.cmdSplit.set_name("cmdSplit");
    w.cmdMergeUp.set_name("cmdMergeUp");
    for (Gtk::Button* b : {&w.cmdSplit, &w.cmdMergeUp}) {
        b->set_use_underline(true);
        b->set_tooltip_text("Press to merge/split the browser");
    }
    w.cmdSplit.signal_clicked().connect([this] {
        layout_.ClickSplit();
        applyLayout();
    });
    w.cmdMergeUp.signal_clicked().connect([this] {
        layout_.ClickMergeUp();
        applyLayout();
    });

    w.sideArrowRight.set_name("SideArrowRight");
    w.sideArrowLeft.set_name("SideArrowLeft");
    w.sideArrowRight.set_tooltip_text("Open sidebar");
    w.sideArrowLeft.set_tooltip_text("Close sidebar");
    w.sideArrowRight.add(w.sideArrowRightGlyph);
    w.sideArrowLeft.add(w.sideArrowLeftGlyph);
    for (Gtk::EventBox* arrow : {&w.sideArrowRight, &w.sideArrowLeft}) {
        arrow->set_visible_window(false);
        arrow->get_accessible()->set_role(Atk::ROLE_PUSH_BUTTON);
        arrow->get_accessible()->set_name(arrow->get_tooltip_text());
        arrow->add_events(Gdk::BUTTON_PRESS_MASK);
        arrow->show_all();
    }
    w.sideArrowRight.signal_button_press_event().connect([this](GdkEventButton*) {
        OpenSidebar();
        return true;
    });
    w.sideArrowLeft.signal_button_press_event().connect([this](GdkEventButton*) {
        CloseSidebar();
        return true;
    });
    w.holder.set_name("holder");

    w.news.loadPhotoOfTheDay = [this] { w_->gadgets.LoadPhotoOfTheDay(); };
    // The update archive the status page links to is saved like any download.
    w.webstatus.onDownloadRequested = [this](const std::string& uri) { engine().downloads().start(uri); };
    w.root.show_all();
}

void MainWindow::registerControls()
{
    Widgets& w = *w_;
    auto put = [&](ControlId id, Gtk::Widget& widget, Gtk::Layout* parent) {
        const auto i = static_cast<std::size_t>(id);
        w.widget[i] = &widget;
        w.parent[i] = parent;
        if (parent)
            parent->put(widget, 0, 0);
    };
    using C = ControlId;
    // Children draw in the order they were added: the bottom pane's zoom
    // arrows lie under the top pane while it fills the window.
    put(C::up2, w.bottom.zoomIn(), &w.canvas);
    put(C::down2, w.bottom.zoomOut(), &w.canvas);
    put(C::brw1, w.top.browserWidget(), &w.canvas);
    put(C::brw2, w.bottom.browserWidget(), &w.canvas);
    put(C::tb1, w.top.toolbar(), &w.canvas);
    put(C::tb2, w.bottom.toolbar(), &w.canvas);
    put(C::Add1, w.top.addressBox(), &w.canvas);
    put(C::Add2, w.bottom.addressBox(), &w.canvas);
    put(C::BM1, w.bm1.frame(), &w.canvas);
    put(C::BM2, w.bm2.frame(), &w.canvas);
    put(C::lblBP1, w.bm1.title(), nullptr);
    put(C::lblBP2, w.bm2.title(), nullptr);
    put(C::cmdSplit, w.cmdSplit, &w.canvas);
    put(C::cmdMergeUp, w.cmdMergeUp, &w.canvas);
    put(C::up1, w.top.zoomIn(), &w.canvas);
    put(C::down1, w.top.zoomOut(), &w.canvas);
    put(C::SideArrowRight, w.sideArrowRight, &w.canvas);
    put(C::SideArrowLeft, w.sideArrowLeft, &w.canvas);
    put(C::FrameSidebar, w.sidebar, &w.canvas);
    put(C::holder, w.holder, &w.canvas);
    put(C::FrameMagicBookmarks, w.magic.frame(), &w.sidebar);
    put(C::Frame7, w.news.categoryFrame(), &w.sidebar);
    put(C::Frame4, w.news.headlineFrame(), &w.sidebar);
    put(C::Frame9, w.news.storyFrame(), &w.sidebar);
    put(C::Frame11, w.gadgets.searchFrame(), &w.sidebar);
    put(C::Frame3, w.gadgets.memoryFrame(), &w.sidebar);
    put(C::Frame8, w.gadgets.clockFrame(), &w.sidebar);
    put(C::Frame13, w.gadgets.photoFrame(), &w.sidebar);
    put(C::FrameNotes, w.notes.frame(), &w.sidebar);
    put(C::txtNotes, w.notes.box(), nullptr);
}

void MainWindow::applyLayout()
{
    // The zoom arrows and the Magic Bookmarks add buttons follow the panes'
    // places, which change only here; settling them with every layout change
    // keeps them right without polling.
    layout_.PlaceZoomArrows();
    for (std::size_t i = 0; i < kControlCount; ++i)
        applyControl(static_cast<ControlId>(i));
    w_->magic.ApplyEnableRule();
    // What the layout means to show, not what GTK maps: before the first pass
    // that fits the window, the bottom pane lies under the top one.
    if (const auto panes = layout_.ReadPaneLayout(); panes && *panes != PaneLayout::TopOnly)
        w_->bottom.shown();
}

// Pushes one control's model state to its widget, touching GTK only where
// something changed since the last time.
void MainWindow::applyControl(ControlId id)
{
    using C = ControlId;
    const auto i = static_cast<std::size_t>(id);
    const Control& c = layout_[id];
    std::optional<Control>& last = w_->applied[i];
    if (last && *last == c)
        return;
    const bool moved = !last || last->left != c.left || last->top != c.top;
    const bool resized = !last || last->width != c.width || last->height != c.height;
    last = c;

    if (id == C::ProgressBar1) {
        w_->status.collapseProgressBar();
        return;
    }
    if (id == C::StatusBar1)
        return;
    const PixelRect r = toPixelRect(c);
    if (id == C::lblBP1 || id == C::lblBP2) {
        (id == C::lblBP1 ? w_->bm1 : w_->bm2).placeTitle(r.x, r.y, c.visible);
        return;
    }
    Gtk::Widget* widget = w_->widget[i];
    if (!widget)
        return;
    if (id == C::cmdSplit || id == C::cmdMergeUp)
        static_cast<Gtk::Button*>(widget)->set_label(ui::mnemonicLabel(c.caption));
    if (resized)
        widget->set_size_request(std::max(0, r.width), std::max(0, r.height));
    if (moved && w_->parent[i])
        w_->parent[i]->move(*widget, r.x, r.y);
    widget->set_visible(c.visible);
}

Pane& MainWindow::pane(PaneId id)
{
    return id == PaneId::Top ? w_->top : w_->bottom;
}

const OutsideAddresses& MainWindow::addresses() const
{
    return services_.addresses;
}

const std::filesystem::path& MainWindow::dataDir() const
{
    return services_.dataDir;
}

const std::filesystem::path& MainWindow::configDir() const
{
    return services_.configDir;
}

const std::filesystem::path& MainWindow::cacheDir() const
{
    return services_.cacheDir;
}

StatusBarView& MainWindow::statusBar()
{
    return w_->status;
}

engine::EngineContext& MainWindow::engine()
{
    return *services_.engine;
}

BrowserControl& MainWindow::webstatus()
{
    return w_->webstatus;
}

BrowserControl& MainWindow::webFeeds()
{
    return w_->webFeeds;
}

void MainWindow::setCaption(const std::string& caption)
{
    // The follow timer asks for the same caption a thousand times a second while a page loads.
    if (caption == caption_)
        return;
    caption_ = caption;
    set_title(caption);
}

void MainWindow::letPendingEventsRun()
{
    const auto end = std::chrono::steady_clock::now() + kPendingEventsBudget;
    for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i) {
        g_main_context_iteration(nullptr, FALSE);
        if (std::chrono::steady_clock::now() >= end)
            break;
    }
}

void MainWindow::progressChanged(int progress, int progressMax)
{
    if (!w_)
        return; // the first pane starts before the status bar exists
    w_->status.progressChanged(progress, progressMax);
}

std::string MainWindow::notesText() const
{
    return w_->notes.stored();
}

// Notes longer than Zelvo reads were loaded only in part; writing that part
// back would lose the rest. Notes in the Windows program's encoding would come
// back in another one. Either file stays as it is until the user edits the notes.
bool MainWindow::keepNotesFile() const
{
    return data_.NotesFileKeptUntilEdited() && !w_->notes.edited();
}

void MainWindow::SaveUserData()
{
    const stalls::Scope scope("SaveUserData");
    data_.TopBar = w_->bm1.Bar();
    data_.BottomBar = w_->bm2.Bar();
    data_.KeepNotesFile = keepNotesFile();
    data_.LastMagicBookmarkIndex = w_->magic.model().LastMagicBookmarkIndex();
    UserData data = data_;
    data.MagicBookmarks = w_->magic.model().Table();
    saves_.post({std::move(data), SaveFiles::All, w_->notes.storedShared()});
}

void MainWindow::ClearBookmarks()
{
    w_->bm1.Clear();
    w_->bm2.Clear();
    w_->magic.Clear();
}

void MainWindow::useNewsFeeds(const std::array<std::string, kNewsFeedCount>& addresses)
{
    w_->news.setFeedAddresses(addresses);
}

void MainWindow::OpenSidebar()
{
    SidebarHooks hooks;
    hooks.setBusyPointer = [this](bool busy) {
        if (auto window = get_window())
            window->set_cursor(busy ? Gdk::Cursor::create(get_display(), "wait") : Glib::RefPtr<Gdk::Cursor>());
    };
    hooks.letPendingEventsRun = [this] { letPendingEventsRun(); };
    hooks.loadSidebarContent = [this] { w_->news.LoadSidebarContent(); };
    layout_.OpenSidebar(hooks);
    applyLayout();
    // The sidebar's timer (`Timer1Enabled`) only lets pending events run,
    // which GTK's main loop does anyway: it gets no source of its own.
}

void MainWindow::CloseSidebar()
{
    layout_.CloseSidebar();
    applyLayout();
}

MainWindow::StartData MainWindow::readStartData(const UserDataStore& store)
{
    StartData start;
    try {
        start.data = store.LoadAll(&start.labels);
        start.notes = NotesText(std::move(start.data.Notes));
        start.data.Notes.clear(); // the notes box holds them from here on
    } catch (...) {
        start.failed = std::current_exception();
    }
    return start;
}

// Full notes and a long Magic Bookmarks list take the worker 60-150 ms to read
// and decode, and the widgets 15-30 ms to take them. Both happen while the
// splash shows and the window is hidden: the load sequence finds the widgets
// filled, and the page is on screen no later for them.
void MainWindow::readStartDataOnWorker()
{
    startData_ = std::async(std::launch::async, [this, store = store_, alive = lifeGuard_.watch()]() mutable {
        nameThisThread("zelvo start");
        StartData start = readStartData(store);
        // GLib's own idle: glibmm's may not be added from another thread.
        auto* take = new std::function<void()>([this, alive = std::move(alive)] {
            if (alive)
                takeStartData();
        });
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer call) {
                (*static_cast<std::function<void()>*>(call))();
                return G_SOURCE_REMOVE;
            },
            take, [](gpointer call) { delete static_cast<std::function<void()>*>(call); });
        return start;
    });
}

void MainWindow::takeStartData()
{
    if (startData_.valid())
        useStartData(startData_.get());
}

void MainWindow::useStartData(StartData start)
{
    if (start.failed) {
        startDataFailed_ = start.failed;
        return;
    }
    data_ = std::move(start.data);
    w_->bm1.Load(data_.TopBar, start.labels.top);
    w_->bm2.Load(data_.BottomBar, start.labels.bottom);
    {
        const stalls::Scope scope("the notes box takes the notes");
        w_->notes.load(std::move(start.notes));
    }
    {
        const stalls::Scope scope("the Magic Bookmarks list fills");
        w_->magic.Load(data_.MagicBookmarks, data_.LastMagicBookmarkIndex, data_.LastMagicBookmarkAddressMissing);
    }
    // The widgets hold the notes and the Magic Bookmarks from here on; a save
    // copies them once, from the widgets, and data_ keeps the rest.
    data_.MagicBookmarks = {};
    startDataShown_ = true;
}

void MainWindow::loadUserData()
{
    {
        const stalls::Scope scope("reading the data files");
        // Usually the worker's idle has taken what it read. The wait does not
        // count on that idle, which busier sources may hold back; adding it
        // wakes the loop. A later load sequence reads the files again.
        while (startData_.valid() && !startDataShown_ && !startDataFailed_) {
            if (startData_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                takeStartData();
            else
                g_main_context_iteration(nullptr, TRUE);
        }
        if (!startDataShown_ && !startDataFailed_) {
            StartData start;
            ui::runOnWorkerAndWait([&] { start = readStartData(store_); });
            useStartData(std::move(start));
        }
    }
    startDataShown_ = false;
    // Going on without the files would overwrite them with nothing at the next save.
    if (const std::exception_ptr failed = std::exchange(startDataFailed_, nullptr))
        std::rethrow_exception(failed);
}

void MainWindow::waitForStatusPage()
{
    ui::runMainLoopUntil([this] { return !w_->webstatus.Busy(); }, kStatusPageWait);
}

void MainWindow::RunLoadSequence()
{
    loading_ = true;
    Widgets& w = *w_;
    // Its first step, starting the top pane, ran when the window was made.
    layout_.PlaceAtStartup();
    loadUserData();
    // Data files fail silently: a page that stays as it was only shows an
    // older story. The write waits for the disk.
    ui::runOnWorkerAndWait([store = store_] { (void)store.ResetNewsPage(); });
    w.webstatus.Navigate(addresses().makerPage("ZelvoStatus.htm"));
    waitForStatusPage();
    w.webBrowser1.Navigate(addresses().makerPage("ZelvoUses.htm"));
    if (auto window = get_window())
        window->set_cursor(Glib::RefPtr<Gdk::Cursor>());
    w.gadgets.ClockTick();
    w.magic.ApplyEnableRule();
    layout_.LayoutMainWindow();
    applyLayout();
    if (startAddresses_.size() > 1) {
        w.bottom.openTyped(startAddresses_[1]);
    } else {
        // Hidden until the user splits the window: its page loads then.
        w.bottom.goHomeWhenShown();
        w.bottom.setAddressText(w.bottom.browser().LocationURL());
    }
    layout_.ShowSidebarOpener();
    if (startAddresses_.size() > 1)
        layout_.ShowBothPanes();
    applyLayout();
    w.status.CheckForUpdate();
    loading_ = false;
}

void MainWindow::StartFirstPane()
{
    Pane& top = *topPane_;
    if (!startAddresses_.empty()) {
        top.openTyped(startAddresses_.front());
        return;
    }
    top.browser().GoHome();
    top.setAddressText(top.browser().LocationURL());
}

void MainWindow::openAddresses(const std::vector<std::string>& addresses)
{
    if (addresses.size() > 1) {
        layout_.ShowBothPanes();
        applyLayout();
        w_->top.openTyped(addresses[0]);
        w_->bottom.openTyped(addresses[1]);
    } else if (addresses.size() == 1) {
        pane(targetPane()).openTyped(addresses.front());
    }
}

void MainWindow::startTimers()
{
    w_->clock = std::make_unique<ui::WallClockTimer>(std::chrono::minutes(1), [this] { w_->gadgets.ClockTick(); });
    w_->gadgets.StartMemoryMeter(std::chrono::milliseconds(kMemoryMeterMs));
}

WindowSize MainWindow::outerSizeTwips() const
{
    // W and H include the frame and caption the window manager draws around
    // us; the allocation is ours, the decoration size was read at the last
    // configure event (asking the X server would cost a round trip on every
    // use).
    if (!get_realized()) {
        // Not shown yet: the size it will show at.
        int width = 0, height = 0;
        get_default_size(width, height);
        return {pixelsToTwips(width), pixelsToTwips(height)};
    }
    const Gtk::Allocation a = get_allocation();
    return {pixelsToTwips(a.get_width() + decoration_.width), pixelsToTwips(a.get_height() + decoration_.height)};
}

void MainWindow::readDecorationSize()
{
    auto window = get_window();
    if (!window)
        return;
    Gdk::Rectangle frame;
    window->get_frame_extents(frame);
    const int w = frame.get_width() - window->get_width();
    const int h = frame.get_height() - window->get_height();
    // Without a window manager the frame is the window itself.
    decoration_ = {std::clamp(w, 0, 200), std::clamp(h, 0, 200)};
}

void MainWindow::takeMaximizedSize()
{
    maximize();
    if (get_realized() || restoreToDefaultSize_)
        return;
    auto display = Gdk::Display::get_default();
    Glib::RefPtr<Gdk::Monitor> monitor = display->get_primary_monitor();
    if (!monitor && display->get_n_monitors() > 0)
        monitor = display->get_monitor(0);
    if (!monitor)
        return;
    Gdk::Rectangle area;
    monitor->get_workarea(area);
    if (area.get_width() <= kDefaultWidth || area.get_height() <= kDefaultHeight)
        return;
    set_default_size(area.get_width(), area.get_height());
    restoreToDefaultSize_ = true;
}

void MainWindow::showMaximized()
{
    takeMaximizedSize();
    // Laid out now at the size it shows at: the pass that follows an
    // allocation runs only after the frame is drawn.
    if (takeNewSize()) {
        layout_.LayoutMainWindow();
        applyLayout();
    }
    show();
}

bool MainWindow::takeNewSize()
{
    const WindowSize size = outerSizeTwips();
    if (size.width == lastSize_.width && size.height == lastSize_.height)
        return false;
    lastSize_ = size;
    return true;
}

bool MainWindow::on_window_state_event(GdkEventWindowState* event)
{
    const bool handled = Gtk::Window::on_window_state_event(event);
    const bool restored =
        (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) && !(event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED);
    if (restored && std::exchange(restoreToDefaultSize_, false)) {
        resize(kDefaultWidth, kDefaultHeight);
        // It was shown maximized, so the window manager would leave it in the
        // work area's corner; a restored window belongs in the middle.
        Glib::RefPtr<Gdk::Monitor> monitor = get_display()->get_monitor_at_window(get_window());
        if (!monitor)
            return handled;
        Gdk::Rectangle area;
        monitor->get_workarea(area);
        const int frameWidth = kDefaultWidth + decoration_.width;
        const int frameHeight = kDefaultHeight + decoration_.height;
        move(area.get_x() + std::max(0, (area.get_width() - frameWidth) / 2),
             area.get_y() + std::max(0, (area.get_height() - frameHeight) / 2));
    }
    return handled;
}

bool MainWindow::on_configure_event(GdkEventConfigure* event)
{
    const bool handled = Gtk::Window::on_configure_event(event);
    readDecorationSize();
    return handled;
}

void MainWindow::on_size_allocate(Gtk::Allocation& allocation)
{
    Gtk::Window::on_size_allocate(allocation);
    if (!takeNewSize())
        return;
    // Every resize runs the layout pass; placing children from inside an
    // allocation would re-enter it, so the pass runs right after.
    // Tracked by the window, so a pass still pending when it is destroyed never runs.
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this] {
            const stalls::Scope scope("main window: the layout pass after a resize");
            layout_.LayoutMainWindow();
            applyLayout();
        },
        *this));
}

bool MainWindow::onCanvasButtonPress(GdkEventButton* event)
{
    if (event->type == GDK_2BUTTON_PRESS && event->window == w_->canvas.get_bin_window()->gobj()) {
        if (onBackgroundDoubleClick)
            onBackgroundDoubleClick();
        return true;
    }
    return false;
}

bool MainWindow::onCanvasMotion(GdkEventMotion* event)
{
    if (event->window == w_->canvas.get_bin_window()->gobj()) {
        w_->bm1.resetLabelColours();
        w_->bm2.resetLabelColours();
    }
    return false;
}

bool MainWindow::on_delete_event(GdkEventAny*)
{
    if (closing_)
        return true;
    closing_ = true;
    if (onClosing)
        onClosing();
    data_.KeepNotesFile = keepNotesFile();
    saves_.post({data_, SaveFiles::NotesAndZip, w_->notes.storedShared()});
    hide();
    return true;
}

} // namespace zelvo
