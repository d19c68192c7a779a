#pragma once

#include <gtkmm.h>

namespace zelvo {

class WindowContext;

// `StatusBar1`: the row of command panels along the bottom edge, with the
// page-load progress bar `ProgressBar1` over the "PBar" panel.
class StatusBarView {
public:
    explicit StatusBarView(WindowContext& window);

    Gtk::Widget& widget() { return box_; }

    // The top pane's ProgressChange.
    void progressChanged(int progress, int progressMax);
    // The layout pass collapses the progress bar; the next progress event fits it again.
    void collapseProgressBar();
    // Reads the status page that `webstatus` holds, sets the Status panel,
    // then opens the sidebar.
    void CheckForUpdate();

private:
    WindowContext& window_;
    Gtk::Box box_;
};

} // namespace zelvo
