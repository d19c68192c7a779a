/*
 * Runs the store on real files in a temporary directory. A test either puts raw bytes in place and
 * checks what loads, or saves a UserData and compares the exact bytes, often loading them again.
 * Together they fix the on-disk format (lines ended by CR LF, two lines for a bookmark, a counter
 * beside the magic bookmarks list), the reading limits and the fallbacks for absent or odd files.
 * The later tests make saves fail and check the SaveReport, the files that must survive and the
 * temporary files left over.
 */
#include "app/UserDataStore.h"

#include "bookmarks/BookmarkBarModel.h"
#include "bookmarks/MagicBookmarks.h"
#include "sidebar/NotesText.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace zelvo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// The last line gets its CR LF too, so repeatLine("", 48) is 48 blank lines, which is how 24 empty
// bookmark slots look on disk.
std::string repeatLine(std::string_view line, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += std::string(line) + "\r\n";
    return out;
}

std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before a test compares them
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
}

// The test framework builds a new fixture for each test, so no test sees files that another one
// wrote.
class UserDataStoreTest : public ::testing::Test {
protected:
    fs::path file(std::string_view name) const { return dir / name; }
    void put(std::string_view name, std::string_view content) const { writeFile(file(name), content); }
    std::string content(std::string_view name) const { return readFile(file(name)); }

    // The index is the position of the last entry, not the count: 2 for three bookmarks. Tests
    // that drop an entry have to lower it as well.
    UserData threeMagicBookmarks() const
    {
        UserData data;
        data.MagicBookmarks = {
            {"One", "http://one.example/"}, {"Two", "http://two.example/"}, {"Three", "http://three.example/"}};
        data.LastMagicBookmarkIndex = 2;
        return data;
    }

    // Has to stay above store: members are initialised in the order of declaration, and store
    // takes its path from dir.
    test::TempDir dir;
    UserDataStore store{DataDirectory(dir.path())};
};

// Absent files are a normal start, not an error: the zip code is 10001 and the magic bookmark
// index stays unset, which is a different state from 0 or -1.
TEST_F(UserDataStoreTest, FirstStartWithNoFiles)
{
    BookmarkBarLabels labels;
    const UserData data = store.LoadAll(&labels);
    EXPECT_EQ(data.TopBar, BookmarkBar{});
    EXPECT_EQ(data.BottomBar, BookmarkBar{});
    EXPECT_EQ(data.Notes, "");
    EXPECT_EQ(data.ZipCode, "10001");
    EXPECT_EQ(data.LastMagicBookmarkIndex, std::nullopt);
    EXPECT_TRUE(data.MagicBookmarks.empty());
    EXPECT_EQ(labels.top, BarLabels{});
}

TEST_F(UserDataStoreTest, FirstSaveWritesBlankCounterAndEmptyMagicBookmarksAndReadsBackEmpty)
{
    ASSERT_TRUE(store.SaveUserData(store.LoadAll()).ok());
    // 2 bars of 26 slots with 2 lines each make 104 lines, written even when all of them are
    // blank.
    EXPECT_EQ(content("CaptionsQV.dll"), repeatLine("", 104));
    EXPECT_EQ(content("NotesQV.dll"), "\r\n");
    EXPECT_EQ(content("ZipQV.dll"), "10001\r\n");
    EXPECT_EQ(content("MBCounter.dll"), "\r\n");
    EXPECT_EQ(content("MBQV.dll"), "");

    const UserData again = store.LoadAll();
    EXPECT_EQ(again.LastMagicBookmarkIndex, std::nullopt);
    EXPECT_TRUE(again.MagicBookmarks.empty());
    EXPECT_EQ(again.Notes, "");
}

TEST_F(UserDataStoreTest, BarsAreSavedSlotBySlotTopThenBottom)
{
    UserData data;
    data.TopBar[0] = {"Example", "http://example.com/"};
    data.TopBar[25] = {"Last", "http://last.example/"};
    data.BottomBar[1] = {"Caf\xC3\xA9", "http://cafe.example/"};
    ASSERT_TRUE(store.SaveUserData(data).ok());

    // Slot 0 takes two lines, slots 1 to 24 the 48 blank ones, slot 25 two more. The bottom bar
    // follows at once: two blank lines for its slot 0, then slot 1, then 48 for slots 2 to 25.
    const std::string expected = "Example\r\nhttp://example.com/\r\n" + repeatLine("", 48)
        + "Last\r\nhttp://last.example/\r\n" + repeatLine("", 2) + "Caf\xC3\xA9\r\nhttp://cafe.example/\r\n"
        + repeatLine("", 48);
    EXPECT_EQ(content("CaptionsQV.dll"), expected);
    const UserData loaded = store.LoadAll();
    EXPECT_EQ(loaded.TopBar, data.TopBar);
    EXPECT_EQ(loaded.BottomBar, data.BottomBar);
}

TEST_F(UserDataStoreTest, LongCaptionShowsShortenedOnTheLabelAndIsSavedWhole)
{
    // The literal is split because a hex escape takes in every hex digit after it, and the b that
    // follows is one. The label keeps 15 characters, not bytes: the two-byte first letter and the
    // 14 from b to o.
    const std::string caption = "\xC3\xA9"
                                "bcdefghijklmnopqrst"; // 20 characters, 21 bytes
    put("CaptionsQV.dll", caption + "\r\nhttp://x.example/\r\n" + repeatLine("", 102));
    UserData data;
    const BookmarkBarLabels labels = store.LoadBookmarkBars(data);
    EXPECT_EQ(labels.top[0],
              "\xC3\xA9"
              "bcdefghijklmno...");
    EXPECT_EQ(data.TopBar[0].caption, caption);
    ASSERT_TRUE(store.SaveUserData(data).ok());
    EXPECT_EQ(content("CaptionsQV.dll").substr(0, caption.size() + 2), caption + "\r\n");
}

// The limit is 15 characters. With 16, the first 15 stay and three dots follow, so the label ends
// up longer than the caption it shortens.
TEST_F(UserDataStoreTest, LabelCaptionRule)
{
    EXPECT_EQ(BookmarkLabelCaption("fifteen chars!!"), "fifteen chars!!");
    EXPECT_EQ(BookmarkLabelCaption("sixteen chars!!!"), "sixteen chars!!...");
    EXPECT_EQ(BookmarkLabelCaption(""), "");
}

TEST_F(UserDataStoreTest, ShortCaptionsFileKeepsWhatWasReadAndALoneCaptionGetsNoLabel)
{
    put("CaptionsQV.dll", "A\r\nhttp://a.example/\r\nB only caption\r\n");
    UserData data;
    // Filled beforehand to show that loading clears the slots a short file does not reach, instead
    // of leaving old values in them.
    data.BottomBar[3] = {"stale", "stale"};
    const BookmarkBarLabels labels = store.LoadBookmarkBars(data);
    EXPECT_EQ(data.TopBar[0], (BookmarkSlot{"A", "http://a.example/"}));
    EXPECT_EQ(labels.top[0], "A");
    EXPECT_EQ(data.TopBar[1], (BookmarkSlot{"B only caption", ""}));
    EXPECT_EQ(labels.top[1], "");
    EXPECT_EQ(data.TopBar[2], BookmarkSlot{});
    EXPECT_EQ(data.BottomBar[3], BookmarkSlot{});
}

// Saving adds one CR LF and loading takes exactly one off, so notes that end in a line break keep
// it: "a\r\nb\r\n" is stored with two at the end. Lone LFs are ordinary text inside a line.
TEST_F(UserDataStoreTest, NotesRoundTrip)
{
    const std::string cases[] = {"a\r\nb", "a\r\nb\r\n", "", "one line", "lone\nlf", "\r\n\r\nblank lines first"};
    for (const std::string& notes : cases) {
        UserData data;
        data.Notes = notes;
        ASSERT_TRUE(store.SaveNotesAndZip(data).ok());
        EXPECT_EQ(content("NotesQV.dll"), notes + "\r\n");
        UserData loaded;
        store.LoadNotes(loaded);
        EXPECT_EQ(loaded.Notes, notes);
    }
}

TEST_F(UserDataStoreTest, NotesStopAfterTenThousandLines)
{
    put("NotesQV.dll", repeatLine("line", 10000) + "line 10001\r\n");
    UserData data = store.LoadAll();
    EXPECT_EQ(data.Notes, repeatLine("line", 9999) + "line");
    ASSERT_TRUE(store.SaveUserData(data).ok());
    EXPECT_EQ(content("NotesQV.dll"), repeatLine("line", 10000));
}

// Notes beyond what Zelvo reads (a 2 MiB line) load in part; as long as the
// window keeps the file, saves leave it whole instead of writing the part back.
TEST_F(UserDataStoreTest, NotesCutShortAreKeptOnDiskUntilEdited)
{
    const std::string big = "start\r\n" + std::string(2u << 20, 'n') + "\r\nend\r\n";
    put("NotesQV.dll", big);
    UserData data = store.LoadAll();
    EXPECT_TRUE(data.NotesCutShort);
    // The test plays the window's part here: loading reports NotesCutShort, and KeepNotesFile is
    // what makes both kinds of save pass over the notes file.
    data.KeepNotesFile = true;
    ASSERT_TRUE(store.SaveUserData(data).ok());
    ASSERT_TRUE(store.SaveNotesAndZip(data).ok());
    EXPECT_EQ(content("NotesQV.dll"), big);

    data.KeepNotesFile = false; // the user edited them: what they see is written
    data.Notes = "edited";
    ASSERT_TRUE(store.SaveNotesAndZip(data).ok());
    EXPECT_EQ(content("NotesQV.dll"), "edited\r\n");
    EXPECT_FALSE(store.LoadAll().NotesCutShort);
}

// The notes file through the notes box and back, the box unedited: the file
// is written back byte for byte, whoever wrote it.
TEST_F(UserDataStoreTest, UneditedNotesComeBackByteForByte)
{
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"lone LFs inside lines", "a lone\nLF\r\nnext\n\r\n\nlast\r\n"},
        {"the Windows program's CR LF lines", "Shopping\r\n- milk\r\n\r\n- bread\r\n"},
        {"UTF-8", "caf\xC3\xA9\nna\xC3\xAFve\r\n"},
        {"Windows-1252 with a lone LF", "\x93quoted\x94\n\x80 5\r\ncaf\xE9\r\n"},
        {"empty notes", "\r\n"},
    };
    for (const auto& c : cases) {
        put("NotesQV.dll", c.file);
        UserData data = store.LoadAll();
        // Handing display() straight back to stored() stands for a box nobody typed in; stored()
        // has to bring back the mix of lone LF and CR LF that was loaded.
        const NotesText box(data.Notes);
        data.Notes = box.stored(box.display());
        // Needed for the Windows-1252 case: written out again as UTF-8, the single byte E9 would
        // become C3 A9 and the file would no longer match.
        data.KeepNotesFile = data.NotesFileKeptUntilEdited();
        ASSERT_TRUE(store.SaveNotesAndZip(data).ok());
        ASSERT_TRUE(store.SaveUserData(data).ok());
        EXPECT_EQ(content("NotesQV.dll"), c.file) << c.what;
    }

    // Edited Windows-1252 notes are written as UTF-8, and a Windows-1252 file
    // past the line limit still shrinks to it.
    put("NotesQV.dll", "caf\xE9\n\r\n");
    UserData data = store.LoadAll();
    EXPECT_TRUE(data.NotesFileKeptUntilEdited());
    data.Notes = NotesText(data.Notes).stored("caf\xC3\xA9\nau lait");
    ASSERT_TRUE(store.SaveNotesAndZip(data).ok());
    EXPECT_EQ(content("NotesQV.dll"), "caf\xC3\xA9\nau lait\r\n");
    // 10001 lines are one past the limit. The answer is false here although the text is
    // Windows-1252, so the next save writes the shortened notes.
    put("NotesQV.dll", repeatLine("caf\xE9", 10001));
    EXPECT_FALSE(store.LoadAll().NotesFileKeptUntilEdited());
}

TEST_F(UserDataStoreTest, ZipCodeReadsByTheFieldRuleAndRoundTrips)
{
    // Outer spaces and surrounding quotes are dropped, a comma ends the value, and inner spaces
    // stay. A blank line is a zip code left empty on purpose, while a file with no line at all
    // gives 10001.
    const std::pair<std::string, std::string> cases[] = {
        {" 10001 \r\n", "10001"},     {"10001\r\n", "10001"}, {"\"90210\"\r\n", "90210"},
        {"12345,678\r\n", "12345"},   {"\r\n", ""},           {"", "10001"},
        {"SW1A 1AA\r\n", "SW1A 1AA"},
    };
    for (const auto& [file, zip] : cases) {
        put("ZipQV.dll", file);
        UserData data;
        store.LoadZipCode(data);
        EXPECT_EQ(data.ZipCode, zip) << "file: " << file;
    }
    // Read bare, "a,b" would stop at "a" and " spaced " would lose its spaces, so the saved form
    // has to carry such values through the reading rule unchanged.
    for (const std::string zip : {"", "10001", "a,b", " spaced "}) {
        UserData data;
        data.ZipCode = zip;
        ASSERT_TRUE(store.SaveNotesAndZip(data).ok());
        UserData loaded;
        store.LoadZipCode(loaded);
        EXPECT_EQ(loaded.ZipCode, zip);
    }
}

TEST_F(UserDataStoreTest, ThreeMagicBookmarksSaveAsCounterTwoAndSixLines)
{
    ASSERT_TRUE(store.SaveUserData(threeMagicBookmarks()).ok());
    // The counter holds the last index, so three entries give 2, and a number that is not negative
    // is written with a space on both sides.
    EXPECT_EQ(content("MBCounter.dll"), " 2 \r\n");
    EXPECT_EQ(content("MBQV.dll"),
              "One\r\nhttp://one.example/\r\nTwo\r\nhttp://two.example/\r\nThree\r\nhttp://three.example/\r\n");
    const UserData loaded = store.LoadAll();
    EXPECT_EQ(loaded.MagicBookmarks, threeMagicBookmarks().MagicBookmarks);
    EXPECT_EQ(loaded.LastMagicBookmarkIndex, 2);
}

// The index always ends on the last entry read, so a later addition goes
// after the loaded entries and the list and the table agree.
TEST_F(UserDataStoreTest, CounterAndMagicBookmarksFileDisagreeing)
{
    const std::string fourEntries = "A\r\na\r\nB\r\nb\r\nC\r\nc\r\nD\r\nd\r\n";
    struct Case {
        std::optional<std::string> counter; // nullopt: no file
        std::string entries;
        std::size_t read;
        MagicBookmarkIndex index;
    };
    // The counter announces one entry more than its value, and the shorter of that and the file
    // wins: " 1 " reads 2 of the 4 entries, " 9 " announces 10 but reads 4. The index is then the
    // number read minus 1, except that an unset counter with nothing read stays unset. A negative
    // or unreadable counter reads nothing and gives -1, and 99999999999, too large for 32 bits,
    // still reads all four.
    const Case cases[] = {
        {" 1 \r\n", fourEntries, 2, 1}, // more entries than announced
        {"-1 \r\n", fourEntries, 0, -1}, // "-1 " reads nothing
        {" 9 \r\n", fourEntries, 4, 3}, // fewer entries than announced
        {"\r\n", fourEntries, 1, 0}, // unset counts as 0
        {std::nullopt, "", 0, std::nullopt}, // unset and nothing read stays unset
        {"\r\n", "", 0, std::nullopt},       {" 3 \r\n", "A\r\na\r\nB\r\n", 2, 1}, // caption without address
        {"lots\r\n", fourEntries, 0, -1}, // not a number reads nothing
        {"-7 \r\n", fourEntries, 0, -1},     {" 99999999999 \r\n", fourEntries, 4, 3},
    };
    for (const Case& c : cases) {
        // Without this the case that has no counter file would read the one written by the case
        // before it.
        fs::remove(file("MBCounter.dll"));
        if (c.counter)
            put("MBCounter.dll", *c.counter);
        put("MBQV.dll", c.entries);
        const UserData data = store.LoadAll();
        EXPECT_EQ(data.MagicBookmarks.size(), c.read) << c.counter.value_or("(none)");
        EXPECT_EQ(data.LastMagicBookmarkIndex, c.index) << c.counter.value_or("(none)");
    }
    put("MBCounter.dll", " 3 \r\n");
    put("MBQV.dll", "A\r\na\r\nB\r\n");
    EXPECT_EQ(store.LoadAll().MagicBookmarks.back(), (MagicBookmark{"B", ""}));
}

// A file that ends after an entry's caption line leaves the list's tooltip on
// the last address that was read.
TEST_F(UserDataStoreTest, MagicBookmarksTooltipStaysOnTheLastAddressRead)
{
    // An address that was read but is empty gives an empty tooltip; no address read at all gives
    // none. A last address without a line end still counts as read.
    const struct {
        std::string counter;
        std::string entries;
        std::optional<std::string> tooltip;
    } cases[] = {
        {" 2 \r\n", "One\r\nhttp://one/\r\nTwo\r\nhttp://two/\r\nThree\r\n", "http://two/"},
        {" 2 \r\n", "One\r\nhttp://one/\r\nTwo\r\nhttp://two/\r\nThree", "http://two/"},
        {" 0 \r\n", "One\r\n", std::nullopt},
        {" 1 \r\n", "One\r\nhttp://one/\r\nTwo\r\n\r\n", ""}, // an empty address line was read
        {" 1 \r\n", "One\r\nhttp://one/\r\nTwo\r\nhttp://two/", "http://two/"},
        {" 5 \r\n", "One\r\nhttp://one/\r\n", "http://one/"},
    };
    for (const auto& c : cases) {
        put("MBCounter.dll", c.counter);
        put("MBQV.dll", c.entries);
        const UserData data = store.LoadAll();
        MagicBookmarks list;
        // A missing address line and an empty one load as the same entry, with an empty address.
        // The flag passed here is what lets the list tell them apart.
        list.Load(data.MagicBookmarks, data.LastMagicBookmarkIndex, data.LastMagicBookmarkAddressMissing);
        EXPECT_EQ(list.TooltipAfterLoad(), c.tooltip) << c.entries;
    }
}

// Counter 0 announces one entry, so only A is loaded, and the save writes just what was loaded. A
// counter that is too low therefore costs the entries behind it for good.
TEST_F(UserDataStoreTest, ExtraMagicBookmarksVanishAtTheNextSave)
{
    put("MBCounter.dll", " 0 \r\n");
    put("MBQV.dll", "A\r\na\r\nB\r\nb\r\n");
    ASSERT_TRUE(store.SaveUserData(store.LoadAll()).ok());
    EXPECT_EQ(content("MBQV.dll"), "A\r\na\r\n");
    EXPECT_EQ(content("MBCounter.dll"), " 0 \r\n");
}

TEST_F(UserDataStoreTest, AtMostTenThousandMagicBookmarksAreRead)
{
    // Counter 10005 announces 10006 entries and the file holds 10005, both above the limit of
    // 10000, so it is the limit that decides and the index becomes 9999.
    put("MBCounter.dll", " 10005 \r\n");
    put("MBQV.dll", repeatLine("x", 2 * 10005));
    const UserData data = store.LoadAll();
    EXPECT_EQ(data.MagicBookmarks.size(), 10000u);
    EXPECT_EQ(data.LastMagicBookmarkIndex, 9999);
}

// A lone E9 byte is not valid UTF-8, which marks the text as Windows-1252; there 93 and 94 are
// curly quotes and 80 is the euro sign. Saving writes UTF-8, so the conversion happens once.
TEST_F(UserDataStoreTest, FilesFromTheWindowsProgramAreReadAsWindows1252)
{
    put("CaptionsQV.dll", "Caf\xE9\r\nhttp://caf\xE9.example/\r\n");
    put("NotesQV.dll", "\x93quoted\x94 \x80 5\r\n");
    put("MBCounter.dll", " 0 \r\n");
    // Split after the escape because the e that follows is a hex digit and would be taken as part
    // of it.
    put("MBQV.dll",
        "Stra\xDF"
        "e\r\nhttp://x.example/\r\n");
    const UserData data = store.LoadAll();
    EXPECT_EQ(data.TopBar[0].caption, "Caf\xC3\xA9");
    EXPECT_EQ(data.Notes, "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC 5");
    EXPECT_EQ(data.MagicBookmarks[0].caption,
              "Stra\xC3\x9F"
              "e");
    ASSERT_TRUE(store.SaveUserData(data).ok());
    EXPECT_EQ(content("CaptionsQV.dll").substr(0, 7), "Caf\xC3\xA9\r\n");
}

TEST_F(UserDataStoreTest, NulBytesAndAHugeSingleLineNeverBreakLoading)
{
    put("CaptionsQV.dll", std::string(10u << 20, 'x'));
    put("NotesQV.dll", std::string(10u << 20, '\0'));
    // The length is given because the string would otherwise end at the first NUL. Each \000 is
    // one byte, so the 7 are 1, NUL, 2, NUL, 3, CR and LF; the NULs are dropped on reading.
    put("ZipQV.dll", std::string("1\0002\0003\r\n", 7));
    put("MBCounter.dll", std::string(10u << 20, '7'));
    // A lone LF does not end a line, so these ten million bytes are one long line and give one
    // entry, its caption held to 1 MiB.
    put("MBQV.dll", std::string(10u << 20, '\n'));
    BookmarkBarLabels labels;
    const UserData data = store.LoadAll(&labels);
    EXPECT_LE(data.TopBar[0].caption.size(), 1u << 20);
    EXPECT_EQ(labels.top[0], ""); // no address line
    EXPECT_EQ(data.Notes, "");
    EXPECT_EQ(data.ZipCode, "123");
    EXPECT_EQ(data.MagicBookmarks.size(), 1u);
    EXPECT_LE(data.MagicBookmarks[0].caption.size(), 1u << 20);
    EXPECT_TRUE(store.SaveUserData(data).ok());
}

TEST_F(UserDataStoreTest, ValuesWithLineBreaksCannotShiftTheLinesAfterThem)
{
    UserData data;
    // Only the CRs are taken out. The LF left in "evil\ncaption" cannot end a line by itself, so
    // the address stays on the second line and slot 1 still starts on the third.
    data.TopBar[0] = {"evil\r\ncaption", "http://a.example/\rx"};
    data.TopBar[1] = {"second", "http://b.example/"};
    data.MagicBookmarks = {{"mb\r\n", "http://c.example/"}};
    data.LastMagicBookmarkIndex = 0;
    ASSERT_TRUE(store.SaveUserData(data).ok());
    const UserData loaded = store.LoadAll();
    EXPECT_EQ(loaded.TopBar[0], (BookmarkSlot{"evil\ncaption", "http://a.example/x"}));
    EXPECT_EQ(loaded.TopBar[1], data.TopBar[1]);
    EXPECT_EQ(loaded.MagicBookmarks, (MagicBookmarkTable{{"mb\n", "http://c.example/"}}));
}

TEST_F(UserDataStoreTest, NewsPageResetHoldsBAlone)
{
    put("VelmarchFeeds.html", "<html>old story</html>\r\n");
    // An empty error text means success. The old page has to be replaced as a whole, with none of
    // its story left behind the B.
    EXPECT_EQ(store.ResetNewsPage().error(), "");
    EXPECT_EQ(content("VelmarchFeeds.html"), "B\r\n");
    EXPECT_EQ(store.newsPageFile(), file("VelmarchFeeds.html"));
}

TEST_F(UserDataStoreTest, AFileThatCannotBeReplacedKeepsItsContentAndTheOthersAreWritten)
{
    ASSERT_TRUE(store.SaveUserData(threeMagicBookmarks()).ok());
    // A folder in the notes file's place: the rename over it fails even for root.
    fs::remove(file("NotesQV.dll"));
    fs::create_directories(file("NotesQV.dll") / "inside");
    // The zip code and the list change as well, so the checks below can tell files that were newly
    // written from files that were merely left alone.
    UserData changed = threeMagicBookmarks();
    changed.ZipCode = "20002";
    changed.MagicBookmarks.pop_back();
    changed.LastMagicBookmarkIndex = 1;
    const SaveReport report = store.SaveUserData(changed);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].file, "NotesQV.dll");
    EXPECT_EQ(content("ZipQV.dll"), "20002\r\n");
    EXPECT_EQ(content("MBCounter.dll"), " 1 \r\n");
    EXPECT_TRUE(fs::exists(file("NotesQV.dll") / "inside"));
    // The name NotesQV.dll is the folder here. The exact list also shows that the failed rename
    // left no temporary file behind.
    EXPECT_EQ(filesIn(dir.path()),
              (std::vector<std::string>{"CaptionsQV.dll", "MBCounter.dll", "MBQV.dll", "NotesQV.dll", "ZipQV.dll"}));
}

TEST_F(UserDataStoreTest, CounterIsNotWrittenAheadOfAMagicBookmarksListThatFailed)
{
    ASSERT_TRUE(store.SaveUserData(threeMagicBookmarks()).ok());
    fs::remove(file("MBQV.dll"));
    fs::create_directories(file("MBQV.dll") / "inside");
    // Two entries would make the counter 1. Next to the old list of three, that would hide the
    // last entry on loading, and the following save would drop it. So when the list fails, the
    // counter is held back and reported as failed too.
    UserData shorter = threeMagicBookmarks();
    shorter.MagicBookmarks.erase(shorter.MagicBookmarks.begin());
    shorter.LastMagicBookmarkIndex = 1;
    const SaveReport report = store.SaveUserData(shorter);
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].file, "MBQV.dll");
    EXPECT_EQ(report.failures[1].file, "MBCounter.dll");
    EXPECT_EQ(content("MBCounter.dll"), " 2 \r\n");
}

TEST_F(UserDataStoreTest, ReadOnlyDirectoryKeepsEveryOldFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(store.SaveUserData(threeMagicBookmarks()).ok());
    const std::string oldMagic = content("MBQV.dll");
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root can write whatever the folder's permissions say, so the saves would succeed and the
    // test would prove nothing.
    if (::access(dir.path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    const SaveReport report = store.SaveUserData(UserData{});
    // Write access comes back before the checks, so a failing one does not leave a folder whose
    // files cannot be deleted.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(report.failures.size(), 5u);
    EXPECT_EQ(content("MBQV.dll"), oldMagic);
    EXPECT_EQ(filesIn(dir.path()).size(), 5u);
}

TEST_F(UserDataStoreTest, UnusableDataDirectoryReportsEveryFileAndDoesNotThrow)
{
    put("not-a-folder", "x");
    // A folder cannot be created below a regular file, so nothing can be written here for any
    // user, root included. Loading from such a place falls back to the defaults.
    const UserDataStore blocked{DataDirectory(file("not-a-folder") / "zelvo")};
    const SaveReport report = blocked.SaveUserData(threeMagicBookmarks());
    EXPECT_EQ(report.failures.size(), 5u);
    EXPECT_FALSE(blocked.ResetNewsPage().ok());
    EXPECT_EQ(blocked.LoadAll().ZipCode, "10001");
}

TEST_F(UserDataStoreTest, MissingDataDirectoryIsCreatedPrivateOnFirstSave)
{
    const UserDataStore nested{DataDirectory(dir / "share" / "zelvo")};
    ASSERT_TRUE(nested.SaveUserData(UserData{}).ok());
    // Both levels are missing beforehand. The data directory itself must end up open to its owner
    // only, with no rights for group or others.
    EXPECT_EQ(fs::status(dir / "share" / "zelvo").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(UserDataStoreTest, StaleTemporaryFilesAreRemovedAndFreshOnesLeftAlone)
{
    put(".MBQV.dll.Ab12Cd", "half written");
    put(".NotesQV.dll.Zz99zz", "in progress elsewhere");
    put(".unrelated.XXXXXX", "not ours");
    // Age and name both have to match before a file is removed. The fresh one may belong to a save
    // still running in another process, and the unrelated one stays although it is just as old as
    // the one that goes.
    fs::last_write_time(file(".MBQV.dll.Ab12Cd"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::last_write_time(file(".unrelated.XXXXXX"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(store.SaveUserData(UserData{}).ok());
    EXPECT_FALSE(fs::exists(file(".MBQV.dll.Ab12Cd")));
    EXPECT_TRUE(fs::exists(file(".NotesQV.dll.Zz99zz")));
    EXPECT_TRUE(fs::exists(file(".unrelated.XXXXXX")));
}

} // namespace
} // namespace zelvo
