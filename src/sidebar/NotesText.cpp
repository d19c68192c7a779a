#include "sidebar/NotesText.h"

#include "base/Utf8.h"

#include <algorithm>

namespace zelvo {

namespace {

bool continuesCharacter(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

constexpr std::size_t kWalkBlock = 64;

struct BlockCounts {
    std::size_t starts = 0;
    std::size_t lfs = 0;
};

// Character starts and LFs in kWalkBlock bytes, in one loop of fixed length
// that the compiler turns into vector instructions.
BlockCounts countBlock(const char* block)
{
    unsigned starts = 0;
    unsigned lfs = 0;
    for (std::size_t k = 0; k < kWalkBlock; ++k) {
        starts += continuesCharacter(block[k]) ? 0 : 1;
        lfs += block[k] == '\n' ? 1 : 0;
    }
    return {starts, lfs};
}

// Characters of valid UTF-8.
std::size_t charactersIn(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char ch) { return !continuesCharacter(ch); }));
}

// For each line break of the notes as the file holds them (CR LF, lone CR or
// lone LF): whether it is a lone LF. With `display`, also the text with every
// break as LF.
std::vector<char> breaksOf(std::string_view stored, std::string* display)
{
    std::vector<char> loneLf;
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const char ch = stored[k];
        if (ch == '\r' || ch == '\n') {
            const bool crLf = ch == '\r' && k + 1 < stored.size() && stored[k + 1] == '\n';
            loneLf.push_back(ch == '\n' ? 1 : 0);
            if (display)
                *display += '\n';
            k += crLf ? 1 : 0;
        } else if (display) {
            *display += ch;
        }
    }
    return loneLf;
}

// The box's text with every CR LF and lone CR as LF.
std::string withLfBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r') {
            out += '\n';
            k += k + 1 < text.size() && text[k + 1] == '\n' ? 1 : 0;
        } else {
            out += text[k];
        }
    }
    return out;
}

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
void appendKept(std::string& out, std::string_view text, const std::vector<char>& loneLf, std::size_t first)
{
    std::size_t lf = first;
    for (const char ch : text) {
        if (ch == '\n')
            out += lf < loneLf.size() && loneLf[lf++] ? "\n" : "\r\n";
        else
            out += ch;
    }
}

// The notes to store for the box's text `shown` when the notes were `old`
// (every break as LF) with the break forms `loneLf`: one edited stretch
// between the longest unchanged start and end, line breaks outside it keep
// their form.
std::string storedAfterOneEdit(std::string_view old, const std::vector<char>& loneLf, std::string_view shown)
{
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
    appendKept(out, start, loneLf, 0);
    appendEdited(out, edited);
    appendKept(out, end, loneLf, breaksBeforeEnd);
    return out;
}

} // namespace

NotesText::NotesText(std::string stored)
{
    display_.reserve(stored.size());
    loneLf_ = breaksOf(stored, &display_);
    // The box takes UTF-8 only; unedited notes still go back byte for byte.
    if (!utf8::isValid(display_))
        display_ = utf8::sanitize(display_);
    chars_ = charactersIn(display_);
    lfs_ = loneLf_.size();
    unedited_ = std::move(stored);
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

std::string_view NotesText::lines(std::size_t from, std::size_t maxBytes) const
{
    const std::string_view rest = std::string_view(display_).substr(std::min(from, display_.size()));
    if (rest.size() <= maxBytes)
        return rest;
    if (const std::size_t lastBreak = rest.substr(0, maxBytes).rfind('\n'); lastBreak != std::string_view::npos)
        return rest.substr(0, lastBreak + 1);
    const std::size_t lineEnd = rest.find('\n', maxBytes);
    if (lineEnd == std::string_view::npos)
        return rest;
    // Text added right after a line has that line laid out again: the short
    // lines after a long one come with it.
    const std::string_view after = rest.substr(lineEnd + 1);
    const std::size_t following = after.size() <= maxBytes ? after.size() : after.substr(0, maxBytes).rfind('\n') + 1;
    return rest.substr(0, lineEnd + 1 + following);
}

// From whichever known place is nearest: the start, the last edit or the end.
NotesText::Place NotesText::placeOf(std::size_t chars) const
{
    chars = std::min(chars, chars_);
    const auto distance = [chars](const Place& place) {
        return place.chars > chars ? place.chars - chars : chars - place.chars;
    };
    Place place;
    for (const Place& known : {recent_, Place{display_.size(), chars_, lfs_}})
        if (distance(known) < distance(place))
            place = known;
    walkTo(place, chars);
    return place;
}

// Long walks go a block of bytes at a time; the last stretch, a character at a time.
void NotesText::walkTo(Place& place, std::size_t chars) const
{
    const char* text = display_.data();
    while (chars > place.chars && chars - place.chars > kWalkBlock && display_.size() - place.byte >= kWalkBlock) {
        const BlockCounts counts = countBlock(text + place.byte);
        place.byte += kWalkBlock;
        place.chars += counts.starts;
        place.lfs += counts.lfs;
        while (place.byte < display_.size() && continuesCharacter(text[place.byte]))
            ++place.byte; // the rest of a character the block began
    }
    while (place.chars > chars && place.chars - chars > kWalkBlock + 1) {
        const BlockCounts counts = countBlock(text + place.byte - kWalkBlock);
        place.byte -= kWalkBlock;
        place.chars -= counts.starts;
        place.lfs -= counts.lfs;
        if (continuesCharacter(text[place.byte])) {
            while (continuesCharacter(text[place.byte]))
                --place.byte; // to the start of the character the block cut
            --place.chars;
        }
    }
    while (place.chars < chars) {
        place.lfs += text[place.byte] == '\n' ? 1 : 0;
        do
            ++place.byte;
        while (place.byte < display_.size() && continuesCharacter(text[place.byte]));
        ++place.chars;
    }
    while (place.chars > chars) {
        do
            --place.byte;
        while (place.byte > 0 && continuesCharacter(text[place.byte]));
        place.lfs -= text[place.byte] == '\n' ? 1 : 0;
        --place.chars;
    }
}

void NotesText::inserted(std::size_t at, std::string_view text)
{
    if (text.empty())
        return;
    std::string valid;
    if (!utf8::isValid(text)) {
        valid = utf8::sanitize(text);
        text = valid;
    }
    const Place place = placeOf(at);
    if (crs_ == 0 && text.find('\r') == std::string_view::npos)
        insertedLocally(place, text);
    else
        editedAsAWhole(place, place, text);
    unedited_.reset();
    recent_ = place;
}

void NotesText::erased(std::size_t from, std::size_t to)
{
    const Place start = placeOf(std::min(from, to));
    Place end = start;
    walkTo(end, std::min(std::max(from, to), chars_));
    if (end.byte == start.byte)
        return;
    if (crs_ == 0)
        erasedLocally(start, end);
    else
        editedAsAWhole(start, end, {});
    unedited_.reset();
    recent_ = start;
}

// Taken as one edit of the whole text, the longest unchanged start would run
// on through whatever after `at` repeats the typed text, and the new line
// breaks would come after that run: they go there, so the file is the same.
void NotesText::insertedLocally(const Place& at, std::string_view text)
{
    const auto newLfs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (newLfs > 0) {
        std::size_t run = 0;
        std::size_t lfsInRun = 0;
        for (std::size_t k = at.byte; k < display_.size(); ++k, ++run) {
            if (display_[k] != (run < text.size() ? text[run] : display_[k - text.size()]))
                break;
            lfsInRun += display_[k] == '\n' ? 1 : 0;
        }
        const std::size_t first = std::min(at.lfs + lfsInRun, loneLf_.size());
        loneLf_.insert(loneLf_.begin() + static_cast<std::ptrdiff_t>(first), newLfs, 0);
    }
    display_.insert(at.byte, text);
    chars_ += charactersIn(text);
    lfs_ += newLfs;
}

// Likewise the stretch taken out counts as lying after the run that repeats it.
void NotesText::erasedLocally(const Place& from, const Place& to)
{
    const std::size_t goneLfs = to.lfs - from.lfs;
    if (goneLfs > 0) {
        std::size_t lfsInRun = 0;
        for (std::size_t k = from.byte, later = to.byte; later < display_.size(); ++k, ++later) {
            if (display_[k] != display_[later])
                break;
            lfsInRun += display_[k] == '\n' ? 1 : 0;
        }
        const std::size_t first = std::min(from.lfs + lfsInRun, loneLf_.size());
        const std::size_t last = std::min(first + goneLfs, loneLf_.size());
        loneLf_.erase(loneLf_.begin() + static_cast<std::ptrdiff_t>(first),
                      loneLf_.begin() + static_cast<std::ptrdiff_t>(last));
    }
    display_.erase(from.byte, to.byte - from.byte);
    chars_ -= to.chars - from.chars;
    lfs_ -= goneLfs;
}

// A CR in the box differs from the LF the notes hold for it, so the edited
// stretch reaches to every such CR: the edit is taken against the whole text.
void NotesText::editedAsAWhole(const Place& from, const Place& to, std::string_view text)
{
    const std::string before = withLfBreaks(display_);
    display_.replace(from.byte, to.byte - from.byte, text);
    loneLf_ = breaksOf(storedAfterOneEdit(before, loneLf_, display_), nullptr);
    chars_ = chars_ - (to.chars - from.chars) + charactersIn(text);
    lfs_ = static_cast<std::size_t>(std::count(display_.begin(), display_.end(), '\n'));
    crs_ = static_cast<std::size_t>(std::count(display_.begin(), display_.end(), '\r'));
}

std::string NotesText::stored() const
{
    if (unedited_)
        return *unedited_;
    std::string out;
    out.reserve(display_.size() + loneLf_.size());
    std::size_t lf = 0;
    for (std::size_t k = 0; k < display_.size();) {
        const std::size_t found = crs_ == 0 ? display_.find('\n', k) : display_.find_first_of("\r\n", k);
        const std::size_t next = std::min(found, display_.size());
        out.append(display_, k, next - k);
        if (next == display_.size())
            break;
        k = next + (display_.compare(next, 2, "\r\n") == 0 ? 2 : 1);
        out += lf < loneLf_.size() && loneLf_[lf++] ? "\n" : "\r\n";
    }
    return out;
}

std::string NotesText::stored(std::string_view shown) const
{
    if (unedited_ && shown == display_)
        return *unedited_;
    if (crs_ == 0)
        return storedAfterOneEdit(display_, loneLf_, shown);
    return storedAfterOneEdit(withLfBreaks(display_), loneLf_, shown);
}

} // namespace zelvo
