// Download names from a server: whatever it suggests, the file lands inside
// the download folder under a short valid name that overwrites nothing.
#include "FuzzSupport.h"

#include "base/Utf8.h"
#include "browser/DownloadName.h"

#include <filesystem>
#include <set>

using namespace zelvo;

namespace {

void checkName(const std::string& name)
{
    fuzz::check(!name.empty() && name.size() <= kMaxDownloadNameBytes, "name is short and not empty", name);
    fuzz::check(utf8::isValid(name), "name is valid UTF-8", name);
    fuzz::check(name.front() != '.' && name.front() != ' ', "no hidden file, no leading blank", name);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz::check(c != '/' && c != '\\' && byte >= 0x20 && byte != 0x7f, "no separator or control", name);
    }
    const std::filesystem::path path(name);
    fuzz::check(!path.has_parent_path() && path.filename() == name, "name stays inside the folder", name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view suggested = fuzz::bytesOf(data, size);
    const std::string name = sanitizeDownloadName(suggested);
    checkName(name);
    fuzz::check(sanitizeDownloadName(name) == name, "a clean name stays as it is", name);

    // A folder where the name and its first few numbered forms are taken.
    std::set<std::string> taken{name};
    for (int n = 0; n < static_cast<int>(size % 5); ++n) {
        const std::string next = uniqueDownloadName([&](const std::string& s) { return taken.contains(s); }, suggested);
        checkName(next);
        fuzz::check(!taken.contains(next), "a taken name is never reused", next);
        fuzz::check(next.ends_with(downloadExtension(name)), "the extension is kept", next);
        taken.insert(next);
    }
    return 0;
}
