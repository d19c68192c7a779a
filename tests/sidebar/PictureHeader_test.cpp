/*
 * Builds small picture headers byte by byte and hands them to the header check, which has to name
 * the format and size or say why it cannot. The byte helpers at the top feed one builder per
 * format, and the builders feed the tests. No sample holds pixel data, so a verdict can come from
 * the header bytes alone. The tests cover the four verdicts: acceptable, too large, more bytes
 * needed and refused.
 */
#include "sidebar/PictureHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

std::string be16(unsigned v)
{
    return {char(v >> 8), char(v & 0xff)};
}
std::string le16(unsigned v)
{
    return {char(v & 0xff), char(v >> 8)};
}
std::string be32(unsigned v)
{
    return be16(v >> 16) + be16(v & 0xffff);
}
std::string le32(unsigned v)
{
    return le16(v & 0xffff) + le16(v >> 16);
}
std::string le24(unsigned v)
{
    return le16(v & 0xffff) + char(v >> 16);
}

std::string png(unsigned w, unsigned h)
{
    // Width starts at byte 16 and height at byte 20. The chunk announces 13 bytes but stops after
    // bit depth and colour type, as the size is complete by then.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + "\x08\x06";
}

std::string gif(unsigned w, unsigned h)
{
    return "GIF89a" + le16(w) + le16(h) + "\xf7";
}

std::string bmp(int w, int h)
{
    // A negative height means that the rows run from top to bottom. The cast keeps its bit
    // pattern, so -10 is written as 0xFFFFFFF6 and must be read back as 10.
    return "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(unsigned(w)) + le32(unsigned(h)) + le16(1);
}

std::string webp(const std::string& chunk, const std::string& data)
{
    // The RIFF size is 100 whatever data follows; only the inner chunk states its true length.
    return "RIFF" + le32(100) + "WEBP" + chunk + le32(unsigned(data.size())) + data;
}

std::string jpeg(unsigned w, unsigned h, std::size_t exifBytes = 0)
{
    std::string out("\xff\xd8", 2);
    // The explicit lengths matter here, because the JFIF text holds zero bytes that would
    // otherwise end it early.
    out += std::string("\xff\xe0", 2) + be16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
    // The segment length counts its own two bytes, so exifBytes may be at most 65533.
    if (exifBytes > 0)
        out += std::string("\xff\xe1", 2) + be16(unsigned(exifBytes + 2)) + std::string(exifBytes, 'x');
    // The doubled 0xff is a fill byte, which may stand before a marker. Height comes before width
    // in this segment.
    out += std::string("\xff\xff\xc2", 3) + be16(17) + "\x08" + be16(h) + be16(w) + "\x03";
    return out;
}

TEST(PictureHeader, ReadsTheDeclaredSizeOfEachFormat)
{
    struct Case {
        std::string bytes;
        PictureFormat format;
        unsigned w, h;
    };
    const Case cases[] = {
        {png(640, 480), PictureFormat::Png, 640, 480},
        {jpeg(1024, 768), PictureFormat::Jpeg, 1024, 768},
        {jpeg(800, 600, 60000), PictureFormat::Jpeg, 800, 600},
        {gif(31, 17), PictureFormat::Gif, 31, 17},
        {bmp(155, 10), PictureFormat::Bmp, 155, 10},
        {bmp(155, -10), PictureFormat::Bmp, 155, 10},
        {webp("VP8X", le32(0) + le24(1999) + le24(999)), PictureFormat::WebP, 2000, 1000},
        {webp("VP8 ", std::string("\0\0\0\x9d\x01\x2a", 6) + le16(320) + le16(240)), PictureFormat::WebP, 320, 240},
        {webp("VP8L", "\x2f" + le32((99u << 14) | 199u)), PictureFormat::WebP, 200, 100},
    };
    for (const Case& c : cases) {
        const PictureHeaderCheck check = checkPictureHeader(c.bytes);
        EXPECT_EQ(check.verdict, PictureVerdict::Acceptable) << c.w << "x" << c.h;
        EXPECT_EQ(check.format, c.format);
        EXPECT_EQ(check.width, c.w);
        EXPECT_EQ(check.height, c.h);
    }
}

TEST(PictureHeader, RefusesDecompressionBombs)
{
    // Some break the side limit, others only the area limit: 16384 x 16384 has allowed sides but
    // too many pixels. The product of two 0xffffffff sides would wrap to 1 in 32 bits.
    const std::string bombs[] = {
        png(16385, 10),     png(10, 16385),   png(8000, 8000),   png(0xffffffff, 0xffffffff),
        jpeg(65535, 65535), gif(65535, 1000), bmp(20000, 20000), webp("VP8X", le32(0) + le24(16383) + le24(16383)),
    };
    for (const std::string& bytes : bombs)
        EXPECT_EQ(checkPictureHeader(bytes).verdict, PictureVerdict::TooLarge);
    EXPECT_EQ(checkPictureHeader(png(7071, 7071)).verdict, PictureVerdict::Acceptable); // just under 50 MP
    EXPECT_EQ(checkPictureHeader(png(7072, 7072)).verdict, PictureVerdict::TooLarge);
    EXPECT_EQ(checkPictureHeader(png(16384, 1)).verdict, PictureVerdict::Acceptable);
}

TEST(PictureHeader, AsksForMoreBytesUntilTheSizeIsKnown)
{
    const std::string whole = jpeg(800, 600, 60000);
    // The filler segment runs from byte 20 to byte 60024, so a cut at 60020 still falls before the
    // frame header.
    for (std::size_t n : {0, 1, 2, 10, 30000, 60020})
        EXPECT_EQ(checkPictureHeader(whole.substr(0, n)).verdict, PictureVerdict::NeedMoreBytes) << n;
    // At 20 bytes the width is complete and the height is still missing.
    for (std::size_t n : {0, 3, 7, 20})
        EXPECT_EQ(checkPictureHeader(png(1, 1).substr(0, n)).verdict, PictureVerdict::NeedMoreBytes) << n;
    EXPECT_EQ(checkPictureHeader(std::string("RIFF\0\0\0\0WE", 10)).verdict, PictureVerdict::NeedMoreBytes);
}

TEST(PictureHeader, RefusesUnknownAndDamagedHeaders)
{
    const std::string damaged[] = {
        "<html>not a picture</html>",
        "GIF90a..........",
        png(0, 10),
        gif(10, 0),
        bmp(-5, 10),
        std::string("\xff\xd8\xff\xda", 4) + be16(8), // image data before a frame header
        std::string("\xff\xd8\xff\xe0", 4) + be16(1), // segment length below 2
        std::string("\xff\xd8\x00\x00", 4), // no marker where one must be
        webp("VP8 ", std::string(10, '\0')), // lossy frame without start code
        webp("ABCD", std::string(10, '\0')),
    };
    for (const std::string& bytes : damaged)
        EXPECT_EQ(checkPictureHeader(bytes).verdict, PictureVerdict::Refused) << bytes;
}

} // namespace
} // namespace zelvo
