#pragma once

#include <string>

namespace zelvo {

// One story of a news feed as the news area shows it and the news page holds it.
struct FeedItem {
    std::string title;
    std::string link;
    std::string description;
    std::string pubDate;

    bool operator==(const FeedItem&) const = default;
};

} // namespace zelvo
