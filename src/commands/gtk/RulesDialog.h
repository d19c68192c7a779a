#pragma once

#include "commands/gtk/AuxWindow.h"

#include <functional>

namespace zelvo {

// `Form2`: the submission rules, with an OK button that starts the
// submission mail.
class RulesDialog : public AuxWindow {
public:
    explicit RulesDialog(Gtk::Window& main);

    std::function<void()> onOk;
    Gtk::Button& okButton() { return command1_; }
    Gtk::Label& rules() { return label1_; }

private:
    Gtk::ScrolledWindow scroller_;
    Gtk::Label label1_;
    Gtk::Button command1_;
};

} // namespace zelvo
