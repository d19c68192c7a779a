#pragma once

#include "base/TwipsToPixels.h"
#include "browser/ProgressBarModel.h"
#include "commands/StatusPanels.h"

#include <gtkmm.h>

#include <array>
#include <memory>
#include <string>

namespace zelvo {

class WindowContext;
class StatusCommands;
struct UpdateStatus;

// `StatusBar1`: the row of command panels along the bottom edge, with the
// page-load progress bar `ProgressBar1` over the "PBar" panel. The panels
// keep their widths; "PBar" takes what the others leave, and a narrow
// window cuts the row off at the right rather than growing.
class StatusBarView {
public:
    explicit StatusBarView(WindowContext& window);
    ~StatusBarView();

    Gtk::Widget& widget() { return bar_; }

    // The top pane's ProgressChange.
    void progressChanged(int progress, int progressMax);
    // The layout pass collapses the progress bar; the next progress event fits it again.
    void collapseProgressBar();
    // Reads the status page that `webstatus` holds, sets the Status panel,
    // then opens the sidebar.
    void CheckForUpdate();

    // PanelClick: runs the command of the panel (1 to 8) by its key.
    void PanelClick(int index);
    const std::string& panelText(int index) const { return panels_.at(index - 1).text; }
    int panelWidthTwips(int index) const { return panels_.at(index - 1).widthTwips; }
    Gtk::Button& panelButton(int index) { return panels_.at(index - 1).button; }
    Gtk::ProgressBar& ProgressBar1() { return progress_; }
    StatusCommands& commands() { return *commands_; }

private:
    struct Panel {
        Gtk::Frame frame;
        Gtk::Button button;
        std::string text;
        int widthTwips = 0;
        PixelRect placed;
    };

    void buildPanel(Panel& panel, const StatusPanel& design);
    void setPanelText(Panel& panel, const std::string& text);
    void placePanels();
    void readStatusPage();
    void onStatusClick();
    void checkAgain();
    void applyProgressPlace();

    WindowContext& window_;
    Gtk::Layout bar_;
    std::array<Panel, kStatusPanelCount> panels_;
    Gtk::EventBox progressBox_;
    Gtk::Frame progressFrame_;
    Gtk::ProgressBar progress_;
    ProgressBarModel model_;
    std::unique_ptr<StatusCommands> commands_;
    sigc::connection placeLater_;
    int placedForWidth_ = -1;
    bool webstatusHooked_ = false;
    bool recheckPending_ = false;
};

} // namespace zelvo
