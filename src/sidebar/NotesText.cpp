#include "sidebar/NotesText.h"

#include "base/ShownLines.h"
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

using Break = NotesText::Break;

// For each line break of the notes as the file holds them (CR LF, lone CR or
// lone LF): its form. With `display`, also the text with every break as LF.
std::vector<Break> breaksOf(std::string_view stored, std::string* display)
{
    std::vector<Break> breaks;
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const char ch = stored[k];
        if (ch == '\r' || ch == '\n') {
            const bool crLf = ch == '\r' && k + 1 < stored.size() && stored[k + 1] == '\n';
            breaks.push_back(ch == '\n' ? Break::LoneLf : Break::CrLf);
            if (display)
                *display += '\n';
            k += crLf ? 1 : 0;
        } else if (display) {
            *display += ch;
        }
    }
    return breaks;
}

// Breaks every line of `display` (valid UTF-8, every break an LF) that is too
// long for the box into several, each new break ShownOnly.
void breakLongLines(std::string& display, std::vector<Break>& breaks)
{
    std::size_t longest = 0;
    for (std::size_t start = 0; start <= display.size();) {
        const std::size_t end = std::min(display.find('\n', start), display.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    if (longest <= kLongestShownWordBytes)
        return;
    ShownLineBreaker breaker;
    std::string shown;
    shown.reserve(display.size() + display.size() / kLongestShownWordBytes + 1);
    std::vector<Break> shownBreaks;
    shownBreaks.reserve(breaks.size() + display.size() / kLongestShownWordBytes + 1);
    std::size_t nextBreak = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(display.find('\n', start), display.size());
        const std::string_view line(display.data() + start, end - start);
        std::size_t from = 0;
        for (const std::size_t at : breaker.breaksIn(line)) {
            shown.append(line.substr(from, at - from));
            shown += '\n';
            shownBreaks.push_back(Break::ShownOnly);
            from = at;
        }
        shown.append(line.substr(from));
        if (end == display.size())
            break;
        shown += '\n';
        shownBreaks.push_back(nextBreak < breaks.size() ? breaks[nextBreak++] : Break::CrLf);
        start = end + 1;
    }
    display = std::move(shown);
    breaks = std::move(shownBreaks);
}

// Calls visit(index, byte) for each line break of the box's text (CR LF, lone
// CR or lone LF), with where it starts.
template <typename Visit>
void forEachBreak(std::string_view text, Visit visit)
{
    std::size_t index = 0;
    for (std::size_t k = text.find_first_of("\r\n"); k != std::string_view::npos;
         k = text.find_first_of("\r\n", k + 1)) {
        visit(index++, k);
        k += text.compare(k, 2, "\r\n") == 0 ? 1 : 0;
    }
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

// What the file holds for a line break of the box.
std::string_view fileForm(const std::vector<Break>& breaks, std::size_t index)
{
    switch (index < breaks.size() ? breaks[index] : Break::CrLf) {
    case Break::LoneLf: return "\n";
    case Break::ShownOnly: return {};
    case Break::CrLf: break;
    }
    return "\r\n";
}

// Writes `text` (a part of the box's text the user did not change), taking
// the form of its line breaks from `breaks`, starting at break `first`.
void appendKept(std::string& out, std::string_view text, const std::vector<Break>& breaks, std::size_t first)
{
    std::size_t lf = first;
    for (const char ch : text) {
        if (ch == '\n')
            out += fileForm(breaks, lf++);
        else
            out += ch;
    }
}

// The box's text `shown` against the notes as they were, `old` (every break
// as LF), taken as one edit: the longest unchanged start and end, and the
// edited stretch between them.
struct OneEdit {
    std::string_view start;
    std::string_view edited;
    std::string_view end;
    std::size_t breaksBeforeEnd = 0; // of `old`
};

OneEdit asOneEdit(std::string_view old, std::string_view shown)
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
    return {shown.substr(0, head), shown.substr(head, shown.size() - head - tail), shown.substr(shown.size() - tail),
            static_cast<std::size_t>(std::count(old.begin(), old.end() - static_cast<std::ptrdiff_t>(tail), '\n'))};
}

// The notes to store for the box's text `shown` when the notes were `old`
// with the break forms `breaks`: line breaks outside the edited stretch keep
// their form.
std::string storedAfterOneEdit(std::string_view old, const std::vector<Break>& breaks, std::string_view shown)
{
    const OneEdit edit = asOneEdit(old, shown);
    std::string out;
    out.reserve(shown.size() + shown.size() / 16);
    appendKept(out, edit.start, breaks, 0);
    appendEdited(out, edit.edited);
    appendKept(out, edit.end, breaks, edit.breaksBeforeEnd);
    return out;
}

// The break forms of `shown` after that one edit: the edited stretch's
// breaks (CR LF, lone CR or LF, each one break) are CR LF.
std::vector<Break> breaksAfterOneEdit(std::string_view old, const std::vector<Break>& breaks, std::string_view shown)
{
    const OneEdit edit = asOneEdit(old, shown);
    const auto keptBefore =
        std::min(static_cast<std::size_t>(std::count(edit.start.begin(), edit.start.end(), '\n')), breaks.size());
    std::vector<Break> after(breaks.begin(), breaks.begin() + static_cast<std::ptrdiff_t>(keptBefore));
    for (std::size_t k = 0; k < edit.edited.size(); ++k) {
        const char ch = edit.edited[k];
        if (ch == '\r' || ch == '\n') {
            after.push_back(Break::CrLf);
            k += ch == '\r' && k + 1 < edit.edited.size() && edit.edited[k + 1] == '\n' ? 1 : 0;
        }
    }
    if (edit.breaksBeforeEnd < breaks.size())
        after.insert(after.end(), breaks.begin() + static_cast<std::ptrdiff_t>(edit.breaksBeforeEnd), breaks.end());
    return after;
}

} // namespace

NotesText::NotesText(std::string stored)
{
    display_.reserve(stored.size());
    breaks_ = breaksOf(stored, &display_);
    // The box takes UTF-8 only; unedited notes still go back byte for byte.
    if (!utf8::isValid(display_))
        display_ = utf8::sanitize(display_);
    breakLongLines(display_, breaks_);
    chars_ = charactersIn(display_);
    lfs_ = breaks_.size();
    unedited_ = std::make_shared<const std::string>(std::move(stored));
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

std::optional<NotesText::ShownText> NotesText::shownForm(std::string_view text) const
{
    if (text.size() <= kLongestShownWordBytes || crs_ > 0 || text.find('\r') != std::string_view::npos
        || !utf8::isValid(text))
        return std::nullopt;
    ShownText shown{
        std::string(text),
        std::vector<Break>(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), Break::CrLf)};
    breakLongLines(shown.text, shown.breaks);
    if (shown.text.size() == text.size())
        return std::nullopt;
    return shown;
}

// The shown text's breaks go in exactly where it does: taken as one edit of
// the whole text, a break shown only could land on a real one the text repeats.
void NotesText::inserted(std::size_t at, const ShownText& shown)
{
    if (crs_ > 0) {
        inserted(at, shown.text);
        return;
    }
    const Place place = placeOf(at);
    const std::size_t first = std::min(place.lfs, breaks_.size());
    breaks_.insert(breaks_.begin() + static_cast<std::ptrdiff_t>(first), shown.breaks.begin(), shown.breaks.end());
    display_.insert(place.byte, shown.text);
    chars_ += charactersIn(shown.text);
    lfs_ += shown.breaks.size();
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
        const std::size_t first = std::min(at.lfs + lfsInRun, breaks_.size());
        breaks_.insert(breaks_.begin() + static_cast<std::ptrdiff_t>(first), newLfs, Break::CrLf);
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
        const std::size_t first = std::min(from.lfs + lfsInRun, breaks_.size());
        const std::size_t last = std::min(first + goneLfs, breaks_.size());
        breaks_.erase(breaks_.begin() + static_cast<std::ptrdiff_t>(first),
                      breaks_.begin() + static_cast<std::ptrdiff_t>(last));
    }
    display_.erase(from.byte, to.byte - from.byte);
    chars_ -= to.chars - from.chars;
    lfs_ -= goneLfs;
}

// A CR in the box differs from the LF the notes hold for it, so the edited
// stretch reaches to every such CR: the edit is taken against the whole text.
// That stretch may hold breaks that are only shown and that this edit did not
// touch; they stay out of the file.
void NotesText::editedAsAWhole(const Place& from, const Place& to, std::string_view text)
{
    const std::string before = withLfBreaks(display_);
    std::vector<std::size_t> shownOnlyAt; // in display_ before the edit, in order
    forEachBreak(display_, [&](std::size_t index, std::size_t at) {
        if (index < breaks_.size() && breaks_[index] == Break::ShownOnly)
            shownOnlyAt.push_back(at);
    });
    display_.replace(from.byte, to.byte - from.byte, text);
    breaks_ = breaksAfterOneEdit(before, breaks_, display_);
    if (!shownOnlyAt.empty()) {
        const std::size_t editEnd = from.byte + text.size();
        forEachBreak(display_, [&](std::size_t index, std::size_t at) {
            if (index >= breaks_.size() || (at >= from.byte && at < editEnd))
                return; // put in by this edit
            const std::size_t wasAt = at < from.byte ? at : at - editEnd + to.byte;
            if (std::binary_search(shownOnlyAt.begin(), shownOnlyAt.end(), wasAt))
                breaks_[index] = Break::ShownOnly;
        });
    }
    chars_ = chars_ - (to.chars - from.chars) + charactersIn(text);
    lfs_ = static_cast<std::size_t>(std::count(display_.begin(), display_.end(), '\n'));
    crs_ = static_cast<std::size_t>(std::count(display_.begin(), display_.end(), '\r'));
}

std::string NotesText::stored() const
{
    if (unedited_)
        return *unedited_;
    std::string out;
    out.reserve(display_.size() + breaks_.size());
    std::size_t lf = 0;
    for (std::size_t k = 0; k < display_.size();) {
        const std::size_t found = crs_ == 0 ? display_.find('\n', k) : display_.find_first_of("\r\n", k);
        const std::size_t next = std::min(found, display_.size());
        out.append(display_, k, next - k);
        if (next == display_.size())
            break;
        k = next + (display_.compare(next, 2, "\r\n") == 0 ? 2 : 1);
        out += fileForm(breaks_, lf++);
    }
    return out;
}

std::shared_ptr<const std::string> NotesText::storedShared() const
{
    if (unedited_)
        return unedited_;
    return std::make_shared<const std::string>(stored());
}

std::string NotesText::stored(std::string_view shown) const
{
    if (unedited_ && shown == display_)
        return *unedited_;
    if (crs_ == 0)
        return storedAfterOneEdit(display_, breaks_, shown);
    return storedAfterOneEdit(withLfBreaks(display_), breaks_, shown);
}

} // namespace zelvo
