// Bookmark captions from any address: valid UTF-8, at most 18 characters.
#include "FuzzSupport.h"

#include "base/Utf8.h"
#include "bookmarks/BookmarkCaption.h"

using namespace zelvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The bytes go in as they come, so broken UTF-8 reaches MakeBookmarkCaption too, and the
    // caption must still come out valid.
    const std::string address(fuzz::bytesOf(data, size));
    const std::string caption = MakeBookmarkCaption(address);
    fuzz::check(utf8::isValid(caption), "caption is valid UTF-8", caption);
    fuzz::check(utf8::length(caption) <= 18, "caption has at most 18 characters", caption);
    // Together with the next check this ties an empty caption to a leading blank in both
    // directions. An empty address has no leading blank, so it must get a caption as well.
    fuzz::check(!address.starts_with(' ') || caption.empty(), "an address starting with a blank has no caption");
    fuzz::check(address.starts_with(' ') || !caption.empty(), "any other address has a caption");

    if (utf8::isValid(address)) {
        const std::string shortened = ShortenCaption(address);
        fuzz::check(utf8::isValid(shortened), "shortened caption is valid UTF-8", shortened);
        fuzz::check(utf8::length(shortened) <= 18, "shortened caption has at most 18 characters", shortened);
        // Only text of up to 15 characters must come back untouched. Text of 16 to 18 characters
        // may be changed even though it would fit the limit of 18.
        fuzz::check(utf8::length(address) > 15 || shortened == address, "short text stays unchanged");
    }
    return 0;
}
