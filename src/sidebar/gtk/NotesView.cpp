#include "sidebar/gtk/NotesView.h"

#include "base/ShownLines.h"
#include "base/StallMonitor.h"
#include "base/Utf8.h"
#include "ui/TwipsPlacement.h"

#include <algorithm>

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
    insertedLines_ = buffer->signal_insert().connect(
        [this](const Gtk::TextBuffer::iterator& end, const Glib::ustring& text, int) {
            Gtk::TextBuffer::iterator start = end;
            start.backward_chars(static_cast<int>(text.size()));
            linesMayBeTooLong(start, end);
        },
        true);
    erasedLines_ = buffer->signal_erase().connect(
        [this](const Gtk::TextBuffer::iterator& at, const Gtk::TextBuffer::iterator&) { linesMayBeTooLong(at, at); },
        true);
}

// The buffer must not change while GTK is still inserting or erasing, and the
// lines must be broken before the box lays them out: an idle of its own, ahead
// of GTK's layout and drawing. The lines between the first and the last of an
// insertion came in whole and were broken as they came.
void NotesView::linesMayBeTooLong(const Gtk::TextBuffer::iterator& first, const Gtk::TextBuffer::iterator& last)
{
    auto buffer = txtNotes_.get_buffer();
    editedLines_.push_back(buffer->create_mark(first, true));
    editedLines_.push_back(buffer->create_mark(last, true));
    if (!breakEditedLines_.connected())
        breakEditedLines_ = Glib::signal_idle().connect(
            [this] {
                breakTheEditedLines();
                return false;
            },
            Glib::PRIORITY_HIGH_IDLE);
}

void NotesView::breakTheEditedLines()
{
    auto buffer = txtNotes_.get_buffer();
    std::vector<int> lineStarts;
    for (const auto& mark : editedLines_) {
        Gtk::TextBuffer::iterator start = mark->get_iter();
        start.set_line_offset(0);
        lineStarts.push_back(start.get_offset());
        buffer->delete_mark(mark);
    }
    editedLines_.clear();
    // From the last line up, so that a break put in leaves the earlier places as they were.
    std::sort(lineStarts.begin(), lineStarts.end());
    lineStarts.erase(std::unique(lineStarts.begin(), lineStarts.end()), lineStarts.end());
    for (auto line = lineStarts.rbegin(); line != lineStarts.rend(); ++line)
        breakLineAt(*line);
    // The breaks just put in asked for a look at their lines; those lines are done.
    for (const auto& mark : editedLines_)
        buffer->delete_mark(mark);
    editedLines_.clear();
}

void NotesView::breakLineAt(int lineStart)
{
    auto buffer = txtNotes_.get_buffer();
    const Gtk::TextBuffer::iterator start = buffer->get_iter_at_offset(lineStart);
    Gtk::TextBuffer::iterator end = start;
    if (!end.ends_line())
        end.forward_to_line_end();
    if (end.get_offset() - lineStart <= static_cast<int>(kLongestShownWordBytes) / 4)
        return; // too short for a break, whatever its characters' lengths
    const std::string line = buffer->get_text(start, end, true).raw();
    const std::optional<NotesText::ShownText> shown = notes_.shownForm(line);
    if (!shown)
        return;
    // Where the shown form breaks the line, in characters.
    std::vector<int> breaksAt;
    const std::string_view text = shown->text;
    std::size_t chars = 0;
    for (std::size_t from = 0, at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
        chars += utf8::length(text.substr(from, at - from));
        breaksAt.push_back(static_cast<int>(chars));
        from = at + 1;
    }
    for (auto at = breaksAt.rbegin(); at != breaksAt.rend(); ++at) {
        insertingShown_ = NotesText::ShownText{"\n", {NotesText::Break::ShownOnly}};
        buffer->insert(buffer->get_iter_at_offset(lineStart + *at), "\n");
        insertingShown_.reset();
    }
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
    const stalls::Scope scope("notes: a piece of the notes");
    if (wholeTextShown_)
        return true;
    const std::string_view piece = notes_.lines(shownBytes_, maxBytes);
    auto buffer = txtNotes_.get_buffer();
    inserts_.block();
    erases_.block();
    insertedLines_.block();
    buffer->insert(buffer->end(), piece.data(), piece.data() + piece.size());
    buffer->set_modified(false);
    inserts_.unblock();
    erases_.unblock();
    insertedLines_.unblock();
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
    insertedLines_.disconnect();
    erasedLines_.disconnect();
    breakEditedLines_.disconnect();
    editedLines_.clear();
    txtNotes_.set_buffer(buffer);
    takeEditsOf(buffer);
}

std::string NotesView::stored() const
{
    return notes_.stored();
}

} // namespace zelvo
