/*
 * Runs the timed picture windows shown at start, at exit and as a form. The start-up one does
 * nothing until start() is called; it then fades in on one timer, holds on a second, and passes
 * control on through its callbacks. The other two arm a one-shot timer as they are constructed,
 * then hide and report to the callable they were given, which must not be empty.
 */
#include "app/gtk/Splashes.h"

#include <algorithm>

namespace zelvo {

namespace {
constexpr const char* kStartupPicture = "/org/zelvo/Zelvo/pictures/startup.jpg";
constexpr const char* kExitPicture = "/org/zelvo/Zelvo/pictures/exit.jpg";
constexpr const char* kFormPicture = "/org/zelvo/Zelvo/pictures/picture.jpg";
} // namespace

StartupSplash::StartupSplash() : PictureWindow(kStartupPicture, 6435, 3960, 3945)
{
    set_title("Zelvo");
    set_name("frmSplash");
    fade_.Alpha = 0;
    fade_.MaxAlpha = 255;
    SetWindowAlpha(fade_.Alpha);
}

StartupSplash::~StartupSplash()
{
    alphaTrans_.disconnect();
    alphaTrans2_.disconnect();
}

void StartupSplash::start()
{
    fadeStart_ = std::chrono::steady_clock::now();
    alphaTrans_ =
        Glib::signal_timeout().connect(sigc::mem_fun(*this, &StartupSplash::onAlphaTrans), SplashFade::kTickMs);
    show();
}

// A nonzero status leaves both the opacity and the history untouched. Otherwise 0 to 255 is scaled
// to GTK's 0 to 1, so 51 gives 0.2.
int StartupSplash::SetWindowAlpha(int alpha)
{
    const int status = windowAlphaStatus(alpha);
    if (status != 0)
        return status;
    opacityHistory_.push_back(alpha);
    // Without a compositing desktop this has no visible effect; the timing still holds.
    set_opacity(alpha / 255.0);
    return 0;
}

bool StartupSplash::onAlphaTrans()
{
    ui::DeferredDestroy::Scope scope(deferred_);
    const auto elapsed = std::chrono::steady_clock::now() - fadeStart_;
    // Late ticks are caught up from the clock: with 3 steps run and 7 due, this call runs four. At
    // least one step runs even when the clock is behind.
    const int due = std::max(
        ticksRun_ + 1, SplashFade::ticksDue(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    SplashFade::Tick tick;
    do {
        tick = fade_.advance();
        SetWindowAlpha(tick.opacity);
        ++ticksRun_;
    } while (!tick.finished && ticksRun_ < due);
    if (!tick.finished)
        return true;
    alphaTrans_.disconnect();
    // Armed before the callback, so the hold time also runs during the load, and onAlphaTrans2 can
    // fire inside that call.
    alphaTrans2_ =
        Glib::signal_timeout().connect(sigc::mem_fun(*this, &StartupSplash::onAlphaTrans2), SplashFade::kHoldMs);
    if (onFadeInEnded)
        onFadeInEnded(); // may run the main window's whole load, events included
    return false;
}

bool StartupSplash::onAlphaTrans2()
{
    ui::DeferredDestroy::Scope scope(deferred_);
    alphaTrans2_.disconnect();
    // Made transparent first, so on a compositing desktop the picture is gone while
    // onShowMainWindow runs.
    SetWindowAlpha(0);
    if (onShowMainWindow)
        onShowMainWindow();
    hide();
    deferred_.request([this] {
        if (onClosed)
            onClosed();
    });
    return false;
}

ExitSplash::ExitSplash(std::function<void()> endProgram)
    : PictureWindow(kExitPicture, 5520, 5700, 5700), endProgram_(std::move(endProgram))
{
    set_title("Zelvo");
    set_name("splash");
    timer1_ = Glib::signal_timeout().connect(
        [this] {
            if (auto window = get_window())
                window->set_cursor(Gdk::Cursor::create(get_display(), "wait"));
            hide();
            endProgram_();
            return false;
        },
        kShowMs);
}

ExitSplash::~ExitSplash()
{
    // The timer's lambda holds a bare this, which sigc++ does not track, so it must not outlive
    // the window.
    timer1_.disconnect();
}

PictureForm::PictureForm(std::function<void()> onClosed)
    : PictureWindow(kFormPicture, 5925, 5790, 5790), onClosed_(std::move(onClosed))
{
    set_title("Zelvo");
    set_name("Form1");
    timer1_ = Glib::signal_timeout().connect(
        [this] {
            ui::DeferredDestroy::Scope scope(deferred_);
            hide();
            deferred_.request([this] { onClosed_(); });
            return false;
        },
        kShowMs);
}

PictureForm::~PictureForm()
{
    timer1_.disconnect();
}

} // namespace zelvo
