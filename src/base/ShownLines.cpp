#include "base/ShownLines.h"

#include "base/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace zelvo {

namespace {

bool continuesCharacter(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

} // namespace

// Keeps ICU's headers out of the class's own header. The destructor is defined below this struct
// because unique_ptr can delete only a complete type.
struct ShownLineBreaker::Rules {
    std::unique_ptr<icu::BreakIterator> wraps;
};

ShownLineBreaker::ShownLineBreaker() : rules_(std::make_unique<Rules>()) {}

ShownLineBreaker::~ShownLineBreaker() = default;

// Calls `take` with each place where `line` may wrap, in order, its end last.
// After a space it always may; only stretches too long without one need the
// full rules. The places are not kept: a MB of words has some 200,000.
template <typename Take>
void ShownLineBreaker::forEachWrapPlace(std::string_view line, Take&& take)
{
    std::size_t last = 0;
    const auto add = [&](std::size_t place) {
        if (place - last > kLongestShownWordBytes) {
            between_.clear();
            addPlacesBetween(line, last, place, between_);
            for (const std::size_t inside : between_)
                take(inside);
        }
        take(place);
        last = place;
    };
    // A space that ends the line is passed over here, or the line's end would be handed on twice.
    for (std::size_t space = line.find(' '); space != std::string_view::npos; space = line.find(' ', space + 1))
        if (space + 1 < line.size())
            add(space + 1);
    add(line.size());
}

void ShownLineBreaker::addPlacesBetween(std::string_view line, std::size_t from, std::size_t to,
                                        std::vector<std::size_t>& places)
{
    UErrorCode status = U_ZERO_ERROR;
    // Made at the first stretch that needs them: loading the rules takes a while.
    if (!rules_->wraps)
        rules_->wraps.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !rules_->wraps)
        return;
    // ICU reports native indexes of this UTF-8 text, which are bytes counted from `from`; hence
    // the addition below. On a failure no places are added, and breaksIn cuts the stretch by
    // length alone.
    UText* text = utext_openUTF8(nullptr, line.data() + from, static_cast<int64_t>(to - from), &status);
    if (U_FAILURE(status))
        return;
    icu::BreakIterator& wraps = *rules_->wraps;
    wraps.setText(text, status);
    if (U_SUCCESS(status))
        for (int32_t next = wraps.next(); next != icu::BreakIterator::DONE && from + next < to; next = wraps.next())
            places.push_back(from + static_cast<std::size_t>(next));
    utext_close(text);
}

std::vector<std::size_t> ShownLineBreaker::breaksIn(std::string_view line)
{
    std::vector<std::size_t> breaks;
    if (line.size() <= kLongestShownWordBytes)
        return breaks;
    std::size_t lineStart = 0;
    std::size_t lastWrap = 0; // the last place the shown line may be broken
    const auto breakAt = [&](std::size_t at) {
        breaks.push_back(at);
        lineStart = at;
    };
    // Words of five letters and a space give places 6, 12 and so on. At 8196 the line would pass
    // 8192 bytes, so it breaks at 8190. A stretch of 3000 bytes with no place is cut at 1024 and
    // 2048.
    forEachWrapPlace(line, [&](std::size_t wrap) {
        while (wrap - lastWrap > kLongestShownWordBytes) {
            std::size_t cut = lastWrap + kLongestShownWordBytes;
            // Steps back over continuation bytes to the start of a character, at most three in
            // valid UTF-8. The index stays inside the line because cut is below wrap.
            while (continuesCharacter(line[cut]))
                --cut;
            // The piece up to the cut may itself be too long for the current line; then the line
            // ends at the last place first, which keeps the offsets in order.
            if (cut - lineStart > kLongestShownLineBytes)
                breakAt(lastWrap);
            breakAt(cut);
            lastWrap = cut;
        }
        if (wrap - lineStart > kLongestShownLineBytes)
            breakAt(lastWrap);
        lastWrap = wrap;
    });
    return breaks;
}

std::string withShownBreaks(std::string_view text)
{
    ShownLineBreaker breaker;
    std::string shown;
    shown.reserve(text.size() + text.size() / kLongestShownWordBytes);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        std::size_t from = 0;
        for (const std::size_t at : breaker.breaksIn(line)) {
            shown.append(line.substr(from, at - from));
            shown += '\n';
            from = at;
        }
        shown.append(line.substr(from));
        // At the end of the text compare sees an empty rest and next lands one past the end; the
        // min below then appends nothing and the loop stops.
        const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        shown.append(text.substr(end, std::min(next, text.size()) - end));
        start = next;
    }
    return shown;
}

std::string_view wholeLinesWithin(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = text.substr(0, maxBytes).find_last_of("\r\n");
    if (end == std::string_view::npos)
        end = text.find_first_of("\r\n", maxBytes);
    if (end == std::string_view::npos)
        return text;
    // With "ab\r\ncd" and maxBytes 3 the CR is found at 2, and the result is the four bytes
    // "ab\r\n".
    if (text.compare(end, 2, "\r\n") == 0)
        ++end; // a CR LF stays whole
    return text.substr(0, end + 1);
}

std::string startWithin(std::string_view text, std::size_t maxChars, std::size_t maxLines)
{
    const std::string clean = utf8::sanitize(text);
    std::string_view shown = utf8::left(clean, maxChars);
    // The line break that would start one line too many ends the text.
    std::size_t at = 0;
    for (std::size_t lines = 1; (at = shown.find('\n', at)) != std::string_view::npos; ++lines, ++at)
        if (lines == maxLines) {
            shown = shown.substr(0, at);
            break;
        }
    if (shown.size() == clean.size())
        return clean;
    return std::string(shown) + "\u2026";
}

std::string withoutItsMiddle(std::string_view text, std::size_t maxChars)
{
    const std::size_t length = utf8::length(text);
    if (length <= maxChars)
        return std::string(text);
    // Counted in characters: "abcdefgh" with maxChars 5 keeps 2 on either side, "ab…gh".
    const std::size_t kept = maxChars / 2;
    return std::string(utf8::left(text, kept)) + "\u2026" + std::string(utf8::mid(text, length - kept));
}

} // namespace zelvo
