#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// The line breaks of the notes between the notes file and the notes box. The
// file separates lines with CR LF and may hold a lone LF inside a line; the box
// shows both as one line break, LF. Text the user did not edit goes back to the
// file exactly as it came; after an edit, every line break outside the edited
// stretch keeps its old form, and the breaks inside it are CR LF.
class NotesText {
public:
    NotesText() = default;
    // The notes as the notes file holds them.
    explicit NotesText(std::string stored);

    // The text for the box: every CR LF, lone CR and lone LF becomes LF.
    const std::string& display() const { return display_; }
    // The start of display(): at most maxBytes, ending after a line break
    // where there is one in that stretch, and never inside a character.
    std::string_view opening(std::size_t maxBytes) const;
    // The notes to store for the box's text `shown`.
    std::string stored(std::string_view shown) const;
    // Takes one edit of the box's text, so that each edit touches only its
    // own line breaks however many follow.
    void edited(std::string_view shown) { *this = NotesText(stored(shown)); }

private:
    std::string stored_;
    std::string display_;
    // For each LF of display_, in order: whether the file had a lone LF there.
    std::vector<bool> loneLf_;
};

} // namespace zelvo
