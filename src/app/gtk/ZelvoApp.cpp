#include "app/gtk/ZelvoApp.h"

#include "app/CommandLine.h"
#include "app/gtk/AppServices.h"
#include "app/gtk/MainWindow.h"
#include "app/gtk/Splashes.h"
#include "base/DataDirectory.h"
#include "browser/engine/EngineContext.h"
#include "ui/AccessibleIds.h"
#include "ui/ShortLabels.h"
#include "ui/StallWatch.h"
#include "ui/XErrors.h"

#include <gtkmm.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zelvo {

namespace {

// Everything follows from the start-up splash's timers.
class Program {
public:
    explicit Program(Glib::RefPtr<Gtk::Application> app) : app_(std::move(app))
    {
        const UserPaths paths = UserPaths::fromEnvironment();
        services_.addresses = OutsideAddresses::builtIn();
        services_.dataDir = paths.dataDir;
        services_.configDir = paths.configDir;
        services_.cacheDir = paths.cacheDir;
        // Every save makes its folder again and handles its own failure; here
        // the folders are only made early.
        (void)ensurePrivateDirectory(paths.dataDir);
        (void)ensurePrivateDirectory(paths.configDir);
    }

    // startAddresses: the command line's, top pane first, or none for the home pages.
    void start(std::vector<std::string> startAddresses)
    {
        startAddresses_ = std::move(startAddresses);
        splash_ = std::make_unique<StartupSplash>();
        splash_->onFadeInEnded = [this] { makeMainWindowVisible(); };
        splash_->onShowMainWindow = [this] { makeMainWindowVisible(); };
        splash_->onClosed = [this] { splash_.reset(); };
        app_->add_window(*splash_);
        // Once the splash has been drawn, the main window is built, hidden,
        // and its first pane starts loading while the splash fades in.
        splashDrawn_ = splash_->signal_draw().connect(
            [this](const Cairo::RefPtr<Cairo::Context>&) {
                splashDrawn_.disconnect();
                Glib::signal_idle().connect_once([this] { prepareMainWindow(); });
                return false;
            },
            true);
        splash_->start();
    }

    // While the exit splash shows, the data files are being written for the
    // last time: a new start must wait for this process to end.
    bool ending() const { return exitSplash_ != nullptr; }

    // Addresses handed over by another start: they open once the load
    // sequence is over, and the window comes to the front.
    void openAddresses(std::vector<std::string> addresses)
    {
        pending_ = std::move(addresses);
        if (main_ && loadRun_ && !main_->loading())
            openPending();
    }

private:
    void openPending()
    {
        if (!pending_)
            return;
        main_->openAddresses(*pending_);
        pending_.reset();
        main_->present();
    }

    void prepareMainWindow()
    {
        if (main_)
            return;
        // One engine context for every view, made just before the first of
        // them: the splash need not wait for it.
        {
            const stalls::Scope scope("the engine context");
            engine_ = std::make_unique<engine::EngineContext>();
        }
        services_.engine = engine_.get();
        main_ = std::make_unique<MainWindow>(services_, startAddresses_);
        main_->onClosing = [this] { showExitSplash(); };
        main_->onBackgroundDoubleClick = [this] { showPictureForm(); };
        app_->add_window(*main_);
    }

    // Making the main window visible runs its whole load first (building it
    // if the splash has not yet); after that it is just shown.
    void makeMainWindowVisible()
    {
        if (!loadRun_) {
            splashDrawn_.disconnect();
            prepareMainWindow();
            loadRun_ = true;
            main_->takeMaximizedSize();
            const stalls::Scope scope("load sequence");
            main_->RunLoadSequence();
        }
        if (main_ && !main_->get_visible()) {
            ui::markStallScenario("after the main window shows");
            main_->showMaximized();
        }
        openPending();
    }

    void showExitSplash()
    {
        exitSplash_ = std::make_unique<ExitSplash>([this] { app_->quit(); });
        app_->add_window(*exitSplash_);
        exitSplash_->show();
    }

    void showPictureForm()
    {
        if (pictureForm_)
            return;
        pictureForm_ = std::make_unique<PictureForm>([this] { pictureForm_.reset(); });
        pictureForm_->show();
    }

    Glib::RefPtr<Gtk::Application> app_;
    AppServices services_;
    std::unique_ptr<engine::EngineContext> engine_;
    std::unique_ptr<StartupSplash> splash_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ExitSplash> exitSplash_;
    std::unique_ptr<PictureForm> pictureForm_;
    sigc::connection splashDrawn_;
    bool loadRun_ = false;
    std::vector<std::string> startAddresses_;
    std::optional<std::vector<std::string>> pending_;
};

// The answer a running Zelvo gives a new start while its exit splash shows;
// also what a start whose hand-over failed returns: both mean "try again".
constexpr int kStatusEnding = 75;
// The exit splash shows for three seconds; a new start waits this long at most.
constexpr auto kWaitForEndingRun = std::chrono::seconds(20);

constexpr unsigned kHandOverSeconds = 20;

void onHandOverTimeout(int)
{
    static constexpr char kMessage[] = "zelvo: the running Zelvo does not answer\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(1);
}

std::vector<std::string> addressesOf(const Glib::RefPtr<Gio::ApplicationCommandLine>& line)
{
    int argc = 0;
    char** argv = line->get_arguments(argc);
    std::vector<std::string> addresses;
    for (int i = 1; i < argc; ++i)
        if (i > 1 || std::string_view(argv[i]) != "--")
            addresses.emplace_back(argv[i]);
    g_strfreev(argv);
    return addresses;
}

// Where pages render in software, nothing in the window draws with OpenGL,
// yet GDK would load the GL driver as it starts and try every X visual with it,
// and WebKit's own set-up of the driver then takes longer: 20-30 ms more before
// the first page's process starts. GDK reads its switch once, as the toolkit
// starts; programs started later must not inherit it.
class ToolkitGlSwitch {
public:
    void turnOffForSoftwareRendering()
    {
        if (engine::EngineContext::rendersInSoftware() && !g_getenv("GDK_GL"))
            set_ = g_setenv("GDK_GL", "disable", TRUE);
    }
    // Other threads may be running by now: unsetting only moves entries
    // within the environment and frees nothing a reader may hold.
    void forget()
    {
        if (std::exchange(set_, false))
            g_unsetenv("GDK_GL");
    }

private:
    bool set_ = false;
};

ToolkitGlSwitch toolkitGl;

// One registration on the session bus. The first Zelvo of the user becomes
// the primary instance and runs; later ones hand their addresses to it.
// argv holds the program name and GTK's options, for GTK.
int runInstance(std::vector<char*> toolkitArgv, const std::vector<std::string>& addresses)
{
    int argc = static_cast<int>(toolkitArgv.size());
    toolkitArgv.push_back(nullptr);
    char** argv = toolkitArgv.data();
    auto app = Gtk::Application::create(argc, argv, "org.zelvo.Zelvo", Gio::APPLICATION_HANDLES_COMMAND_LINE);
    toolkitGl.forget(); // the toolkit has started
    // The desktop matches windows to their launcher by this class
    // (StartupWMClass); GTK's start-up has just set it from the program name.
    gdk_set_program_class("org.zelvo.Zelvo");
    std::unique_ptr<Program> program;
    app->signal_command_line().connect(
        [&](const Glib::RefPtr<Gio::ApplicationCommandLine>& line) {
            if (program && program->ending())
                return kStatusEnding;
            if (program) {
                program->openAddresses(addressesOf(line));
                return 0;
            }
            if (!app->get_dbus_connection())
                std::cerr << "zelvo: no session bus; running alone, without noticing other starts of Zelvo\n";
            app->hold(); // the program ends only through the exit splash
            ui::startStallWatchFromEnvironment();
            ui::keepRunningThroughXErrors();
            ui::keepLabelsShort();
            ui::exposeAccessibleIdsOfEveryWindow();
            program = std::make_unique<Program>(app);
            program->start(addressesOf(line));
            return 0;
        },
        false);
    // The addresses travel as the command line, behind "--", to whichever
    // instance is the primary one.
    std::vector<char*> runArgv = {argv[0], const_cast<char*>("--")};
    for (const std::string& a : addresses)
        runArgv.push_back(const_cast<char*>(a.c_str()));
    runArgv.push_back(nullptr);
    // A running Zelvo that never answers must not keep a new start waiting:
    // GLib waits for the hand-over without a time limit.
    std::signal(SIGALRM, onHandOverTimeout);
    alarm(kHandOverSeconds);
    // A Zelvo that is ending may leave the bus between our registration and
    // the hand-over; then this start tries again and may become the primary one.
    try {
        app->register_application();
    } catch (const Glib::Error& e) {
        std::cerr << "zelvo: cannot reach the running Zelvo: " << e.what() << "\n";
        return kStatusEnding;
    }
    const bool remote = app->is_remote();
    if (!remote)
        alarm(0);
    const int status = app->run(static_cast<int>(runArgv.size()) - 1, runArgv.data());
    alarm(0);
    program.reset();
    ui::writeStallReport();
    // The primary answers 0 or kStatusEnding; anything else is a failed hand-over.
    if (remote && status != 0)
        return kStatusEnding;
    return status;
}

} // namespace

int runZelvo(int argc, char** argv)
{
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "zelvo";
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    switch (line.action) {
    case CommandLine::Action::Help: std::cout << UsageText(program); return 0;
    case CommandLine::Action::Version: std::cout << VersionText(ZELVO_VERSION); return 0;
    case CommandLine::Action::Error:
        std::cerr << program << ": " << line.error << "\nTry \"" << program << " --help\" for the options.\n";
        return 2;
    case CommandLine::Action::Run: break;
    }
    // Before the preload's thread: the environment is changed while no other thread reads it.
    toolkitGl.turnOffForSoftwareRendering();
    engine::EngineContext::preloadSoftwareRenderer();
    if (!line.ignored.empty())
        std::cerr << IgnoredAddressesNotice(program, line.ignored);
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    const char* home = std::getenv("HOME");
    std::vector<std::string> addresses;
    for (const std::string& a : line.addresses)
        addresses.push_back(ResolveCommandLineAddress(a, cwd, home ? home : ""));

    std::vector<char*> toolkitArgv = {argc > 0 ? argv[0] : const_cast<char*>("zelvo")};
    for (const std::string& o : line.toolkitOptions)
        toolkitArgv.push_back(const_cast<char*>(o.c_str()));

    const auto deadline = std::chrono::steady_clock::now() + kWaitForEndingRun;
    for (;;) {
        const int status = runInstance(toolkitArgv, addresses);
        if (status != kStatusEnding)
            return status;
        if (std::chrono::steady_clock::now() > deadline) {
            std::cerr << program << ": the running Zelvo did not end; try again later\n";
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

} // namespace zelvo
