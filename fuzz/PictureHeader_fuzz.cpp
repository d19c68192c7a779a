// The picture header check reads only the bytes it is given (each prefix is
// copied to a block of exactly its size, so the address checker sees any read
// past it), and its verdict does not change once it has one.
#include "FuzzSupport.h"

#include "sidebar/PictureHeader.h"

#include <memory>

using namespace zelvo;

namespace {

PictureHeaderCheck checkExactly(std::string_view bytes, const PictureLimits& limits)
{
    const auto copy = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return checkPictureHeader(std::string_view(copy.get(), bytes.size()), limits);
}

void checkVerdict(const PictureHeaderCheck& c, const PictureLimits& limits)
{
    const std::uint64_t pixels = std::uint64_t{c.width} * c.height;
    const bool within = c.width <= limits.maxSide && c.height <= limits.maxSide && pixels <= limits.maxPixels;
    switch (c.verdict) {
    case PictureVerdict::Acceptable:
        fuzz::check(c.width > 0 && c.height > 0 && within, "an acceptable picture is within the limits");
        break;
    case PictureVerdict::TooLarge:
        fuzz::check(c.width > 0 && c.height > 0 && !within, "a picture too large is over a limit");
        break;
    case PictureVerdict::NeedMoreBytes:
    case PictureVerdict::Refused: break;
    }
    if (c.format == PictureFormat::Unknown)
        fuzz::check(c.verdict == PictureVerdict::Refused || c.verdict == PictureVerdict::NeedMoreBytes,
                    "an unknown format is never accepted");
}

bool sameAnswer(const PictureHeaderCheck& a, const PictureHeaderCheck& b)
{
    return a.verdict == b.verdict && a.format == b.format && a.width == b.width && a.height == b.height;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const PictureLimits limits;
    const PictureHeaderCheck whole = checkExactly(bytes, limits);
    checkVerdict(whole, limits);

    // Every short prefix, then every 61st: a settled verdict must hold for
    // the whole input.
    for (std::size_t n = 0; n < size; n += n < 64 ? 1 : 61) {
        const PictureHeaderCheck part = checkExactly(bytes.substr(0, n), limits);
        checkVerdict(part, limits);
        if (part.verdict != PictureVerdict::NeedMoreBytes)
            fuzz::check(sameAnswer(part, whole), "more bytes do not change a settled verdict");
    }

    // Tighter limits change only the verdict on the size, never the size.
    const PictureLimits tight{64, 1000};
    const PictureHeaderCheck small = checkExactly(bytes, tight);
    checkVerdict(small, tight);
    fuzz::check(small.format == whole.format && small.width == whole.width && small.height == whole.height,
                "limits do not change the size read");
    if (whole.verdict == PictureVerdict::TooLarge || whole.verdict == PictureVerdict::Acceptable)
        fuzz::check(small.verdict == PictureVerdict::TooLarge || small.verdict == PictureVerdict::Acceptable,
                    "limits change only the verdict on the size");
    else
        fuzz::check(small.verdict == whole.verdict, "limits leave other verdicts alone");
    return 0;
}
