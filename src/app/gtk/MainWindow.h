#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

namespace zelvo {

struct AppServices;

// `frmZelvo`: owns all state of a run and composes the panes, bars, sidebar
// and status bar, each a small class of its own.
class MainWindow : public Gtk::Window {
public:
    explicit MainWindow(AppServices& services);
    ~MainWindow() override;

    // The 25-step load sequence; lets events run while it waits for the status page.
    void RunLoadSequence();
    bool loading() const { return loading_; }

    // Raised when the user closes the window, before the notes are written.
    std::function<void()> onClosing;
    // Raised by a double-click on the window's own background.
    std::function<void()> onBackgroundDoubleClick;

protected:
    bool on_delete_event(GdkEventAny* event) override;

private:
    struct Parts;
    AppServices& services_;
    std::unique_ptr<Parts> parts_;
    bool loading_ = false;
};

} // namespace zelvo
