#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// GTK's text view lays out a paragraph in time that grows faster than its
// length: a 1 MiB line of words froze the window for 3.7 s when it arrived
// and as long again each time it was drawn. Much faster where the text has no
// place to wrap (a pasted key, an address with data in it): 8 KB of it cost
// 200 ms a frame, 64 KB 10 s. Text a view shows is broken into lines it can
// lay out quickly.
namespace zelvo {

// No line shown is longer than this...
inline constexpr std::size_t kLongestShownLineBytes = 8 * 1024;
// ...nor has a stretch longer than this without a place where it may wrap.
inline constexpr std::size_t kLongestShownWordBytes = 1024;

// A label of a line or two never shows more characters than this; GTK lays
// out all it is given before it ellipsizes (64 KB of title: 190-320 ms).
inline constexpr std::size_t kLongestShownCaptionChars = 1024;

// Nor does a tooltip, which wraps what it is given into a window that may
// grow taller than the screen (20 KB of address: 210 ms and 290 lines).
inline constexpr std::size_t kLongestShownTooltipChars = 512;
inline constexpr std::size_t kMostShownTooltipLines = 12;

// Nor any label, whoever wrote its text.
inline constexpr std::size_t kLongestShownLabelChars = 4096;
inline constexpr std::size_t kMostShownLabelLines = 100;

// Where a line is best shown broken: at the last place a line may wrap that
// keeps it within kLongestShownLineBytes, and inside every stretch longer
// than kLongestShownWordBytes with no such place, between two characters. A
// line may wrap after a space, and where spaces are far apart, wherever
// Unicode's line breaking rules (which Pango follows too) allow.
class ShownLineBreaker {
public:
    ShownLineBreaker();
    ~ShownLineBreaker();
    ShownLineBreaker(const ShownLineBreaker&) = delete;
    ShownLineBreaker& operator=(const ShownLineBreaker&) = delete;

    // Byte offsets into `line` (valid UTF-8 holding no line break), each
    // inside it, in order; none for a line short enough.
    std::vector<std::size_t> breaksIn(std::string_view line);

private:
    template <typename Take>
    void forEachWrapPlace(std::string_view line, Take&& take);
    void addPlacesBetween(std::string_view line, std::size_t from, std::size_t to, std::vector<std::size_t>& places);

    struct Rules;
    std::unique_ptr<Rules> rules_;
    std::vector<std::size_t> between_; // the places in one long stretch without a space
};

// `text` (valid UTF-8; CR, LF and CR LF end its lines) with an LF put in
// wherever ShownLineBreaker breaks a line of it.
std::string withShownBreaks(std::string_view text);

// The start of `text` a box takes in one piece: its whole lines that fit in
// maxBytes, or its first line where that alone is longer. A line a box gets
// in two pieces is laid out twice.
std::string_view wholeLinesWithin(std::string_view text, std::size_t maxBytes);

// `text` with its middle left out where it has more than maxChars
// characters: its first and last maxChars / 2, joined by an ellipsis. For a
// label that ellipsizes in the middle (an address, a file name), which lays
// out all it is given first: a 1 MB address cost 1.8 s.
std::string withoutItsMiddle(std::string_view text, std::size_t maxChars);

// The start of `text`, valid UTF-8, within maxChars characters and maxLines
// lines (LF ends a line); a cut text ends in an ellipsis. For a label that
// wraps what it is given (a tooltip, a page's message).
std::string startWithin(std::string_view text, std::size_t maxChars, std::size_t maxLines);

} // namespace zelvo
