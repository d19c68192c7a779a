#include "browser/DownloadName.h"

#include "base/Text.h"
#include "base/Utf8.h"

namespace zelvo {

namespace {

constexpr std::size_t kMaxExtensionBytes = 16;
constexpr int kMaxNumber = 100000;

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

std::string replaceUnsafe(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '/' || c == '\\')
            out += '_';
        else if (!isControl(static_cast<unsigned char>(c)))
            out += c;
    }
    return out;
}

// Leading dots would hide the file; trailing blanks are invisible.
std::string_view trim(std::string_view text)
{
    return text::trimBack(text::trimFront(text, " ."), " ");
}

// The longest prefix of `text` within `bytes` bytes that ends between characters.
std::string_view cutToBytes(std::string_view text, std::size_t bytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + utf8::sequenceLength(text, end);
        if (next > bytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}

bool isPlainExtension(std::string_view ext)
{
    if (ext.size() < 2 || ext.size() > kMaxExtensionBytes)
        return false;
    for (const char c : ext.substr(1))
        if (c == ' ' || c == '.')
            return false;
    return true;
}

} // namespace

std::string_view downloadExtension(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || !isPlainExtension(name.substr(dot)))
        return {};
    const std::string_view stem = name.substr(0, dot);
    // "x.tar.gz" numbers as "x (1).tar.gz", never "x.tar (1).gz".
    if (stem.size() > 4 && utf8::equalsNoCase(stem.substr(stem.size() - 4), ".tar"))
        return name.substr(dot - 4);
    return name.substr(dot);
}

std::string sanitizeDownloadName(std::string_view suggested)
{
    const std::string cleaned = replaceUnsafe(utf8::sanitize(suggested));
    std::string_view name = trim(cleaned);
    if (name.empty())
        return "download";
    if (name.size() <= kMaxDownloadNameBytes)
        return std::string(name);
    const std::string_view ext = downloadExtension(name);
    const std::string_view stem = name.substr(0, name.size() - ext.size());
    // The cut may end on a blank; trimmed again so the name stays as clean
    // as a short one.
    const std::string shortened = std::string(cutToBytes(stem, kMaxDownloadNameBytes - ext.size())) + std::string(ext);
    return std::string(trim(shortened));
}

std::string uniqueDownloadName(const std::function<bool(const std::string&)>& exists, std::string_view suggested)
{
    const std::string name = sanitizeDownloadName(suggested);
    if (!exists(name))
        return name;
    const std::string ext(downloadExtension(name));
    const std::string stem = name.substr(0, name.size() - ext.size());
    for (int n = 1; n < kMaxNumber; ++n) {
        const std::string number = " (" + std::to_string(n) + ")";
        // The number must not push the name over the cap.
        const std::string candidate =
            std::string(cutToBytes(stem, kMaxDownloadNameBytes - ext.size() - number.size())) + number + ext;
        if (!exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace zelvo
