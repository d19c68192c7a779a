#pragma once

#include "base/Result.h"
#include "sidebar/FeedItem.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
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

// Writes the news page off the main thread. Steps can overlap (a click while
// the page is being written); whichever write runs last writes the newest
// story asked for, so the page never goes back to an older one.
class NewsPageWriter {
public:
    explicit NewsPageWriter(std::filesystem::path page) : page_(std::move(page)) {}

    // On the main thread: the story the page is to show.
    void ask(FeedItem story);
    // On any thread: writes the newest story unless it is written already.
    // A failed write keeps the old page; nothing is reported.
    void write();

private:
    const std::filesystem::path page_;
    std::mutex writing_;
    std::mutex state_;
    FeedItem story_;
    std::uint64_t asked_ = 0;
    std::uint64_t written_ = 0;
};

} // namespace zelvo
