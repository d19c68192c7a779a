#pragma once

#include "browser/engine/WebViewControl.h"

#include <gtkmm.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace zelvo {

// The password dialog of one site. Not run in a loop of its own: the other
// pane and the rest of the window go on while it is open.
class AuthDialog : public Gtk::Dialog {
public:
    AuthDialog(Gtk::Window& parent, const engine::PageRequests::AuthRequest& request);

    Gtk::Entry& user() { return user_; }
    Gtk::Entry& password() { return password_; }
    Gtk::CheckButton& remember() { return remember_; }
    std::string message() const { return message_.get_text(); }

private:
    Gtk::Label message_;
    Gtk::Entry user_;
    Gtk::Entry password_;
    Gtk::CheckButton remember_{"_Remember for this session", true};
};

// What pages of one pane ask the user: permissions in a strip above the page
// (one question at a time, refused if the page goes away first) and
// passwords in a dialog naming the site.
class PanePrompts {
public:
    PanePrompts(Gtk::Window& window, engine::WebViewControl& view, const std::string& namePrefix);
    ~PanePrompts();

    Gtk::InfoBar& permissionStrip() { return strip_; }
    std::string permissionText() const { return question_.get_text(); }
    // Answers the permission question on show, as its buttons do.
    void answerPermission(bool allow);
    // Shown while the page does not answer: wait, or end the page.
    Gtk::InfoBar& unresponsiveStrip() { return stuck_; }
    void answerUnresponsive(bool stopPage);
    // The page's alert, confirm, prompt or question whether to leave it, in a
    // strip above the page: only this pane waits for the answer.
    Gtk::InfoBar& dialogStrip() { return dialogStrip_; }
    std::string dialogText() const;
    Gtk::Entry& dialogEntry() { return dialogEntry_; }
    Gtk::Button& dialogOk() { return *dialogOk_; }
    Gtk::Button& dialogCancel() { return *dialogCancel_; }
    // Answers the dialog on show, as its buttons do.
    void answerDialog(bool ok);
    // The open password dialog, if any.
    AuthDialog* authDialog() { return dialog_.get(); }

private:
    struct PermissionQuestion {
        engine::PageRequests::PermissionPrompt prompt;
        std::function<void(bool)> answer;
    };
    struct AuthQuestion {
        engine::PageRequests::AuthRequest request;
        engine::PageRequests::AuthReply answer;
    };

    void buildUnresponsiveStrip(const std::string& namePrefix);
    void buildDialogStrip(const std::string& namePrefix);
    void showDialog(const engine::PageRequests::ScriptDialog& dialog, engine::PageRequests::ScriptDialogReply answer);
    void hideDialog();
    void showNextPermission();
    void clearPermissions();
    void showNextAuth();
    void onAuthResponse(int response);
    void dropAuth(unsigned id);

    Gtk::Window& window_;
    engine::WebViewControl& view_;
    Gtk::InfoBar strip_;
    Gtk::Label question_;
    Gtk::InfoBar stuck_;
    Gtk::Label stuckText_{"This page is not responding. You can wait for it or stop it."};
    Gtk::InfoBar dialogStrip_;
    Gtk::Label dialogHeading_;
    Gtk::Label dialogMessage_;
    Gtk::Entry dialogEntry_;
    Gtk::Button* dialogOk_ = nullptr;
    Gtk::Button* dialogCancel_ = nullptr;
    engine::PageRequests::ScriptDialogReply dialogAnswer_;
    std::deque<PermissionQuestion> permissions_;
    std::deque<AuthQuestion> auths_;
    std::unique_ptr<AuthDialog> dialog_;
    sigc::connection nextAuth_;
    // Password dialogs the user closed unanswered in a row. A page that asks
    // again and again, each dialog holding the window, is refused without
    // asking after two, until the user next asks the pane for a page.
    int refusedLogins_ = 0;
};

} // namespace zelvo
