// The settings file: what one load reads, a save writes back so that the next
// load reads the same, and a second save writes the same bytes.
#include "FuzzSupport.h"

#include "base/AtomicFile.h"
#include "base/Utf8.h"
#include "browser/Settings.h"

#include <algorithm>

using namespace zelvo;

namespace {

void checkStable(std::string_view text)
{
    const SettingsText first = parseSettings(text);
    const std::string written = formatSettings(first);
    fuzz::check(utf8::isValid(written), "the settings text is valid UTF-8", written);
    const SettingsText second = parseSettings(written);
    fuzz::check(second.settings == first.settings, "settings survive format and parse", written);
    fuzz::check(second.otherLines == first.otherLines, "kept lines survive format and parse", written);
    fuzz::check(formatSettings(second) == written, "a second format writes the same text", written);
    const auto& s = first.settings;
    fuzz::check(s.textSizeLevel >= Settings::kMinTextSize && s.textSizeLevel <= Settings::kMaxTextSize,
                "text size range");
    fuzz::check(!s.homePage.empty(), "a home page is always set");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    // The file reader hands over UTF-8 without NULs (Windows-1252 read as such).
    std::string text(bytes);
    std::erase(text, '\0');
    checkStable(utf8::fromLegacyBytes(text));

    // The same through the file: load, save, load.
    fuzz::clearScratchDir();
    SettingsFile file(fuzz::scratchDir());
    fuzz::check(writeFileAtomically(file.path(), bytes).ok(), "writing the input file");
    const Settings loaded = file.load();
    fuzz::check(file.save(loaded).ok(), "the settings are saved");
    const Result<std::string> savedFile = readFileCapped(file.path(), 1 << 20);
    fuzz::check(savedFile.ok(), "the settings file is there");
    const std::string saved = savedFile.ok() ? savedFile.value() : std::string();
    SettingsFile again(fuzz::scratchDir());
    fuzz::check(again.load() == loaded, "a reload reads what was saved", saved);
    fuzz::check(again.save(loaded).ok(), "the settings are saved again");
    const Result<std::string> savedAgain = readFileCapped(again.path(), 1 << 20);
    fuzz::check(savedAgain.ok() && savedAgain.value() == saved, "a second save changes nothing", saved);
    return 0;
}
