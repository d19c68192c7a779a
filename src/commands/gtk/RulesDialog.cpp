#include "commands/gtk/RulesDialog.h"

#include "commands/CommandTexts.h"
#include "ui/Mnemonic.h"

namespace zelvo {

RulesDialog::RulesDialog(Gtk::Window& main)
    : AuxWindow(main, "Form2", texts::kRulesCaption.data(), 6465, 2685),
      command1_(ui::mnemonicLabel(texts::kRulesOkCaption), true)
{
    label1_.set_name("Label1");
    label1_.set_text(std::string(texts::kRules));
    label1_.set_line_wrap(true);
    label1_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    label1_.set_xalign(0);
    label1_.set_yalign(0);
    label1_.set_max_width_chars(1); // wrap at the label's width, never widen it
    // Larger desktop fonts would push the text over the button: it scrolls instead.
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.add(label1_);
    place(scroller_, 120, 120, 6315, 1995);

    command1_.set_name("Command1");
    command1_.get_accessible()->set_name("OK");
    command1_.signal_clicked().connect([this] {
        if (onOk)
            onOk();
    });
    place(command1_, 2640, 2220, 1155, 375);
    command1_.set_can_default(true);
    set_default(command1_);
}

} // namespace zelvo
