#pragma once

#include "sidebar/NotesText.h"

#include <gtkmm.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// Notes up to this size go to the box at once; longer ones in two steps.
inline constexpr std::size_t kNotesShownAtOnceBytes = 16 * 1024;

// The sidebar's notes `FrameNotes` with its box `txtNotes`. What goes to the
// notes file keeps the file's line breaks (NotesText).
class NotesView {
public:
    NotesView();
    ~NotesView()
    {
        wholeTextLater_.disconnect();
        breakEditedLines_.disconnect();
        inserts_.disconnect();
        erases_.disconnect();
        insertedLines_.disconnect();
        erasedLines_.disconnect();
    }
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
    std::shared_ptr<const std::string> storedShared() const { return notes_.storedShared(); }
    bool edited() const { return txtNotes_.get_buffer()->get_modified(); }
    // Puts the whole of long notes into the box now rather than a moment later.
    void showWholeText();

private:
    void takeEditsOf(const Glib::RefPtr<Gtk::TextBuffer>& buffer);
    void attach(const Glib::RefPtr<Gtk::TextBuffer>& buffer);
    bool wholeTextFirst();
    // True once the whole text is in the box.
    bool appendToTheBox(std::size_t maxBytes);
    void linesMayBeTooLong(const Gtk::TextBuffer::iterator& first, const Gtk::TextBuffer::iterator& last);
    void breakTheEditedLines();
    void breakLineAt(int lineStart);

    Gtk::Layout frame_;
    Gtk::Label heading_{"Notes:"};
    Gtk::ScrolledWindow scroller_;
    Gtk::TextView txtNotes_;
    NotesText notes_;
    sigc::connection inserts_;
    sigc::connection erases_;
    sigc::connection insertedLines_;
    sigc::connection erasedLines_;
    // A line the user's typing or joining made too long is broken before the
    // box lays it out, as a loaded one is.
    std::vector<Glib::RefPtr<Gtk::TextMark>> editedLines_;
    sigc::connection breakEditedLines_;
    // What the box is taking in place of a long line put into it.
    std::optional<NotesText::ShownText> insertingShown_;
    bool wholeTextShown_ = true;
    std::size_t shownBytes_ = 0; // of notes_.display(), while only its start is in the box
    sigc::connection wholeTextLater_;
};

} // namespace zelvo
