#include "sidebar/NotesText.h"

#include "base/Utf8.h"

#include <algorithm>

namespace zelvo {

namespace {

// Writes the line breaks of `text` (the part of the box's text an edit
// changed) in the file's form: CR LF, whether they came as LF, CR or CR LF.
void appendEdited(std::string& out, std::string_view text)
{
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
            ++k;
        if (text[k] == '\r' || text[k] == '\n')
            out += "\r\n";
        else
            out += text[k];
    }
}

// Writes `text` (a part of the box's text the user did not change), taking
// the form of its line breaks from `loneLf`, starting at break `first`.
void appendKept(std::string& out, std::string_view text, const std::vector<bool>& loneLf, std::size_t first)
{
    std::size_t lf = first;
    for (const char ch : text) {
        if (ch == '\n')
            out += loneLf[lf++] ? "\n" : "\r\n";
        else
            out += ch;
    }
}

} // namespace

NotesText::NotesText(std::string stored) : stored_(std::move(stored))
{
    display_.reserve(stored_.size());
    for (std::size_t k = 0; k < stored_.size(); ++k) {
        const char ch = stored_[k];
        if (ch == '\r' || ch == '\n') {
            const bool crLf = ch == '\r' && k + 1 < stored_.size() && stored_[k + 1] == '\n';
            loneLf_.push_back(ch == '\n');
            display_ += '\n';
            k += crLf ? 1 : 0;
        } else {
            display_ += ch;
        }
    }
}

std::string_view NotesText::opening(std::size_t maxBytes) const
{
    const std::string_view all = display_;
    if (all.size() <= maxBytes)
        return all;
    const std::size_t lastBreak = all.substr(0, maxBytes).rfind('\n');
    if (lastBreak != std::string_view::npos)
        return all.substr(0, lastBreak + 1);
    std::size_t end = 0;
    while (end < all.size()) {
        const std::size_t next = end + std::max<std::size_t>(1, utf8::sequenceLength(all, end));
        if (next > maxBytes)
            break;
        end = next;
    }
    return all.substr(0, end);
}

std::string NotesText::stored(std::string_view shown) const
{
    if (shown == display_)
        return stored_;
    // One edited stretch between the longest unchanged start and end; line
    // breaks outside it keep their form.
    const std::string_view old = display_;
    const std::size_t shorter = std::min(old.size(), shown.size());
    std::size_t head = 0;
    while (head < shorter && old[head] == shown[head])
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == shown[shown.size() - 1 - tail])
        ++tail;
    // A CR typed just before a kept line break makes one break with it.
    if (tail > 0 && shown.size() > tail && shown[shown.size() - tail - 1] == '\r' && shown[shown.size() - tail] == '\n')
        --tail;

    const std::string_view start = shown.substr(0, head);
    const std::string_view edited = shown.substr(head, shown.size() - head - tail);
    const std::string_view end = shown.substr(shown.size() - tail);
    const std::size_t breaksBeforeEnd = static_cast<std::size_t>(std::count(old.begin(), old.end() - tail, '\n'));

    std::string out;
    out.reserve(shown.size() + shown.size() / 16);
    appendKept(out, start, loneLf_, 0);
    appendEdited(out, edited);
    appendKept(out, end, loneLf_, breaksBeforeEnd);
    return out;
}

} // namespace zelvo
