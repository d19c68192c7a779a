// The markup cleaner: valid UTF-8 stays valid, and the linear-time cleaner
// gives what the plain transcription gives.
#include "FuzzSupport.h"

#include "base/Utf8.h"
#include "sidebar/StripHTML.h"
#include "sidebar/StripHTMLReference.h"

using namespace zelvo;

namespace {

// The transcription is quadratic; beyond this it would slow the run down.
constexpr std::size_t kReferenceMaxBytes = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string html(fuzz::bytesOf(data, size));
    const std::string text = StripHTML(html);
    if (utf8::isValid(html))
        fuzz::check(utf8::isValid(text), "valid UTF-8 in gives valid UTF-8 out", text);
    fuzz::check(text.size() <= html.size(), "the text never grows");
    fuzz::check(text.find('<') == std::string::npos, "no tag opening is left");
    if (size <= kReferenceMaxBytes)
        fuzz::check(text == test::stripHtmlReference(html), "same as the reference cleaner", text);
    return 0;
}
