#include "browser/gtk/PanePrompts.h"

#include "browser/Permissions.h"
#include "browser/ScriptDialogText.h"

#include <utility>

namespace zelvo {

namespace {

constexpr int kRefusedLoginsBeforeQuiet = 2;

} // namespace

AuthDialog::AuthDialog(Gtk::Window& parent, const engine::PageRequests::AuthRequest& request)
    : Gtk::Dialog("Log in", parent, true)
{
    set_name("AuthDialog");
    message_.set_text(loginMessage(request.host, request.port, request.realm, request.forProxy, request.retry));
    message_.set_line_wrap(true);
    message_.set_max_width_chars(50);
    message_.set_xalign(0);
    user_.set_name("AuthUser");
    user_.get_accessible()->set_name("User name");
    user_.set_placeholder_text("User name");
    // Enter in either field triggers the dialog's default response, which is set to OK below.
    user_.set_activates_default(true);
    password_.set_name("AuthPassword");
    password_.get_accessible()->set_name("Password");
    password_.set_placeholder_text("Password");
    password_.set_visibility(false);
    password_.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    password_.set_activates_default(true);
    remember_.set_name("AuthRemember");
    Gtk::Box* box = get_content_area();
    box->set_spacing(6);
    box->set_border_width(8);
    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&message_, &user_, &password_, &remember_})
        box->pack_start(*w, Gtk::PACK_SHRINK);
    add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    add_button("_Log In", Gtk::RESPONSE_OK);
    set_default_response(Gtk::RESPONSE_OK);
    show_all_children();
}

PanePrompts::PanePrompts(Gtk::Window& window, engine::WebViewControl& view, const std::string& namePrefix)
    : window_(window), view_(view)
{
    strip_.set_name(namePrefix + "Permission");
    strip_.set_message_type(Gtk::MESSAGE_QUESTION);
    question_.set_line_wrap(true);
    question_.set_xalign(0);
    question_.get_accessible()->set_name("Permission question");
    dynamic_cast<Gtk::Container&>(*strip_.get_content_area()).add(question_);
    strip_.add_button("_Allow", Gtk::RESPONSE_YES)->set_name(namePrefix + "PermissionAllow");
    strip_.add_button("_Deny", Gtk::RESPONSE_NO)->set_name(namePrefix + "PermissionDeny");
    strip_.signal_response().connect([this](int response) { answerPermission(response == Gtk::RESPONSE_YES); });
    strip_.show_all_children();
    strip_.set_no_show_all(true);
    strip_.hide();

    view_.requests().onPermissionAsked = [this](const engine::PageRequests::PermissionPrompt& prompt,
                                                std::function<void(bool)> answer) {
        permissions_.push_back({prompt, std::move(answer)});
        if (permissions_.size() == 1)
            showNextPermission();
    };
    view_.requests().onPermissionPromptsGone = [this] { clearPermissions(); };
    view_.requests().onAuthenticate = [this](const engine::PageRequests::AuthRequest& request,
                                             engine::PageRequests::AuthReply answer) {
        if (refusedLogins_ >= kRefusedLoginsBeforeQuiet) {
            answer(std::nullopt);
            return;
        }
        auths_.push_back({request, std::move(answer)});
        if (!dialog_)
            showNextAuth();
    };
    view_.requests().onAuthenticationGone = [this](unsigned id) { dropAuth(id); };
    view_.onPageAskedFor = [this] { refusedLogins_ = 0; };
    buildUnresponsiveStrip(namePrefix);
    buildDialogStrip(namePrefix);
}

void PanePrompts::buildUnresponsiveStrip(const std::string& namePrefix)
{
    stuck_.set_name(namePrefix + "Unresponsive");
    stuck_.set_message_type(Gtk::MESSAGE_WARNING);
    stuckText_.set_line_wrap(true);
    stuckText_.set_xalign(0);
    dynamic_cast<Gtk::Container&>(*stuck_.get_content_area()).add(stuckText_);
    stuck_.add_button("_Wait", Gtk::RESPONSE_CANCEL)->set_name(namePrefix + "UnresponsiveWait");
    stuck_.add_button("_Stop Page", Gtk::RESPONSE_REJECT)->set_name(namePrefix + "UnresponsiveStop");
    stuck_.signal_response().connect([this](int response) { answerUnresponsive(response == Gtk::RESPONSE_REJECT); });
    stuck_.show_all_children();
    stuck_.set_no_show_all(true);
    stuck_.hide();
    // The strip follows the view's state, so it also disappears unanswered when the page responds
    // again.
    view_.onResponsiveChanged = [this](bool responsive) { stuck_.set_visible(!responsive); };
}

void PanePrompts::buildDialogStrip(const std::string& namePrefix)
{
    dialogStrip_.set_name(namePrefix + "ScriptDialog");
    dialogStrip_.set_message_type(Gtk::MESSAGE_INFO);
    auto& area = dynamic_cast<Gtk::Container&>(*dialogStrip_.get_content_area());
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    for (Gtk::Label* label : {&dialogHeading_, &dialogMessage_}) {
        label->set_line_wrap(true);
        label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
        label->set_xalign(0);
        column->pack_start(*label, Gtk::PACK_SHRINK);
    }
    dialogMessage_.set_selectable(true);
    dialogEntry_.set_name(namePrefix + "ScriptDialogText");
    dialogEntry_.signal_activate().connect([this] { answerDialog(true); });
    column->pack_start(dialogEntry_, Gtk::PACK_SHRINK);
    area.add(*column);
    dialogOk_ = dialogStrip_.add_button("_OK", Gtk::RESPONSE_OK);
    dialogOk_->set_name(namePrefix + "ScriptDialogOk");
    dialogCancel_ = dialogStrip_.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialogCancel_->set_name(namePrefix + "ScriptDialogCancel");
    dialogStrip_.signal_response().connect([this](int response) { answerDialog(response == Gtk::RESPONSE_OK); });
    dialogStrip_.show_all_children();
    dialogStrip_.set_no_show_all(true);
    dialogStrip_.hide();
    view_.requests().onScriptDialog = [this](const engine::PageRequests::ScriptDialog& dialog,
                                             engine::PageRequests::ScriptDialogReply answer) {
        showDialog(dialog, std::move(answer));
    };
    view_.requests().onScriptDialogGone = [this] { hideDialog(); };
}

void PanePrompts::showDialog(const engine::PageRequests::ScriptDialog& dialog,
                             engine::PageRequests::ScriptDialogReply answer)
{
    using Kind = engine::PageRequests::ScriptDialog::Kind;
    dialogAnswer_ = std::move(answer);
    const bool leaving = dialog.kind == Kind::LeavePage;
    dialogHeading_.set_text(leaving ? leavePageQuestion(dialog.origin) : dialogHeading(dialog.origin));
    dialogMessage_.set_text(leaving ? "" : shownDialogMessage(dialog.message));
    dialogMessage_.set_visible(!leaving && !dialogMessage_.get_text().empty());
    dialogEntry_.set_text(shownPromptText(dialog.promptText));
    dialogEntry_.set_visible(dialog.kind == Kind::Prompt);
    dialogOk_->set_label(leaving ? "_Leave" : "_OK");
    dialogCancel_->set_label(leaving ? "_Stay" : "_Cancel");
    dialogCancel_->set_visible(dialog.kind != Kind::Alert);
    dialogStrip_.show();
    if (dialog.kind == Kind::Prompt)
        dialogEntry_.grab_focus();
    else
        dialogOk_->grab_focus();
}

std::string PanePrompts::dialogText() const
{
    const std::string message = dialogMessage_.get_text();
    return dialogHeading_.get_text() + (message.empty() ? "" : "\n" + message);
}

void PanePrompts::answerDialog(bool ok)
{
    auto answer = std::exchange(dialogAnswer_, nullptr);
    const std::string text = dialogEntry_.get_text();
    hideDialog();
    if (answer)
        answer(ok, text);
}

void PanePrompts::hideDialog()
{
    dialogAnswer_ = nullptr;
    const bool hadFocus = dialogStrip_.get_visible() && dialogStrip_.get_focus_child();
    dialogStrip_.hide();
    if (hadFocus)
        gtk_widget_grab_focus(view_.widget());
}

// Waiting hides the question until the page stops answering again; stopping
// ends its process, and the pane shows the stopped page that Refresh reloads.
void PanePrompts::answerUnresponsive(bool stopPage)
{
    stuck_.hide();
    if (stopPage)
        view_.terminateWebProcess();
}

PanePrompts::~PanePrompts()
{
    nextAuth_.disconnect();
    view_.requests().onPermissionAsked = nullptr;
    view_.requests().onPermissionPromptsGone = nullptr;
    view_.requests().onAuthenticate = nullptr;
    view_.requests().onAuthenticationGone = nullptr;
    view_.onResponsiveChanged = nullptr;
    view_.onPageAskedFor = nullptr;
    view_.requests().onScriptDialog = nullptr;
    view_.requests().onScriptDialogGone = nullptr;
}

void PanePrompts::showNextPermission()
{
    if (permissions_.empty()) {
        strip_.hide();
        return;
    }
    question_.set_text(permissionQuestion(permissions_.front().prompt.origin, permissions_.front().prompt.kind));
    strip_.show();
}

void PanePrompts::answerPermission(bool allow)
{
    if (permissions_.empty())
        return;
    // Moved out of the queue first, so the sweep below compares the remaining questions with it
    // and cannot answer it twice. With site A, site B and site A queued for the same kind, one
    // Allow answers both of A's, and B's is shown next.
    PermissionQuestion q = std::move(permissions_.front());
    permissions_.pop_front();
    q.answer(allow);
    // Other questions of the same site and kind are answered by this one.
    std::erase_if(permissions_, [&](PermissionQuestion& other) {
        const bool same = other.prompt.origin == q.prompt.origin && other.prompt.kind == q.prompt.kind;
        if (same)
            other.answer(allow);
        return same;
    });
    showNextPermission();
}

void PanePrompts::clearPermissions()
{
    // The queued answer functions are dropped here without being called.
    permissions_.clear();
    question_.set_text("");
    strip_.hide();
}

void PanePrompts::showNextAuth()
{
    if (auths_.empty())
        return;
    dialog_ = std::make_unique<AuthDialog>(window_, auths_.front().request);
    dialog_->signal_response().connect([this](int response) { onAuthResponse(response); });
    dialog_->show();
}

void PanePrompts::onAuthResponse(int response)
{
    if (auths_.empty() || !dialog_)
        return;
    AuthQuestion q = std::move(auths_.front());
    auths_.pop_front();
    std::optional<engine::PageRequests::AuthAnswer> answer;
    if (response == Gtk::RESPONSE_OK)
        answer = engine::PageRequests::AuthAnswer{dialog_->user().get_text(), dialog_->password().get_text(),
                                                  dialog_->remember().get_active()};
    dialog_->hide();
    refusedLogins_ = answer ? 0 : refusedLogins_ + 1;
    if (refusedLogins_ >= kRefusedLoginsBeforeQuiet) {
        auto waiting = std::exchange(auths_, {});
        for (AuthQuestion& w : waiting)
            w.answer(std::nullopt);
    }
    // The dialog may go only once its own response handler has returned.
    nextAuth_.disconnect();
    nextAuth_ = Glib::signal_idle().connect([this] {
        dialog_.reset();
        showNextAuth();
        return false;
    });
    q.answer(std::move(answer));
}

// Only the request that went away goes; the others of the pane stay queued.
void PanePrompts::dropAuth(unsigned id)
{
    // Worked out before the erase, which can put a different request at the front.
    const bool onShow = !auths_.empty() && auths_.front().request.id == id && dialog_;
    std::erase_if(auths_, [id](const AuthQuestion& q) { return q.request.id == id; });
    if (!onShow)
        return;
    // An idle call left over from an earlier answer would destroy the dialog that showNextAuth()
    // is about to open, so it is cancelled first.
    nextAuth_.disconnect();
    dialog_.reset();
    showNextAuth();
}

} // namespace zelvo
