/*
 * Carries out the status panel commands: shows message boxes, starts mail launches and opens
 * secondary windows. A window's unique_ptr is null while it is closed, so an opening command
 * builds the window if needed and then presents it. Closing goes through close(), which empties
 * that pointer at once but leaves the destruction to an idle callback. Mail results arrive through
 * callbacks, which report a failed launch to the user.
 */
#include "commands/gtk/StatusCommands.h"

#include "base/OutsideAddresses.h"
#include "browser/BrowserControl.h"
#include "browser/MainWindowLayout.h"
#include "browser/gtk/Pane.h"
#include "browser/gtk/WindowContext.h"
#include "commands/CommandTexts.h"
#include "commands/Mail.h"
#include "commands/QuickBookmarks.h"
#include "commands/TipJar.h"
#include "commands/gtk/HelpWindow.h"
#include "commands/gtk/InternetOptionsDialog.h"
#include "commands/gtk/QuickBookmarksWindow.h"
#include "commands/gtk/RulesDialog.h"

namespace zelvo {

StatusCommands::StatusCommands(WindowContext& window) : window_(window), dialogs_(window.window())
{
    boxes_ = [this](const MessageBox& box, std::function<void(MessageAnswer)> answered) {
        dialogs_.show(box, std::move(answered));
    };
}

// Defined here because the header only forward-declares the window classes, and the unique_ptr
// members need the complete types to delete them.
StatusCommands::~StatusCommands() = default;

void StatusCommands::showMessage(const MessageBox& box, std::function<void(MessageAnswer)> answered)
{
    // With an empty `boxes_` the box is dropped and `answered` never runs, so ClearBookmarks then
    // clears nothing.
    if (boxes_)
        boxes_(box, std::move(answered));
}

void StatusCommands::ClearBookmarks()
{
    const MessageBox question{std::string(texts::kClearBookmarksQuestion), std::string(texts::kMessageTitle),
                              MessageButtons::YesNo, MessageIcon::Question};
    showMessage(question, [this](MessageAnswer answer) {
        if (answer != MessageAnswer::Yes)
            return;
        window_.ClearBookmarks();
        window_.SaveUserData();
    });
}

void StatusCommands::OpenInternetOptions()
{
    if (!options_) {
        options_ = std::make_unique<InternetOptionsDialog>(window_);
        options_->onDone = [this] { close(options_); };
    }
    options_->present();
}

void StatusCommands::showNoMailClient(std::function<void()> then)
{
    const MessageBox box{std::string(texts::kNoMailClient), std::string(texts::kMailFailureTitle), MessageButtons::Ok,
                         MessageIcon::Information};
    showMessage(box);
    // `then` does not depend on the user's answer: it runs once showMessage returns, even when no
    // box was shown.
    if (then)
        then();
}

void StatusCommands::EmailCurrentPage()
{
    // The top pane wins whenever `brw1` is visible; the address and the MailFromPane value below
    // must both follow this one choice.
    const PaneId pane = window_.layout()[ControlId::brw1].visible ? PaneId::Top : PaneId::Bottom;
    const MailMessage message =
        pageMail(window_.pane(pane).addressText(), pane == PaneId::Top ? MailFromPane::Top : MailFromPane::Bottom,
                 window_.addresses());
    mail_.launch(message, [this](bool ok) {
        if (!ok)
            showNoMailClient();
    });
}

void StatusCommands::OpenTipJar()
{
    if (!window_.navigateTargetPane(tipJarAddress(window_.addresses())))
        return;
    showMessage({tipJarThankYouText(), std::string(texts::kMessageTitle), MessageButtons::Ok, MessageIcon::None});
}

void StatusCommands::ShowQuickBookmarks()
{
    if (!frmQL_) {
        frmQL_ = std::make_unique<QuickBookmarksWindow>(window_.window());
        frmQL_->onButton = [this](const QuickBookmarkButton& button) { onQuickBookmark(button); };
        frmQL_->signal_delete_event().connect([this](GdkEventAny*) {
            close(frmQL_);
            // True tells GTK the event is handled, so it does not destroy the window itself while
            // `closed_` still owns it.
            return true;
        });
    }
    frmQL_->present();
}

void StatusCommands::onQuickBookmark(const QuickBookmarkButton& button)
{
    if (button.action == QuickBookmarkAction::OpenSite) {
        const std::string address = siteAddress_ ? siteAddress_(button.address) : std::string(button.address);
        window_.pane(window_.targetPane()).navigateAndShow(address);
        close(frmQL_);
        return;
    }
    close(frmQL_);
    ShowRules();
}

void StatusCommands::ShowRules()
{
    if (!form2_) {
        form2_ = std::make_unique<RulesDialog>(window_.window());
        form2_->onOk = [this] { sendSubmission(); };
        form2_->signal_delete_event().connect([this](GdkEventAny*) {
            close(form2_);
            return true;
        });
    }
    form2_->present();
}

// The dialog stays until the mail program has answered, so a failure box
// comes first and the dialog closes after it.
void StatusCommands::sendSubmission()
{
    // Keeps a second click from launching another mail while this one is pending.
    form2_->okButton().set_sensitive(false);
    // Kept only for comparison, never dereferenced: if the dialog was closed before the answer
    // arrives, `form2_` no longer holds it and closeSender does nothing.
    const RulesDialog* sender = form2_.get();
    mail_.launch(submissionMail(window_.addresses()), [this, sender](bool ok) {
        auto closeSender = [this, sender] {
            if (form2_.get() == sender)
                close(form2_);
        };
        if (ok)
            closeSender();
        else
            showNoMailClient(closeSender);
    });
}

void StatusCommands::ShowHelpWindow()
{
    if (!frmHelp_) {
        frmHelp_ = std::make_unique<HelpWindow>(window_.window(), window_.engine(),
                                                window_.addresses().makerPage("ZelvoHelp/ZelvoHelp4Pro.htm"));
        frmHelp_->signal_delete_event().connect([this](GdkEventAny*) {
            close(frmHelp_);
            return true;
        });
    }
    frmHelp_->present();
}

template <typename W>
void StatusCommands::close(std::unique_ptr<W>& window)
{
    if (!window)
        return;
    window->hide();
    // The move leaves the member null, so the next opening command builds a fresh window while the
    // old one waits here.
    closed_.push_back(std::move(window));
    // Two closes before the loop is idle queue two callbacks; the first destroys both windows and
    // the second finds the list empty.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &StatusCommands::dropClosed));
}

void StatusCommands::dropClosed()
{
    closed_.clear();
}

} // namespace zelvo
