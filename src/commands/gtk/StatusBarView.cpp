/*
 * Shows the status bar as a row of button panels with a progress bar laid over one of them. Panel
 * widths are kept in twips, and placePanels() turns them into pixel places whenever the bar's
 * width or the update panel's width changes. Progress reports pass the progress panel's place to
 * the window's layout model and then follow what that model says. Clicks go by panel key to
 * StatusCommands, except on the update panel, whose text decides whether to download, read the
 * status page again or show a message.
 */
#include "commands/gtk/StatusBarView.h"

#include "base/OutsideAddresses.h"
#include "browser/BrowserControl.h"
#include "browser/MainWindowLayout.h"
#include "browser/gtk/WindowContext.h"
#include "commands/CommandTexts.h"
#include "commands/UpdateCheck.h"
#include "commands/gtk/AuxWindow.h"
#include "commands/gtk/StatusCommands.h"

namespace zelvo {

namespace {

constexpr int kBarHeightTwips = 300;
// A panel narrower than its frame and a few letters is not shown at all.
constexpr int kNarrowestPanelPixels = 8;

std::string accessibleName(const StatusPanel& design)
{
    std::string text(design.text.empty() ? design.tooltip : design.text);
    // Trailing blanks in a panel's text only serve its looks; "Help  " is announced as "Help".
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

StatusBarView::StatusBarView(WindowContext& window)
    : window_(window), commands_(std::make_unique<StatusCommands>(window))
{
    installCommandStyles();
    bar_.set_name("StatusBar1");
    bar_.get_accessible()->set_name("Status bar");
    bar_.set_size_request(-1, twipsToPixels(kBarHeightTwips));
    // Panels and designs are paired by position.
    for (std::size_t i = 0; i < panels_.size(); ++i)
        buildPanel(panels_[i], statusPanels()[i]);

    progress_.set_name("ProgressBar1");
    progress_.get_accessible()->set_name("Page loading progress");
    progress_.set_tooltip_text("Loading web page");
    progress_.set_valign(Gtk::ALIGN_CENTER);
    progressFrame_.set_shadow_type(Gtk::SHADOW_IN);
    progressFrame_.add(progress_);
    progressBox_.add(progressFrame_);
    // The event box catches clicks for the progress bar without painting a background of its own.
    progressBox_.set_visible_window(false);
    progressBox_.add_events(Gdk::BUTTON_PRESS_MASK);
    progressBox_.signal_button_press_event().connect([this](GdkEventButton*) {
        commands_->ShowQuickBookmarks();
        return true;
    });
    // The order counts: the contents are made visible once, then the box is closed to show_all()
    // and hidden until applyProgressPlace() shows it.
    progressBox_.show_all();
    progressBox_.set_no_show_all(true);
    progressBox_.hide();
    // Added after the panels, so it is drawn on top of them.
    bar_.put(progressBox_, 0, 0);

    bar_.signal_size_allocate().connect([this](Gtk::Allocation& a) {
        // Moving the panels causes further allocations; the unchanged width ends that circle here.
        if (a.get_width() == placedForWidth_)
            return;
        // Moving children from inside an allocation would re-enter it.
        if (!placeLater_.connected())
            placeLater_ = Glib::signal_idle().connect([this] {
                placePanels();
                return false;
            });
    });
}

StatusBarView::~StatusBarView()
{
    // A call still waiting would otherwise run with a dangling `this`.
    placeLater_.disconnect();
}

void StatusBarView::buildPanel(Panel& panel, const StatusPanel& design)
{
    panel.widthTwips = design.widthTwips;
    panel.button.set_name(std::string(design.key));
    panel.button.set_relief(Gtk::RELIEF_NONE);
    panel.button.set_focus_on_click(false);
    panel.button.set_tooltip_text(std::string(design.tooltip));
    panel.button.get_accessible()->set_name(accessibleName(design));
    setPanelText(panel, std::string(design.text));
    // The button has a label child only once setPanelText() has given it a text.
    if (auto* label = dynamic_cast<Gtk::Label*>(panel.button.get_child())) {
        label->set_ellipsize(Pango::ELLIPSIZE_END);
        label->set_xalign(0);
    }
    const int index = design.index;
    panel.button.signal_clicked().connect([this, index] { PanelClick(index); });
    panel.frame.set_shadow_type(Gtk::SHADOW_IN);
    panel.frame.add(panel.button);
    panel.frame.show_all();
    // The bar decides which panels fit; the window's show_all must not undo that.
    panel.frame.set_no_show_all(true);
    bar_.put(panel.frame, 0, 0);
}

void StatusBarView::setPanelText(Panel& panel, const std::string& text)
{
    panel.text = text;
    panel.button.set_label(text);
}

// The progress panel takes what the others leave. With a bar of 10000 twips and 7000 for the
// others it gets 3000; with 12000 for the others it gets 0 and is hidden. kProgressPanelIndex
// counts from 1, hence the - 1.
void StatusBarView::placePanels()
{
    const int barWidth = bar_.get_allocated_width();
    placedForWidth_ = barWidth;
    double others = 0;
    for (const Panel& panel : panels_)
        others += &panel == &panels_[kProgressPanelIndex - 1] ? 0 : panel.widthTwips;
    panels_[kProgressPanelIndex - 1].widthTwips = static_cast<int>(std::max(0.0, pixelsToTwips(barWidth) - others));
    double left = 0;
    for (Panel& panel : panels_) {
        panel.placed = toPixelRect(left, 0, panel.widthTwips, kBarHeightTwips);
        // Advances for hidden panels too, so the ones after them keep their places.
        left += panel.widthTwips;
        // A panel that starts inside the bar is shown even if its right end is cut off.
        const bool shown = panel.placed.width >= kNarrowestPanelPixels && panel.placed.x < barWidth;
        panel.frame.set_visible(shown);
        if (!shown)
            continue;
        panel.frame.set_size_request(panel.placed.width, panel.placed.height);
        bar_.move(panel.frame, panel.placed.x, panel.placed.y);
    }
}

void StatusBarView::PanelClick(int index)
{
    // Indexes count from 1. An index of 0 would turn into a huge array position in the cast below.
    if (index < 1 || index > kStatusPanelCount)
        return;
    switch (commandForPanelKey(statusPanels()[static_cast<std::size_t>(index - 1)].key)) {
    case StatusCommand::QuickBookmarks: commands_->ShowQuickBookmarks(); break;
    case StatusCommand::Help: commands_->ShowHelpWindow(); break;
    case StatusCommand::InternetOptions: commands_->OpenInternetOptions(); break;
    case StatusCommand::TipJar: commands_->OpenTipJar(); break;
    case StatusCommand::EmailPage: commands_->EmailCurrentPage(); break;
    case StatusCommand::UpdateStatus: onStatusClick(); break;
    case StatusCommand::ClearBookmarks: commands_->ClearBookmarks(); break;
    case StatusCommand::None: break;
    }
}

void StatusBarView::progressChanged(int progress, int progressMax)
{
    // This is the place from the last placePanels() call, in pixels; the layout model wants twips,
    // and must have them before applyProgressPlace() reads the model back.
    const PixelRect p = panels_[kProgressPanelIndex - 1].placed;
    window_.layout().FitProgressBar(panelRectToTwips(p.x, p.y, p.x + p.width, p.y + p.height));
    applyProgressPlace();
    model_.Apply(progress, progressMax);
    progress_.set_fraction(model_.value() / static_cast<double>(ProgressBarModel::kMax));
}

// Only follows the layout model, so the model has to be changed before this call.
void StatusBarView::collapseProgressBar()
{
    applyProgressPlace();
}

// The progress bar's place comes from the layout model, in twips inside the bar.
void StatusBarView::applyProgressPlace()
{
    const Control& c = window_.layout()[ControlId::ProgressBar1];
    const PixelRect r = toPixelRect(c);
    const bool shown = c.visible && r.width > 0 && r.height > 0;
    if (shown) {
        progressBox_.set_size_request(r.width, r.height);
        bar_.move(progressBox_, r.x, r.y);
    }
    progressBox_.set_visible(shown);
}

// Unlike checkAgain(), this also opens the sidebar.
void StatusBarView::CheckForUpdate()
{
    readStatusPage();
    window_.OpenSidebar();
}

void StatusBarView::readStatusPage()
{
    const std::optional<std::string> source = window_.webstatus().Document();
    // The view points into `source`, which lives to the end of this method. Without a document the
    // check gets nullopt and still supplies a text and a width.
    const UpdateStatus status = checkForUpdate(source ? std::optional<std::string_view>(*source) : std::nullopt);
    Panel& panel = panels_[kUpdateStatusPanelIndex - 1];
    setPanelText(panel, std::string(status.text));
    // The width comes with the text. If the panel grows by 500 twips, placePanels() takes them
    // from the progress panel, as far as it has them.
    panel.widthTwips = status.widthTwips;
    placePanels();
}

void StatusBarView::onStatusClick()
{
    // The text on the panel is the state: the action is chosen from what the user sees, not from a
    // separate flag.
    switch (statusClickAction(panelText(kUpdateStatusPanelIndex))) {
    case StatusClickAction::DownloadUpdate:
        // The browser component hands the archive to the window's download handling.
        window_.webstatus().Navigate(updateArchiveAddress(window_.addresses()));
        break;
    case StatusClickAction::CheckAgain: checkAgain(); break;
    case StatusClickAction::ShowUpToDateBox:
        commands_->showMessage({std::string(texts::kNoUpdates), std::string(texts::kMessageTitle), MessageButtons::Ok,
                                MessageIcon::Information});
        break;
    }
}

// The status page could not be read at start: load it again and read it
// when it arrives. The sidebar stays as the user left it.
void StatusBarView::checkAgain()
{
    BrowserControl& webstatus = window_.webstatus();
    // Hooked once only; a second time would wrap this handler in itself. The earlier handler is
    // kept and runs first.
    if (!webstatusHooked_) {
        webstatusHooked_ = true;
        webstatus.DownloadComplete = [this, previous = webstatus.DownloadComplete] {
            if (previous)
                previous();
            // DownloadComplete also comes for other loads, so the page is read only when a recheck
            // is waiting, and once for each.
            if (recheckPending_) {
                recheckPending_ = false;
                readStatusPage();
            }
        };
    }
    // If Navigate() reports false, no recheck is left waiting and a later load is not mistaken for
    // it.
    recheckPending_ = webstatus.Navigate(statusPageAddress(window_.addresses()));
}

} // namespace zelvo
