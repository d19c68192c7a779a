#pragma once

#include "base/Result.h"
#include "sidebar/FeedItem.h"

#include <filesystem>
#include <string>

namespace zelvo {

// The news page file, next to the user data files.
inline constexpr const char* kNewsPageFileName = "VelmarchFeeds.html";

// The 30 lines of the news page for a story, each ending in CR LF. The values
// go in exactly as they are, without escaping: markup in a description stays
// markup. The text is UTF-8.
std::string NewsPageText(const FeedItem& story);

// Replaces the news page file with the page for the story, whole or not at
// all; on failure the old file stays.
Result<> WriteNewsPage(const std::filesystem::path& file, const FeedItem& story);

// The page file as it stands before any story is shown: the one line "B".
Result<> ResetNewsPage(const std::filesystem::path& file);

} // namespace zelvo
