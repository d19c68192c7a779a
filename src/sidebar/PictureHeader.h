#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelvo {

// Size checks on a picture's header before it is decoded, so that a small
// download cannot unpack into gigabytes of pixels.
enum class PictureFormat { Unknown, Png, Jpeg, Gif, WebP, Bmp };

enum class PictureVerdict {
    Acceptable, // declared size within the limits
    TooLarge, // a side or the pixel count is over the limit
    NeedMoreBytes, // the header goes on past the bytes given
    Refused, // not a format we know, or a damaged/zero size
};

struct PictureLimits {
    std::uint32_t maxSide = 16384;
    std::uint64_t maxPixels = 50'000'000;
};

// A loader that still hears NeedMoreBytes after this many bytes refuses the
// picture (a JPEG's size may follow long metadata segments).
inline constexpr std::size_t kMaxPictureHeaderBytes = 1 << 20;

struct PictureHeaderCheck {
    PictureVerdict verdict = PictureVerdict::Refused;
    PictureFormat format = PictureFormat::Unknown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads the declared width and height from the first bytes of a PNG, JPEG,
// GIF, WebP or BMP file without decoding it.
PictureHeaderCheck checkPictureHeader(std::string_view firstBytes, const PictureLimits& limits = {});

} // namespace zelvo
