#pragma once

#include "app/SplashFade.h"
#include "ui/DeferredDestroy.h"
#include "ui/PictureWindow.h"

#include <chrono>
#include <functional>

namespace zelvo {

// `frmSplash`: fades in, then brings up the main window.
class StartupSplash : public ui::PictureWindow {
public:
    StartupSplash();
    ~StartupSplash() override;

    // Called on the fade's last tick: make the main window visible (runs its load).
    std::function<void()> onFadeInEnded;
    // Called by `AlphaTrans2`, 500 ms later: show the main window now.
    std::function<void()> onShowMainWindow;
    // Called when the splash may be destroyed (after its handlers returned).
    std::function<void()> onClosed;

    // Every opacity passed to SetWindowAlpha, in order (the fade is observable
    // even where the desktop does not composite windows).
    const std::vector<int>& opacityHistory() const { return opacityHistory_; }

    void start();

private:
    int SetWindowAlpha(int alpha);
    bool onAlphaTrans();
    bool onAlphaTrans2();

    SplashFade fade_;
    std::chrono::steady_clock::time_point fadeStart_;
    int ticksRun_ = 0;
    sigc::connection alphaTrans_;
    sigc::connection alphaTrans2_;
    ui::DeferredDestroy deferred_;
    std::vector<int> opacityHistory_;
};

// `splash`: shown for three seconds at exit, then ends the program.
class ExitSplash : public ui::PictureWindow {
public:
    explicit ExitSplash(std::function<void()> endProgram);
    ~ExitSplash() override;

    static constexpr int kShowMs = 3000;

private:
    std::function<void()> endProgram_;
    sigc::connection timer1_;
};

// `Form1`: the picture window a double-click on the main window's background shows for 3 s.
class PictureForm : public ui::PictureWindow {
public:
    explicit PictureForm(std::function<void()> onClosed);
    ~PictureForm() override;

    static constexpr int kShowMs = 3000;

private:
    std::function<void()> onClosed_;
    sigc::connection timer1_;
    ui::DeferredDestroy deferred_;
};

} // namespace zelvo
