// The five data files: whatever bytes they hold, what is loaded survives a
// save and a second load unchanged.
//
// Input: the contents of the captions, notes, zip, counter and Magic
// Bookmarks files in that order, separated by lines "----"; files after the
// last part are missing.
#include "FuzzSupport.h"

#include "app/UserDataStore.h"
#include "base/AtomicFile.h"
#include "base/Utf8.h"
#include "bookmarks/BookmarkBarModel.h"

#include <array>
#include <vector>

using namespace zelvo;

namespace {

// Both line breaks belong to the separator and are dropped with it, so "a\n----\nb" gives the
// parts "a" and "b". Input that begins with "----" and no line break before it is not split there.
constexpr std::string_view kSeparator = "\n----\n";
// The order is the input format: part i is written to entry i. Reordering the entries would give
// saved inputs another meaning.
constexpr std::array<std::string_view, 5> kFiles = {UserDataStore::kCaptionsFile, UserDataStore::kNotesFile,
                                                    UserDataStore::kZipFile, UserDataStore::kCounterFile,
                                                    UserDataStore::kMagicBookmarksFile};

// Gives one to five parts. They are views into the input, so the caller's buffer must outlive
// them.
std::vector<std::string_view> splitParts(std::string_view input)
{
    std::vector<std::string_view> parts;
    // Stops once four parts are cut off, which leaves the fifth for the push after the loop.
    // Further separators then stay inside the last part as plain content.
    while (parts.size() + 1 < kFiles.size()) {
        const std::size_t at = input.find(kSeparator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kSeparator.size());
    }
    // Runs even when nothing was split, so empty input still gives one empty part and the first
    // file exists with no content.
    parts.push_back(input);
    return parts;
}

void checkBar(const BookmarkBar& a, const BookmarkBar& b, const BarLabels& la, const BarLabels& lb)
{
    for (std::size_t k = 0; k < a.size(); ++k) {
        fuzz::check(a[k] == b[k], "bookmark slot survives a save", a[k].caption + " | " + a[k].address);
        // A slot whose address line was missing has no label until a save
        // has written every line.
        fuzz::check(lb[k] == BookmarkLabelCaption(b[k].caption), "a saved slot has its label", lb[k]);
        // An empty label from the first load is let through, but one that was set must be the same
        // after the save.
        fuzz::check(la[k].empty() || la[k] == lb[k], "a label survives a save", la[k]);
        fuzz::check(utf8::isValid(a[k].caption) && utf8::isValid(a[k].address), "slot is valid UTF-8");
        fuzz::check(utf8::length(la[k]) <= 18, "bar label has at most 18 characters", la[k]);
    }
}

// Compares the loads before and after the save, a being the first and b the second. The two label
// sets are passed separately because they are not part of UserData.
void checkSame(const UserData& a, const UserData& b, const BookmarkBarLabels& la, const BookmarkBarLabels& lb)
{
    checkBar(a.TopBar, b.TopBar, la.top, lb.top);
    checkBar(a.BottomBar, b.BottomBar, la.bottom, lb.bottom);
    fuzz::check(a.Notes == b.Notes, "notes survive a save", a.Notes + " | " + b.Notes);
    fuzz::check(a.ZipCode == b.ZipCode, "zip code survives a save", a.ZipCode + " | " + b.ZipCode);
    fuzz::check(a.LastMagicBookmarkIndex == b.LastMagicBookmarkIndex, "Magic Bookmark index survives a save");
    fuzz::check(a.MagicBookmarks == b.MagicBookmarks, "Magic Bookmarks survive a save");
}

void checkInStep(const UserData& d)
{
    const auto count = static_cast<int>(d.MagicBookmarks.size());
    fuzz::check(count <= kMagicBookmarkCapacity, "Magic Bookmarks within capacity");
    // The index is that of the last list entry: three Magic Bookmarks need index 2, and an empty
    // list needs no index at all. An index of 0 with an empty list fails.
    fuzz::check(d.LastMagicBookmarkIndex ? *d.LastMagicBookmarkIndex == count - 1 : count == 0,
                "Magic Bookmark index in step with the list");
    fuzz::check(utf8::isValid(d.Notes) && utf8::isValid(d.ZipCode), "notes and zip code are valid UTF-8");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Must come before the files are written. A file left by an earlier input would otherwise be
    // loaded where this input means it to be missing.
    fuzz::clearScratchDir();
    const DataDirectory dir(fuzz::scratchDir());
    const std::vector<std::string_view> parts = splitParts(fuzz::bytesOf(data, size));
    for (std::size_t i = 0; i < parts.size(); ++i)
        fuzz::check(writeFileAtomically(dir.file(kFiles[i]), parts[i]).ok(), "writing the input files");

    const UserDataStore store(dir);
    BookmarkBarLabels firstLabels, secondLabels;
    const UserData first = store.LoadAll(&firstLabels);
    // Only the first load is checked here. The second is covered by checkSame, which demands equal
    // lists, index, notes and zip code.
    checkInStep(first);
    // Saves into the folder the input files were written to, so the second load reads what the
    // save left there.
    const SaveReport report = store.SaveUserData(first);
    // The detail is worked out before check runs, even when the save succeeded, so the condition
    // keeps front() from being called on an empty failure list.
    fuzz::check(report.ok(), "save succeeds", report.ok() ? "" : report.failures.front().reason);
    const UserData second = store.LoadAll(&secondLabels);
    checkSame(first, second, firstLabels, secondLabels);
    return 0;
}
