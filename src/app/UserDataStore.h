#pragma once

#include "base/DataDirectory.h"
#include "base/Result.h"
#include "bookmarks/BookmarkTypes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// Everything the five data files hold.
struct UserData {
    BookmarkBar TopBar;
    BookmarkBar BottomBar;
    std::string Notes; // lines separated by CR LF
    std::string ZipCode = std::string(kDefaultZipCode); // empty: unset
    MagicBookmarkIndex LastMagicBookmarkIndex;
    MagicBookmarkTable MagicBookmarks;
    // The file ended after the last entry's caption line: the list's tooltip
    // stays on the address read before it.
    bool LastMagicBookmarkAddressMissing = false;

    // The notes file was larger than Zelvo reads (a line over 1 MiB, or over
    // 8 MiB in all): what was loaded is only part of it.
    bool NotesCutShort = false;
    // The notes file was read whole as Windows-1252 (the Windows program's
    // encoding): written back as UTF-8 it would change although the notes did not.
    bool NotesInWindows1252 = false;
    // Leave the notes file as it is on disk when saving (set while the notes
    // were cut short or are in Windows-1252 and the user has not edited them,
    // so nothing is lost and the file stays byte for byte).
    bool KeepNotesFile = false;

    // Whether a save should leave the notes file as it is while the user has
    // not edited the notes.
    bool NotesFileKeptUntilEdited() const { return NotesCutShort || NotesInWindows1252; }

    static constexpr std::string_view kDefaultZipCode = "10001";
};

using BarLabels = std::array<std::string, kBookmarkSlots>;

// A bar's label captions after loading. A slot whose address line is missing
// keeps its caption in the bar but its label stays empty.
struct BookmarkBarLabels {
    BarLabels top;
    BarLabels bottom;
};

// A file a save could not replace; it keeps its old content.
struct FileFailure {
    std::string file;
    std::string reason;
};

struct [[nodiscard]] SaveReport {
    std::vector<FileFailure> failures;
    bool ok() const { return failures.empty(); }
};

// Reads and writes the data files in one data directory. Each file is
// replaced whole or not at all; a missing or short file leaves the values
// after the point where it ends at their defaults.
class UserDataStore {
public:
    explicit UserDataStore(DataDirectory dir) : dir_(std::move(dir)) {}

    static constexpr std::string_view kCaptionsFile = "CaptionsQV.dll";
    static constexpr std::string_view kNotesFile = "NotesQV.dll";
    static constexpr std::string_view kZipFile = "ZipQV.dll";
    static constexpr std::string_view kCounterFile = "MBCounter.dll";
    static constexpr std::string_view kMagicBookmarksFile = "MBQV.dll";
    static constexpr std::size_t kMaxNotesLines = 10000;

    const DataDirectory& directory() const { return dir_; }

    // The readers, called once at start in this order.
    BookmarkBarLabels LoadBookmarkBars(UserData& data) const;
    void LoadNotes(UserData& data) const;
    void LoadZipCode(UserData& data) const;
    void LoadMagicBookmarkIndex(UserData& data) const;
    // Reads the entries LastMagicBookmarkIndex announces, then sets the index
    // to the last entry read so the list and the table stay in step. A last
    // entry whose address line is missing gets an empty address.
    void LoadMagicBookmarks(UserData& data) const;
    // All five readers in order, starting from the defaults.
    UserData LoadAll(BookmarkBarLabels* labels = nullptr) const;

    // Writes the five files; one that fails does not stop the others, except
    // that the Magic Bookmarks counter is written only after their list.
    SaveReport SaveUserData(const UserData& data) const;
    // The exit save: the notes file, then the zip file.
    SaveReport SaveNotesAndZip(const UserData& data) const;

    // The news page file holds "B" alone until the first story is written.
    Result<> ResetNewsPage() const;
    std::filesystem::path newsPageFile() const { return dir_.newsPageFile(); }

    // Removes temporary files an interrupted save of this store left behind,
    // once they are old enough that no running save can still own them.
    void removeStaleTemporaryFiles() const;

private:
    Result<> replaceFile(std::string_view name, const std::string& content) const;
    // Notes a failure in `report`; true when the file was written.
    bool write(std::string_view name, const std::string& content, SaveReport& report) const;

    DataDirectory dir_;
};

} // namespace zelvo
