/*
 * Finds a picture's format from its leading signature and reads its declared size from fixed
 * offsets, or for JPEG by walking segments. checkPictureHeader drives it: formatOf picks the
 * format, readSize hands the bytes to that format's reader, and the Reading that comes back is
 * turned into a verdict against the limits. Readers check the length before they touch a byte, and
 * a short input asks for more instead of failing. No state is kept, so a caller with more data
 * passes the whole beginning again.
 */
#include "sidebar/PictureHeader.h"

#include <optional>

namespace zelvo {

namespace {

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A format reader's answer: a size, "need more bytes" (nullopt), or refused.
struct Reading {
    bool refused = false;
    std::optional<Size> size;
};

constexpr Reading kNeedMore{};
constexpr Reading kRefused{true, std::nullopt};

Reading sized(std::uint32_t width, std::uint32_t height)
{
    return {false, Size{width, height}};
}

std::uint32_t byteAt(std::string_view b, std::size_t i)
{
    // Plain char may be signed; without the cast 0xff would widen to 0xffffffff and spoil the
    // shifts and comparisons built on this.
    return static_cast<unsigned char>(b[i]);
}

std::uint32_t be16(std::string_view b, std::size_t i)
{
    return byteAt(b, i) << 8 | byteAt(b, i + 1);
}
std::uint32_t le16(std::string_view b, std::size_t i)
{
    return byteAt(b, i + 1) << 8 | byteAt(b, i);
}
std::uint32_t le24(std::string_view b, std::size_t i)
{
    return le16(b, i) | byteAt(b, i + 2) << 16;
}
std::uint32_t be32(std::string_view b, std::size_t i)
{
    return be16(b, i) << 16 | be16(b, i + 2);
}
std::uint32_t le32(std::string_view b, std::size_t i)
{
    return le16(b, i + 2) << 16 | le16(b, i);
}

Reading readPng(std::string_view b)
{
    // Signature (8), chunk length (4), chunk type (4) and two 4-byte sides end at byte 24.
    if (b.size() < 24)
        return kNeedMore;
    if (b.substr(12, 4) != "IHDR")
        return kRefused;
    return sized(be32(b, 16), be32(b, 20));
}

Reading readGif(std::string_view b)
{
    if (b.size() < 10)
        return kNeedMore;
    return sized(le16(b, 6), le16(b, 8));
}

Reading readBmp(std::string_view b)
{
    if (b.size() < 26)
        return kNeedMore;
    if (le32(b, 14) == 12) // the old OS/2 header has 16-bit sides
        return sized(le16(b, 18), le16(b, 20));
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    const auto height = static_cast<std::int32_t>(le32(b, 22));
    // INT32_MIN is refused because negating it below would overflow.
    if (width <= 0 || height == INT32_MIN)
        return kRefused;
    // A negative height means the rows are stored top-down.
    return sized(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height < 0 ? -height : height));
}

Reading readWebP(std::string_view b)
{
    if (b.size() < 16)
        return kNeedMore;
    const std::string_view chunk = b.substr(12, 4);
    // The VP8L size ends at byte 24 and the other two kinds at byte 29, so an unknown chunk also
    // waits for 30 bytes before it is refused.
    if (b.size() < (chunk == "VP8L" ? 25u : 30u))
        return kNeedMore;
    // Sides are stored less one in 24 bits: a stored 639 means 640.
    if (chunk == "VP8X")
        return sized(le24(b, 24) + 1, le24(b, 27) + 1);
    if (chunk == "VP8L") {
        if (byteAt(b, 20) != 0x2f)
            return kRefused;
        // Two 14-bit fields packed from the lowest bit, width first, each less one.
        const std::uint32_t bits = le32(b, 21);
        return sized((bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1);
    }
    if (chunk == "VP8 ") {
        if (byteAt(b, 23) != 0x9d || byteAt(b, 24) != 0x01 || byteAt(b, 25) != 0x2a)
            return kRefused;
        // Only the low 14 bits are the side; the top two hold a scaling hint.
        return sized(le16(b, 26) & 0x3fff, le16(b, 28) & 0x3fff);
    }
    return kRefused;
}

bool isStartOfFrame(std::uint32_t marker)
{
    // The three exceptions lie inside the range but mark Huffman tables, a reserved code and
    // arithmetic coding settings, so they carry no size.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool hasNoLength(std::uint32_t marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
Reading readJpeg(std::string_view b)
{
    // Starts behind the two signature bytes that formatOf has matched.
    std::size_t pos = 2;
    for (;;) {
        if (pos >= b.size())
            return kNeedMore;
        if (byteAt(b, pos) != 0xff)
            return kRefused;
        while (pos < b.size() && byteAt(b, pos) == 0xff) // fill bytes
            ++pos;
        if (pos >= b.size())
            return kNeedMore;
        const std::uint32_t marker = byteAt(b, pos++);
        if (marker == 0xd9 || marker == 0xda || marker == 0x00)
            return kRefused; // image data or end before any frame header
        if (hasNoLength(marker))
            continue;
        if (pos + 2 > b.size())
            return kNeedMore;
        const std::uint32_t length = be16(b, pos);
        if (length < 2)
            return kRefused;
        if (isStartOfFrame(marker)) {
            // Seven bytes cover the length (2), precision (1), height (2) and width (2); height
            // comes first, hence the swapped offsets below.
            if (length < 7)
                return kRefused;
            if (pos + 7 > b.size())
                return kNeedMore;
            return sized(be16(b, pos + 5), be16(b, pos + 3));
        }
        // The length counts its own two bytes, so this lands on the next marker. It may pass the
        // end of the data, which the check at the top of the loop answers with kNeedMore.
        pos += length;
    }
}

PictureFormat formatOf(std::string_view b)
{
    if (b.starts_with("\x89PNG\r\n\x1a\n"))
        return PictureFormat::Png;
    if (b.starts_with("\xff\xd8"))
        return PictureFormat::Jpeg;
    if (b.starts_with("GIF87a") || b.starts_with("GIF89a"))
        return PictureFormat::Gif;
    // RIFF holds other kinds of content too, so bytes 8 to 11 decide. Until they arrive the format
    // stays Unknown and couldBeSignature keeps the answer at "need more".
    if (b.size() >= 12 && b.starts_with("RIFF") && b.substr(8, 4) == "WEBP")
        return PictureFormat::WebP;
    if (b.starts_with("BM"))
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

Reading readSize(PictureFormat format, std::string_view b)
{
    switch (format) {
    case PictureFormat::Png: return readPng(b);
    case PictureFormat::Jpeg: return readJpeg(b);
    case PictureFormat::Gif: return readGif(b);
    case PictureFormat::WebP: return readWebP(b);
    case PictureFormat::Bmp: return readBmp(b);
    case PictureFormat::Unknown: break;
    }
    return kRefused;
}

// True while the bytes so far could still be the start of a known signature.
bool couldBeSignature(std::string_view b)
{
    for (std::string_view sig :
         {std::string_view("\x89PNG\r\n\x1a\n"), std::string_view("GIF87a"), std::string_view("GIF89a"),
          std::string_view("RIFF"), std::string_view("\xff\xd8"), std::string_view("BM")}) {
        // Empty input is a prefix of every signature, so it asks for more bytes.
        if (b.size() < sig.size() && sig.starts_with(b))
            return true;
    }
    return b.size() < 12 && b.starts_with("RIFF");
}

} // namespace

PictureHeaderCheck checkPictureHeader(std::string_view firstBytes, const PictureLimits& limits)
{
    PictureHeaderCheck check;
    check.format = formatOf(firstBytes);
    if (check.format == PictureFormat::Unknown) {
        check.verdict = couldBeSignature(firstBytes) ? PictureVerdict::NeedMoreBytes : PictureVerdict::Refused;
        return check;
    }
    const Reading reading = readSize(check.format, firstBytes);
    if (reading.refused || !reading.size) {
        check.verdict = reading.refused ? PictureVerdict::Refused : PictureVerdict::NeedMoreBytes;
        return check;
    }
    check.width = reading.size->width;
    check.height = reading.size->height;
    // The pixel count is multiplied in 64 bits so it cannot wrap. With the default limits, 10000 x
    // 10000 passes the side test but is too large at 100,000,000 pixels.
    if (check.width == 0 || check.height == 0)
        check.verdict = PictureVerdict::Refused;
    else if (check.width > limits.maxSide || check.height > limits.maxSide
             || std::uint64_t{check.width} * check.height > limits.maxPixels)
        check.verdict = PictureVerdict::TooLarge;
    else
        check.verdict = PictureVerdict::Acceptable;
    return check;
}

} // namespace zelvo
