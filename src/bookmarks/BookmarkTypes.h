#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

struct BookmarkSlot {
    std::string caption;
    std::string address;
    bool operator==(const BookmarkSlot&) const = default;
};

constexpr int kBookmarkSlots = 26;
using BookmarkBar = std::array<BookmarkSlot, kBookmarkSlots>;

struct MagicBookmark {
    std::string caption;
    std::string address;
    bool operator==(const MagicBookmark&) const = default;
};

constexpr int kMagicBookmarkCapacity = 10000;

// Entries in list order; the list box `MBlist` shows their captions in the same order.
using MagicBookmarkTable = std::vector<MagicBookmark>;

// `LastMagicBookmarkIndex`: number of entries minus one, -1 for none, or unset
// (std::nullopt) after a first start or a blank counter file.
using MagicBookmarkIndex = std::optional<int>;

} // namespace zelvo
