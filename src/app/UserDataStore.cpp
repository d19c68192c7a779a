/*
 * Loads the user's bookmarks, notes, zip code and Magic Bookmarks from small text files into one
 * UserData, and writes them back. The Magic Bookmarks counter has to be loaded before the list,
 * since it limits how many entries are read and is then corrected to match them. For a save, the
 * content functions build each file's text in the order the loaders expect, replaceFile creates
 * the directory and swaps the file in, and write collects failures in the report.
 */
#include "app/UserDataStore.h"

#include "base/AtomicFile.h"
#include "base/DataFileText.h"
#include "base/Utf8.h"
#include "bookmarks/BookmarkBarModel.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace zelvo {

namespace {

// Caps on what is read from outside. The real files are far smaller: 104
// short lines, the notes, one line, one line, two lines per Magic Bookmark.
constexpr std::size_t kMaxCaptionsBytes = 4u << 20;
constexpr std::size_t kMaxNotesBytes = 8u << 20;
constexpr std::size_t kMaxOneLineFileBytes = 64u << 10;
constexpr std::size_t kMaxMagicBookmarksBytes = 16u << 20;

// A bar's slots read in order; stops where the file ends.
void readBar(datafile::LineReader& lines, BookmarkBar& bar, BarLabels& labels, bool& more)
{
    // The caller passes the same flag for both bars, so a file that ends inside the top bar leaves
    // the bottom bar untouched.
    for (std::size_t k = 0; k < bar.size() && more; ++k) {
        more = lines.next(bar[k].caption);
        if (more)
            more = lines.next(bar[k].address);
        if (more)
            labels[k] = BookmarkLabelCaption(bar[k].caption);
    }
}

// Gives nullopt both for a file that could not be read and for one without a line, so callers
// treat the two alike.
std::optional<std::string> firstLine(const std::optional<std::string>& text)
{
    std::string line;
    if (!text || !datafile::LineReader(*text).next(line))
        return std::nullopt;
    return line;
}

// The 8 extra characters are two dots and six random ones: ".ZipQV.dll.XXXXXX" is 9 + 8 = 17 long.
// The last six are not checked.
bool isTemporaryFileOf(const std::string& name, std::string_view dataFile)
{
    // writeFileAtomically names them ".<file>.XXXXXX".
    return name.size() == dataFile.size() + 8 && name[0] == '.' && name.compare(1, dataFile.size(), dataFile) == 0
        && name[dataFile.size() + 1] == '.';
}

} // namespace

BookmarkBarLabels UserDataStore::LoadBookmarkBars(UserData& data) const
{
    BookmarkBarLabels labels;
    // Both bars are emptied before the file is read, so a missing file does not leave old slots
    // behind.
    data.TopBar = {};
    data.BottomBar = {};
    const auto text = datafile::readText(dir_.file(kCaptionsFile), kMaxCaptionsBytes);
    if (!text)
        return labels;
    datafile::LineReader lines(*text);
    bool more = true;
    readBar(lines, data.TopBar, labels.top, more);
    readBar(lines, data.BottomBar, labels.bottom, more);
    return labels;
}

void UserDataStore::LoadNotes(UserData& data) const
{
    data.Notes.clear();
    data.NotesCutShort = false;
    data.NotesInWindows1252 = false;
    bool windows1252 = false;
    const auto text = datafile::readText(dir_.file(kNotesFile), kMaxNotesBytes, &windows1252);
    if (!text)
        return;
    std::error_code ec;
    // On failure file_size returns the largest possible value, which would pass the comparison, so
    // ec has to be tested after the call. A file of exactly 8 MiB is not marked as cut.
    data.NotesCutShort = std::filesystem::file_size(dir_.file(kNotesFile), ec) > kMaxNotesBytes && !ec;
    datafile::LineReader lines(*text);
    std::string line;
    for (std::size_t n = 0; n < kMaxNotesLines && lines.next(line); ++n) {
        if (n > 0)
            data.Notes += "\r\n";
        data.Notes += line;
        // A line at the reader's limit (less at most one character) was cut.
        if (line.size() + 4 > datafile::kMaxLineBytes)
            data.NotesCutShort = true;
    }
    // A file past the line limit is meant to shrink to it at the next save.
    data.NotesInWindows1252 = windows1252 && !lines.next(line);
}

void UserDataStore::LoadZipCode(UserData& data) const
{
    const auto line = firstLine(datafile::readText(dir_.file(kZipFile), kMaxOneLineFileBytes));
    // A missing or empty file gives the default, while a line with an empty first field gives an
    // empty code, which means unset.
    data.ZipCode = line ? datafile::firstField(*line) : std::string(UserData::kDefaultZipCode);
}

void UserDataStore::LoadMagicBookmarkIndex(UserData& data) const
{
    const auto line = firstLine(datafile::readText(dir_.file(kCounterFile), kMaxOneLineFileBytes));
    // Without a counter line the index keeps the value the caller passed in.
    if (!line)
        return;
    const std::string field = datafile::firstField(*line);
    if (field.empty())
        data.LastMagicBookmarkIndex.reset();
    else
        // A counter that is not a number announces no entry.
        data.LastMagicBookmarkIndex = datafile::parseNumber(field).value_or(-1);
}

void UserDataStore::LoadMagicBookmarks(UserData& data) const
{
    data.MagicBookmarks.clear();
    data.LastMagicBookmarkAddressMissing = false;
    const auto text = datafile::readText(dir_.file(kMagicBookmarksFile), kMaxMagicBookmarksBytes);
    // An unset index still tries one entry, and -1 tries none. An index of 4 allows five entries,
    // and the cap keeps the table within its capacity.
    const int announced = std::min(data.LastMagicBookmarkIndex.value_or(0), kMagicBookmarkCapacity - 1);
    if (text) {
        datafile::LineReader lines(*text);
        MagicBookmark entry;
        for (int i = 0; i <= announced && lines.next(entry.caption); ++i) {
            // A caption without an address can only be the last entry, as the file has ended; it
            // is kept with an empty address.
            if (!lines.next(entry.address)) {
                entry.address.clear();
                data.LastMagicBookmarkAddressMissing = true;
            }
            data.MagicBookmarks.push_back(std::move(entry));
            // The strings were just moved from, so they are reset before the next read.
            entry = {};
        }
    }
    // Keep the index on the last entry read, so later additions land after
    // the loaded ones; an unset index with nothing read stays unset.
    const int read = static_cast<int>(data.MagicBookmarks.size());
    // An index of 4 with three entries read becomes 2; with none read it becomes -1. An unset
    // index becomes 0 when one entry was found.
    if (data.LastMagicBookmarkIndex || read > 0)
        data.LastMagicBookmarkIndex = read - 1;
}

UserData UserDataStore::LoadAll(BookmarkBarLabels* labels) const
{
    UserData data;
    const BookmarkBarLabels barLabels = LoadBookmarkBars(data);
    if (labels)
        *labels = barLabels;
    LoadNotes(data);
    LoadZipCode(data);
    LoadMagicBookmarkIndex(data);
    LoadMagicBookmarks(data);
    return data;
}

namespace {

std::string captionsContent(const UserData& data)
{
    datafile::LineWriter out;
    // Caption then address, top bar before bottom: readBar depends on this order, as the lines
    // carry no labels.
    for (const BookmarkBar* bar : {&data.TopBar, &data.BottomBar})
        for (const BookmarkSlot& slot : *bar) {
            out.value(slot.caption);
            out.value(slot.address);
        }
    return out.take();
}

std::string notesContent(const UserData& data)
{
    datafile::LineWriter out;
    out.text(data.Notes);
    return out.take();
}

std::string zipContent(const UserData& data)
{
    datafile::LineWriter out;
    out.field(data.ZipCode);
    return out.take();
}

std::string counterContent(const UserData& data)
{
    datafile::LineWriter out;
    out.number(data.LastMagicBookmarkIndex);
    return out.take();
}

std::string magicBookmarksContent(const UserData& data)
{
    datafile::LineWriter out;
    for (const MagicBookmark& entry : data.MagicBookmarks) {
        out.value(entry.caption);
        out.value(entry.address);
    }
    return out.take();
}

} // namespace

Result<> UserDataStore::replaceFile(std::string_view name, const std::string& content) const
{
    // The directory must exist before the file can be written in it; if it cannot be made, that
    // error becomes the file's failure.
    if (Result<> made = dir_.ensureExists(); !made)
        return made;
    return writeFileAtomically(dir_.file(name), content);
}

bool UserDataStore::write(std::string_view name, const std::string& content, SaveReport& report) const
{
    const Result<> written = replaceFile(name, content);
    if (!written)
        report.failures.push_back({std::string(name), written.error()});
    return written.ok();
}

SaveReport UserDataStore::SaveUserData(const UserData& data) const
{
    SaveReport report;
    write(kCaptionsFile, captionsContent(data), report);
    // Skipping the write is not a failure, so the report can still be ok when the notes were left
    // alone.
    if (!data.KeepNotesFile)
        write(kNotesFile, notesContent(data), report);
    write(kZipFile, zipContent(data), report);
    // The list goes before its counter, and the counter only follows a list
    // that reached the disk: a counter ahead of its list would bring back a
    // deleted entry and drop the last one at the next start.
    if (write(kMagicBookmarksFile, magicBookmarksContent(data), report))
        write(kCounterFile, counterContent(data), report);
    else
        report.failures.push_back({std::string(kCounterFile), "kept in step with " + std::string(kMagicBookmarksFile)});
    removeStaleTemporaryFiles();
    return report;
}

SaveReport UserDataStore::SaveNotesAndZip(const UserData& data) const
{
    // This save does not touch the bookmark files and does not clear out temporary files.
    SaveReport report;
    if (!data.KeepNotesFile)
        write(kNotesFile, notesContent(data), report);
    write(kZipFile, zipContent(data), report);
    return report;
}

Result<> UserDataStore::ResetNewsPage() const
{
    return replaceFile(DataDirectory::kNewsPageName, "B\r\n");
}

void UserDataStore::removeStaleTemporaryFiles() const
{
    // The news page is listed too, because ResetNewsPage writes it through the same atomic
    // replacement.
    constexpr std::string_view names[] = {kCaptionsFile, kNotesFile,          kZipFile,
                                          kCounterFile,  kMagicBookmarksFile, DataDirectory::kNewsPageName};
    const auto staleBefore = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    // An unreadable directory sets ec and ends the loop quietly; cleaning up never makes a save
    // fail.
    for (std::filesystem::directory_iterator it(dir_.root(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool ours = std::any_of(std::begin(names), std::end(names),
                                      [&](std::string_view file) { return isTemporaryFileOf(name, file); });
        std::error_code timeEc;
        // A failed last_write_time returns the earliest time, which would look stale, so timeEc is
        // tested after it and the file is left in place.
        if (ours && it->is_regular_file(timeEc) && it->last_write_time(timeEc) < staleBefore && !timeEc)
            std::filesystem::remove(it->path(), timeEc);
    }
}

} // namespace zelvo
