#pragma once

#include <gtkmm.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace zelvo {

enum class MessageButtons { Ok, YesNo }; // with YesNo, No is the default
enum class MessageIcon { None, Information, Question };
enum class MessageAnswer { Ok, Yes, No };

// One message box. Lines of the text are separated by "\r".
struct MessageBox {
    std::string text;
    std::string title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

// Shows a box and hands the answer on; closing the box unanswered answers
// No (or OK). The program's boxes are dialogs; tests put a recorder here.
using MessageBoxes = std::function<void(const MessageBox& box, std::function<void(MessageAnswer)> answered)>;

// Message dialogs modal to the main window. The answer comes from the main
// loop, never from a nested one, so the program can end while a box is up.
class MessageDialogs {
public:
    explicit MessageDialogs(Gtk::Window& parent) : parent_(parent) {}
    MessageDialogs(const MessageDialogs&) = delete;
    MessageDialogs& operator=(const MessageDialogs&) = delete;

    void show(const MessageBox& box, std::function<void(MessageAnswer)> answered);

private:
    void forget(Gtk::MessageDialog* dialog);

    Gtk::Window& parent_;
    std::list<std::unique_ptr<Gtk::MessageDialog>> open_;
};

} // namespace zelvo
