#pragma once

#include "sidebar/NotesText.h"

#include <gtkmm.h>

#include <string>

namespace zelvo {

// The sidebar's notes `FrameNotes` with its box `txtNotes`. What goes to the
// notes file keeps the file's line breaks (NotesText).
class NotesView {
public:
    NotesView();
    NotesView(const NotesView&) = delete;
    NotesView& operator=(const NotesView&) = delete;

    Gtk::Widget& frame() { return frame_; }
    // The box as the window places it (inside the frame).
    Gtk::Widget& box() { return scroller_; }

    // Shows the notes as the notes file holds them; they count as unedited.
    void load(std::string stored);
    // The same with the notes already read (reading long notes is best done off the main thread).
    void load(NotesText notes);
    // The notes to write to the notes file.
    std::string stored() const;
    bool edited() const { return txtNotes_.get_buffer()->get_modified(); }

private:
    void takeEditsOf(const Glib::RefPtr<Gtk::TextBuffer>& buffer);

    Gtk::Layout frame_;
    Gtk::Label heading_{"Notes:"};
    Gtk::ScrolledWindow scroller_;
    Gtk::TextView txtNotes_;
    NotesText notes_;
    sigc::connection edits_;
};

} // namespace zelvo
