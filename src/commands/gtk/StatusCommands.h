#pragma once

#include "commands/gtk/MailLauncher.h"
#include "commands/gtk/MessageBoxes.h"

#include <gtkmm.h>

#include <memory>
#include <vector>

namespace zelvo {

class WindowContext;
class HelpWindow;
class InternetOptionsDialog;
class QuickBookmarksWindow;
class RulesDialog;
struct QuickBookmarkButton;

// The commands behind the status bar panels and the windows they open:
// `frmQL`, `Form2`, `frmHelp` and the Internet Options. Only one of each is
// open at a time; showing an open one brings it forward. They close with
// the main window's owner.
class StatusCommands : public sigc::trackable {
public:
    explicit StatusCommands(WindowContext& window);
    ~StatusCommands();
    StatusCommands(const StatusCommands&) = delete;
    StatusCommands& operator=(const StatusCommands&) = delete;

    // Message dialogs unless replaced (tests record the boxes instead).
    void setMessageBoxes(MessageBoxes boxes) { boxes_ = std::move(boxes); }
    void showMessage(const MessageBox& box, std::function<void(MessageAnswer)> answered = {});
    MailLauncher& mail() { return mail_; }
    // Where a Quick Bookmarks site button goes; the table's address unless
    // replaced (tests point the sites at a local server).
    void setSiteAddressMap(std::function<std::string(std::string_view address)> map) { siteAddress_ = std::move(map); }

    void ClearBookmarks();
    void OpenInternetOptions();
    void EmailCurrentPage();
    void OpenTipJar();
    void ShowQuickBookmarks();
    void ShowRules();
    void ShowHelpWindow();

    // The open windows, nullptr when closed.
    QuickBookmarksWindow* frmQL() { return frmQL_.get(); }
    RulesDialog* Form2() { return form2_.get(); }
    HelpWindow* frmHelp() { return frmHelp_.get(); }
    InternetOptionsDialog* internetOptions() { return options_.get(); }

private:
    void onQuickBookmark(const QuickBookmarkButton& button);
    void sendSubmission();
    void showNoMailClient(std::function<void()> then = {});
    template <typename W>
    void close(std::unique_ptr<W>& window);
    void dropClosed();

    WindowContext& window_;
    MessageDialogs dialogs_;
    MessageBoxes boxes_;
    std::function<std::string(std::string_view)> siteAddress_;
    MailLauncher mail_;
    std::unique_ptr<QuickBookmarksWindow> frmQL_;
    std::unique_ptr<RulesDialog> form2_;
    std::unique_ptr<HelpWindow> frmHelp_;
    std::unique_ptr<InternetOptionsDialog> options_;
    // Windows closed from inside their own handlers, destroyed when idle.
    std::vector<std::unique_ptr<Gtk::Window>> closed_;
};

} // namespace zelvo
