#include "app/gtk/ZelvoApp.h"

#include "base/DataDirectory.h"
#include "app/gtk/AppServices.h"
#include "app/gtk/MainWindow.h"
#include "app/gtk/Splashes.h"
#include "browser/engine/EngineContext.h"
#include "ui/AccessibleIds.h"
#include "ui/StallWatch.h"

#include <gtkmm.h>

#include <cstdlib>
#include <memory>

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
        ensurePrivateDirectory(paths.dataDir);
        ensurePrivateDirectory(paths.configDir);
    }

    void start()
    {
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

private:
    void prepareMainWindow()
    {
        if (main_)
            return;
        // One engine context for every view, made just before the first of
        // them: the splash need not wait for it.
        engine_ = std::make_unique<engine::EngineContext>();
        services_.engine = engine_.get();
        main_ = std::make_unique<MainWindow>(services_);
        main_->onClosing = [this] { showExitSplash(); };
        main_->onBackgroundDoubleClick = [this] { showPictureForm(); };
        app_->add_window(*main_);
        main_->StartFirstPane();
    }

    // Making the main window visible runs its whole load first (building it
    // if the splash has not yet); after that it is just shown.
    void makeMainWindowVisible()
    {
        if (!loadRun_) {
            splashDrawn_.disconnect();
            prepareMainWindow();
            loadRun_ = true;
            main_->maximize();
            const stalls::Scope scope("load sequence");
            main_->RunLoadSequence();
        }
        if (main_ && !main_->get_visible()) {
            ui::markStallScenario("after the main window shows");
            main_->maximize();
            main_->show();
        }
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
};

} // namespace

int runZelvo(int argc, char** argv)
{
    // Zelvo takes no command-line arguments; GTK's own are still honoured.
    auto app = Gtk::Application::create(argc, argv, "org.zelvo.Zelvo",
                                        Gio::APPLICATION_NON_UNIQUE);
    std::unique_ptr<Program> program;
    app->signal_activate().connect([&] {
        app->hold();  // the program ends only through the exit splash
        ui::startStallWatchFromEnvironment();
        ui::exposeAccessibleIdsOfEveryWindow();
        program = std::make_unique<Program>(app);
        program->start();
    });
    const int status = app->run();
    program.reset();
    ui::writeStallReport();
    return status;
}

} // namespace zelvo
