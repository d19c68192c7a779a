#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// The line breaks of the notes between the notes file and the notes box. The
// file separates lines with CR LF and may hold a lone LF inside a line; the box
// shows both as one line break, LF. A line too long for the box to lay out
// quickly is shown broken (ShownLineBreaker); those breaks never reach the
// file. Text the user did not edit goes back to the file exactly as it came;
// after an edit, every line break outside the edited stretch keeps its old
// form, and the breaks inside it are CR LF, except those only shown.
//
// The box's edits come one at a time, as it makes them, and each is taken
// where it happened rather than by comparing whole texts, so typing into
// megabytes of notes stays quick.
class NotesText {
public:
    // What the file holds for a line break of the box.
    enum class Break : char { CrLf, LoneLf, ShownOnly };

    NotesText() = default;
    // The notes as the notes file holds them.
    explicit NotesText(std::string stored);

    // The text of the box. As loaded, every CR LF, lone CR and lone LF is one
    // LF; a CR put into the box later stays there, as the box keeps it.
    const std::string& display() const { return display_; }
    // The start of display(): at most maxBytes, ending after a line break
    // where there is one in that stretch, and never inside a character.
    std::string_view opening(std::size_t maxBytes) const;
    // Whole lines of display() from byte `from` (the end of an earlier part):
    // as many as fit in maxBytes, but at least one however long, and then as
    // many more as fit in maxBytes. A long line is laid out again in full
    // when a piece of it, or text right after it, arrives later.
    std::string_view lines(std::size_t from, std::size_t maxBytes) const;

    // One edit of the box: `text` put in at `at`, or the stretch [from, to)
    // taken out. Positions count characters of display(), as the box does;
    // ones past the end mean the end.
    void inserted(std::size_t at, std::string_view text);
    void erased(std::size_t from, std::size_t to);

    // Text about to be put into the box, as loading would show it: a line of
    // it too long for the box broken as above, each such break ShownOnly.
    // Nothing when it needs no such break, or while the box holds a CR.
    struct ShownText {
        std::string text;
        std::vector<Break> breaks; // one for each LF of text
    };
    std::optional<ShownText> shownForm(std::string_view text) const;
    // One edit of the box: that text put in at `at`.
    void inserted(std::size_t at, const ShownText& shown);

    // The notes to store for the box as the edits left it.
    std::string stored() const;
    // The same, to hand to another thread: unedited notes without a copy
    // (8 MiB of them cost a save on the main thread 19 ms to copy).
    std::shared_ptr<const std::string> storedShared() const;
    // The notes to store if the box held `shown` instead, taken as one edit:
    // its stretch runs from the first to the last place where `shown` and the
    // box's text (every break as LF) differ.
    std::string stored(std::string_view shown) const;

private:
    // A place in display_ at the start of a character, with what lies before it.
    struct Place {
        std::size_t byte = 0;
        std::size_t chars = 0;
        std::size_t lfs = 0;
    };

    Place placeOf(std::size_t chars) const;
    void walkTo(Place& place, std::size_t chars) const;
    void insertedLocally(const Place& at, std::string_view text);
    void erasedLocally(const Place& from, const Place& to);
    void editedAsAWhole(const Place& from, const Place& to, std::string_view text);

    // The file's bytes while nothing is edited: they may hold lone CRs, which
    // an edit anywhere turns into CR LF.
    std::shared_ptr<const std::string> unedited_;
    std::string display_;
    // For each line break of display_, in order, what the file had there. A
    // byte each: an edit moves the later ones along in one memmove.
    std::vector<Break> breaks_;
    std::size_t chars_ = 0;
    std::size_t lfs_ = 0;
    // CRs in display_. Only text put into the box's buffer directly brings
    // them (GTK's paste turns them into LF); while there are any, an edit is
    // taken against the whole text.
    std::size_t crs_ = 0;
    // Where the last edit was: the next one most likely lies near it.
    Place recent_;
};

} // namespace zelvo
