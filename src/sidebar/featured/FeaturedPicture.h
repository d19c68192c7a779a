#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// Answers larger than this are refused before parsing; a day's featured
// content is a few hundred kilobytes.
inline constexpr std::size_t kMaxFeaturedFeedBytes = 4u << 20;
// Descriptions and artists longer than this (in characters) are cut.
inline constexpr std::size_t kMaxFeaturedTextLength = 300;

// The picture of the day as a featured-content feed names it. Addresses are
// http or https; a size is 0 when it is missing or not a whole number from 1
// to 100000; texts are one line of valid UTF-8.
struct FeaturedPicture {
    std::string thumbnail; // image.thumbnail.source, or image.image.source without a thumbnail
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
    std::string original; // image.image.source
    std::string filePage; // image.file_page: the picture's page, with author and licence
    std::string description; // image.description.text
    std::string artist; // image.artist.text

    bool operator==(const FeaturedPicture&) const = default;
};

// Reads the "image" member of a featured-content feed (JSON). No picture
// (nothing when the answer is not JSON, is over kMaxFeaturedFeedBytes, nests
// deeper than a feed does, has no "image" object, or names no picture
// address); members of the wrong type count as missing.
std::optional<FeaturedPicture> ReadFeaturedPicture(std::string_view json);

} // namespace zelvo
