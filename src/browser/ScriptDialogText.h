#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo {

// A page's alert, confirm and prompt texts, cut to what the pane's dialog
// strip can show. GTK lays a label out whole, with every line wrapped: a
// 100 KB message held the window for over a second, 2 MB for a minute and a
// half.
inline constexpr std::size_t kLongestDialogMessageChars = 1000;
inline constexpr std::size_t kMostDialogMessageLines = 12;
inline constexpr std::size_t kLongestPromptTextChars = 1000;

// The message, valid UTF-8, at most the longest length and the most lines;
// a cut message ends in "…".
std::string shownDialogMessage(std::string_view message);
// A prompt's starting answer on the one line of its entry.
std::string shownPromptText(std::string_view text);
// "The page at https://a.example says:"; the site is named so that a page
// cannot pass its words off as Zelvo's.
std::string dialogHeading(std::string_view origin);
// The page's question whether the user wants to leave it, which the page
// cannot word itself.
std::string leavePageQuestion(std::string_view origin);

} // namespace zelvo
