#include "sidebar/gtk/NotesView.h"

#include "ui/TwipsPlacement.h"

namespace zelvo {

namespace {

// How long after loading long notes the rest of them starts to follow, unless
// the user reaches for the box first: by then the window shows its first page.
constexpr unsigned kWholeNotesDelayMs = 2000;
// The rest follows in pieces of about this size, each a couple of
// milliseconds of the main loop's time.
constexpr std::size_t kNotesPieceBytes = 256 * 1024;

Glib::RefPtr<Gtk::TextBuffer> bufferWith(std::string_view text)
{
    auto buffer = Gtk::TextBuffer::create();
    buffer->set_text(Glib::ustring(text.data(), text.data() + text.size()));
    buffer->set_modified(false);
    return buffer;
}

} // namespace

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
    // Whatever the user does with the box finds the whole text in it.
    txtNotes_.signal_button_press_event().connect([this](GdkEventButton*) { return wholeTextFirst(); }, false);
    txtNotes_.signal_key_press_event().connect([this](GdkEventKey*) { return wholeTextFirst(); }, false);
    txtNotes_.signal_focus_in_event().connect([this](GdkEventFocus*) { return wholeTextFirst(); }, false);
    txtNotes_.signal_scroll_event().connect([this](GdkEventScroll*) { return wholeTextFirst(); }, false);
    scroller_.signal_scroll_event().connect([this](GdkEventScroll*) { return wholeTextFirst(); }, false);
    ui::putAt(frame_, heading_, 60, 150);
    heading_.show(); // the frame joins the window after show_all
    ui::putAt(frame_, scroller_, 60, 360);
}

// Every edit is taken as it happens, so line breaks between two edits keep
// their form. Before the buffer's own handler, the positions are still those
// of the text the notes hold, and an erased stretch is still there.
void NotesView::takeEditsOf(const Glib::RefPtr<Gtk::TextBuffer>& buffer)
{
    inserts_ = buffer->signal_insert().connect(
        [this](const Gtk::TextBuffer::iterator& at, const Glib::ustring& text, int) {
            const auto offset = static_cast<std::size_t>(at.get_offset());
            if (insertingShown_ && insertingShown_->text == text.raw()) {
                notes_.inserted(offset, *insertingShown_);
                return;
            }
            // A long line pasted or dropped goes in as loading would show it;
            // GTK's own insertion of the original text is stopped.
            if (auto shown = notes_.shownForm(text.raw())) {
                insertingShown_ = std::move(shown);
                GtkTextBuffer* box = at.get_buffer()->gobj();
                // The caller's place, which GTK moves to the end of what went in.
                GtkTextIter* place = const_cast<GtkTextIter*>(at.gobj());
                gtk_text_buffer_insert(box, place, insertingShown_->text.data(),
                                       static_cast<int>(insertingShown_->text.size()));
                insertingShown_.reset();
                g_signal_stop_emission_by_name(box, "insert-text");
                return;
            }
            notes_.inserted(offset, text.raw());
        },
        false);
    erases_ = buffer->signal_erase().connect(
        [this](const Gtk::TextBuffer::iterator& from, const Gtk::TextBuffer::iterator& to) {
            notes_.erased(static_cast<std::size_t>(from.get_offset()), static_cast<std::size_t>(to.get_offset()));
        },
        false);
}

void NotesView::load(std::string stored)
{
    load(NotesText(std::move(stored)));
}

// The text goes into a buffer of its own before the box shows it: filling the
// box's own buffer would have the box follow every step, and its edit
// handlers would take the filling for an edit. Long notes come in two steps: the box lays out all of its text
// in the background, seconds of work for the longest notes, which would
// compete with the window's first page. So it first gets the opening (all it
// shows before any scrolling), read-only, and the rest a moment later or as
// soon as the user reaches for it.
void NotesView::load(NotesText notes)
{
    notes_ = std::move(notes);
    wholeTextLater_.disconnect();
    wholeTextShown_ = notes_.display().size() <= kNotesShownAtOnceBytes;
    if (wholeTextShown_) {
        attach(bufferWith(notes_.display()));
        return;
    }
    const std::string_view opening = notes_.opening(kNotesShownAtOnceBytes);
    attach(bufferWith(opening));
    shownBytes_ = opening.size();
    txtNotes_.set_editable(false);
    wholeTextLater_ = Glib::signal_timeout().connect(
        [this] {
            wholeTextLater_ =
                Glib::signal_idle().connect([this] { return !appendToTheBox(kNotesPieceBytes); }, Glib::PRIORITY_LOW);
            return false;
        },
        kWholeNotesDelayMs, Glib::PRIORITY_LOW);
}

void NotesView::showWholeText()
{
    wholeTextLater_.disconnect();
    (void)appendToTheBox(std::string::npos);
}

// The rest goes to the end of the box's own buffer, a piece at a time: giving
// the box a new buffer with all of the text would have it lay out every line
// at once on its next frame (seconds for the longest notes, the window
// frozen), where text added to its buffer is laid out in the background.
bool NotesView::appendToTheBox(std::size_t maxBytes)
{
    if (wholeTextShown_)
        return true;
    const std::string_view piece = notes_.lines(shownBytes_, maxBytes);
    auto buffer = txtNotes_.get_buffer();
    inserts_.block();
    erases_.block();
    buffer->insert(buffer->end(), piece.data(), piece.data() + piece.size());
    buffer->set_modified(false);
    inserts_.unblock();
    erases_.unblock();
    shownBytes_ += piece.size();
    wholeTextShown_ = shownBytes_ >= notes_.display().size();
    if (wholeTextShown_)
        txtNotes_.set_editable(true);
    return wholeTextShown_;
}

bool NotesView::wholeTextFirst()
{
    showWholeText();
    return false; // the event goes on to the box, now with the whole text
}

void NotesView::attach(const Glib::RefPtr<Gtk::TextBuffer>& buffer)
{
    inserts_.disconnect();
    erases_.disconnect();
    txtNotes_.set_buffer(buffer);
    takeEditsOf(buffer);
}

std::string NotesView::stored() const
{
    return notes_.stored();
}

} // namespace zelvo
