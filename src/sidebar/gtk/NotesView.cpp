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
    takeEditsOf(txtNotes_.get_buffer());
    ui::putAt(frame_, heading_, 60, 150);
    heading_.show(); // the frame joins the window after show_all
    ui::putAt(frame_, scroller_, 60, 360);
}

// Every edit is taken as it happens, so line breaks between two edits keep their form.
void NotesView::takeEditsOf(const Glib::RefPtr<Gtk::TextBuffer>& buffer)
{
    edits_.disconnect();
    edits_ = buffer->signal_changed().connect([this] { notes_.edited(txtNotes_.get_buffer()->get_text().raw()); });
}

void NotesView::load(std::string stored)
{
    load(NotesText(std::move(stored)));
}

// The text goes into a buffer of its own before the box shows it: filling the
// box's own buffer would have the box follow every step and take the filling
// as an edit, which costs a good part of a second with long notes.
void NotesView::load(NotesText notes)
{
    notes_ = std::move(notes);
    auto buffer = Gtk::TextBuffer::create();
    buffer->set_text(notes_.display());
    buffer->set_modified(false);
    txtNotes_.set_buffer(buffer);
    takeEditsOf(buffer);
}

std::string NotesView::stored() const
{
    return notes_.stored(txtNotes_.get_buffer()->get_text().raw());
}

} // namespace zelvo
