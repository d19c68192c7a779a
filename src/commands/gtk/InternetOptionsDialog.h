#pragma once

#include "base/LifeGuard.h"
#include "browser/Settings.h"

#include <gtkmm.h>

#include <array>
#include <functional>
#include <memory>

namespace zelvo {

class WindowContext;

// Hands the settings to the browser component: JavaScript and cookies to the
// engine, the home page and the text size to both panes.
void applyBrowserSettings(WindowContext& window, const Settings& settings);

// Zelvo's own Internet Options over the browser component's settings: home
// page, deleting history, cache and cookies, the cookie policy, JavaScript
// and the default text size; and on a page of their own the feed addresses of
// the twelve news categories. OK saves the settings file and applies it.
class InternetOptionsDialog : public Gtk::Window {
public:
    explicit InternetOptionsDialog(WindowContext& window);
    ~InternetOptionsDialog() override;

    // Raised when the dialog is done (OK saved, Cancel, or closed).
    std::function<void()> onDone;

    // The settings the controls show.
    Settings shown() const;
    void showSettings(const Settings& settings);

    void useCurrentPage();
    // Puts every category's default feed address back into its box.
    void restoreNewsDefaults();
    // Deletes engine::BrowsingData kinds now, as the delete buttons do.
    void deleteBrowsingData(unsigned kinds, const std::string& what);
    // OK: false (and the dialog stays, saying why) when a feed address is
    // refused or the file cannot be written. The file is written on a worker
    // while the main loop runs; until then the dialog takes no input and
    // refuses a second OK.
    bool accept();
    bool saving() const { return saving_; }

    Gtk::Label& message() { return message_; }

private:
    void build();
    void buildNewsPage();
    // The first feed box whose address is refused, with the reason.
    bool checkNewsFeeds();
    std::string defaultFeed(int row) const;
    Gtk::Button& addDeleteButton(const char* name, const char* caption, unsigned kinds, const char* what);
    void done();

    WindowContext& window_;
    SettingsFile file_;
    Gtk::Box root_{Gtk::ORIENTATION_VERTICAL, 8};
    Gtk::Notebook pages_;
    Gtk::Grid grid_;
    Gtk::Box newsPage_{Gtk::ORIENTATION_VERTICAL, 6};
    Gtk::Grid newsGrid_;
    std::array<Gtk::Entry, kNewsFeedCount> txtNewsFeed_;
    Gtk::Button cmdRestoreNews_{"_Restore defaults", true};
    Gtk::Entry txtHomePage_;
    Gtk::Button cmdUseCurrent_{"Use _current", true};
    Gtk::Box deleteRow_{Gtk::ORIENTATION_HORIZONTAL, 6};
    Gtk::Button cmdDeleteHistory_;
    Gtk::Button cmdDeleteCache_;
    Gtk::Button cmdDeleteCookies_;
    Gtk::ComboBoxText cboCookies_;
    Gtk::CheckButton chkJavaScript_{"Run _JavaScript on web pages", true};
    Gtk::ComboBoxText cboTextSize_;
    Gtk::Label message_;
    Gtk::ButtonBox buttons_;
    Gtk::Button cmdOK_{"_OK", true};
    Gtk::Button cmdCancel_{"_Cancel", true};
    bool saving_ = false;
    LifeGuard guard_; // last: reports the end before any other member goes
};

} // namespace zelvo
