/*
 * Turns a MessageBox into a GTK dialog without blocking, and passes the response on as an answer.
 * show() stores the dialog in open_; its response handler hides it, hands it to forget() for later
 * deletion, and calls the caller's function last.
 */
#include "commands/gtk/MessageBoxes.h"

#include "commands/Mail.h"

namespace zelvo {

namespace {

Gtk::MessageType messageType(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return Gtk::MESSAGE_INFO;
    case MessageIcon::Question: return Gtk::MESSAGE_QUESTION;
    case MessageIcon::None: break;
    }
    return Gtk::MESSAGE_OTHER;
}

MessageAnswer answerFor(int response, MessageButtons buttons)
{
    // An OK box answers Ok to any response. In a Yes/No box everything except Yes, closing
    // included, counts as No.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return response == Gtk::RESPONSE_YES ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace

void MessageDialogs::show(const MessageBox& box, std::function<void(MessageAnswer)> answered)
{
    const bool yesNo = box.buttons == MessageButtons::YesNo;
    auto dialog = std::make_unique<Gtk::MessageDialog>(parent_, crToNewlines(box.text), false, messageType(box.icon),
                                                       yesNo ? Gtk::BUTTONS_YES_NO : Gtk::BUTTONS_OK, true);
    dialog->set_title(box.title);
    dialog->set_keep_above(true);
    dialog->set_name("MessageBox");
    dialog->set_default_response(yesNo ? Gtk::RESPONSE_NO : Gtk::RESPONSE_OK);
    Gtk::MessageDialog* raw = dialog.get();
    raw->signal_response().connect([this, raw, buttons = box.buttons, answered = std::move(answered)](int response) {
        raw->hide();
        const MessageAnswer answer = answerFor(response, buttons);
        forget(raw);
        if (answered)
            answered(answer);
    });
    // The list owns the dialog from here on; `raw` stays valid because only the pointer moves.
    open_.push_back(std::move(dialog));
    raw->show();
}

// A dialog cannot be destroyed inside its own response handler.
void MessageDialogs::forget(Gtk::MessageDialog* dialog)
{
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->get() != dialog)
            continue;
        // The idle slot must be copyable and a unique_ptr is not, hence the shared wrapper.
        auto owned = std::make_shared<std::unique_ptr<Gtk::MessageDialog>>(std::move(*it));
        open_.erase(it);
        Glib::signal_idle().connect_once([owned] { owned->reset(); });
        return;
    }
}

} // namespace zelvo
