#include "sidebar/gtk/NotesView.h"

#include "ui/TwipsPlacement.h"

namespace zelvo {

NotesView::NotesView()
{
    frame_.set_name("FrameNotes");
    heading_.set_name("lblMBCaption1");
    heading_.get_style_context()->add_class("sidebar-heading");
    txtNotes_.set_name("txtNotes");
    txtNotes_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    txtNotes_.get_accessible()->set_name("Notes");
    txtNotes_.show();
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
    scroller_.set_shadow_type(Gtk::SHADOW_IN);
    scroller_.add(txtNotes_);
    // Every edit is taken as it happens, so line breaks between two edits keep their form.
    txtNotes_.get_buffer()->signal_changed().connect(
        [this] { notes_.edited(txtNotes_.get_buffer()->get_text().raw()); });
    ui::putAt(frame_, heading_, 60, 150);
    heading_.show(); // the frame joins the window after show_all
    ui::putAt(frame_, scroller_, 60, 360);
}

void NotesView::load(std::string stored)
{
    notes_ = NotesText(std::move(stored));
    txtNotes_.get_buffer()->set_text(notes_.display());
    txtNotes_.get_buffer()->set_modified(false);
}

std::string NotesView::stored() const
{
    return notes_.stored(txtNotes_.get_buffer()->get_text().raw());
}

} // namespace zelvo
