#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zelvo {

// A news category: the caption shown above the story and the path of its feed
// on the news feed service.
struct FeedCategory {
    std::string_view caption;
    std::string_view path;
};

inline constexpr int kCategoryCount = 12;

// Rows 1..12 (index 0 holds row 1).
const std::array<FeedCategory, kCategoryCount>& NewsCategories();

// The address a row's feed has unless the user chose another: the row's path
// on the configured news service.
std::string DefaultFeedAddress(std::string_view feedBase, int row);

// The user's feed address of each row; an empty one means the default.
using FeedAddresses = std::array<std::string, kCategoryCount>;

} // namespace zelvo
