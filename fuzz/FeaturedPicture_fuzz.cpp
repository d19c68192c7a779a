// The photo service's JSON reader: any bytes give no picture or one whose
// addresses are plain http(s) and whose texts are short valid UTF-8 lines.
#include "FuzzSupport.h"

#include "base/Utf8.h"
#include "sidebar/featured/FeaturedPicture.h"

using namespace zelvo;

namespace {

// An empty address passes when it is optional, and the remaining checks are then skipped. One that
// is present must pass them all, required or not.
void checkAddress(const std::string& address, bool required)
{
    if (address.empty()) {
        fuzz::check(!required, "the picture has an address");
        return;
    }
    std::string scheme = address.substr(0, 8);
    for (char& c : scheme)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    fuzz::check(scheme.starts_with("http://") || scheme.starts_with("https://"), "an address is a web address",
                address);
    // Bytes 0x21 to 0x7e pass, so blanks, control characters and every byte of a non-ASCII
    // character fail.
    for (const char c : address)
        fuzz::check(static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x7f,
                    "an address is printable ASCII", address);
}

void checkText(const std::string& text)
{
    fuzz::check(utf8::isValid(text), "a text is valid UTF-8", text);
    fuzz::check(utf8::length(text) <= kMaxFeaturedTextLength, "a text is short", text);
    fuzz::check(text.find_first_of("\r\n\t") == std::string::npos, "a text is one line", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const auto picture = ReadFeaturedPicture(bytes);
    fuzz::check(ReadFeaturedPicture(bytes) == picture, "reading twice gives the same picture");
    if (!picture)
        return 0;
    // Only the thumbnail is required. The other two addresses may be empty in a picture that is
    // otherwise accepted.
    checkAddress(picture->thumbnail, true);
    checkAddress(picture->original, false);
    checkAddress(picture->filePage, false);
    // Both ends of the range are allowed, so 0 passes for either side and does not make the
    // picture invalid.
    for (int side : {picture->thumbnailWidth, picture->thumbnailHeight})
        fuzz::check(side >= 0 && side <= 100000, "a size is 0 or in range");
    checkText(picture->description);
    checkText(picture->artist);
    return 0;
}
