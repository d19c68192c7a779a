/*
 * Holds the fixed table of news categories and joins a row's path to a configured base to form its
 * default feed address.
 */
#include "browser/NewsFeeds.h"

namespace zelvo {

const std::array<FeedCategory, kCategoryCount>& NewsCategories()
{
    static constexpr std::array<FeedCategory, kCategoryCount> kCategories = {{
        {"Top Stories", "/rss/topstories"},
        {"World News", "/rss/world"},
        {"U.S. News", "/rss/us"},
        {"Technology", "/rss/tech"},
        {"Business News", "/rss/business"},
        {"Political News", "/rss/politics"},
        {"Sports", "/rss/sports"},
        {"Entertainmant", "/rss/entertainment"},
        {"Health", "/rss/health"},
        {"Strange News", "/rss/oddlyenough"},
        {"Science News", "/rss/science"},
        {"Op/Ed Pieces", "/rss/oped"},
    }};
    return kCategories;
}

// Trailing slashes are dropped because each path starts with one: "base//" and row 4 give
// "base/rss/tech". Row 0 wraps to a huge index, so at() throws std::out_of_range for it, as for
// row 13.
std::string DefaultFeedAddress(std::string_view feedBase, int row)
{
    while (!feedBase.empty() && feedBase.back() == '/')
        feedBase.remove_suffix(1);
    return std::string(feedBase) + std::string(NewsCategories().at(static_cast<std::size_t>(row - 1)).path);
}

} // namespace zelvo
