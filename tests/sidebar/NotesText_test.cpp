#include "sidebar/NotesText.h"

#include "base/ShownLines.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zelvo {
namespace {

TEST(NotesText, UneditedNotesGoBackByteForByte)
{
    const std::string stored[] = {
        "",
        "one line",
        "a\r\nb",
        "a\r\nb\r\n",
        "lone\nlf inside\r\nnext line",
        "\n\n\r\n\r\nends with a lone LF\n",
        "caf\xC3\xA9\nna\xC3\xAFve\r\n\xE2\x82\xAC",
        "lone\rcr",
    };
    for (const std::string& notes : stored) {
        const NotesText text(notes);
        EXPECT_EQ(text.display().find('\r'), std::string::npos) << notes;
        EXPECT_EQ(text.stored(text.display()), notes);
    }
    EXPECT_EQ(NotesText("a\nb\r\nc\rd").display(), "a\nb\nc\nd");
}

// The opening long notes show first ends after a line break where it can and
// never inside a character.
TEST(NotesText, OpeningEndsAfterALineBreakAndNeverInsideACharacter)
{
    const struct {
        std::string stored;
        std::size_t maxBytes;
        std::string opening;
    } cases[] = {
        {"short", 64, "short"},
        {"one\r\ntwo\r\nthree", 9, "one\ntwo\n"},
        {"one\r\ntwo\r\nthree", 8, "one\ntwo\n"},
        {"one\r\ntwo\r\nthree", 7, "one\n"},
        {"no breaks at all", 5, "no br"},
        {"caf\xC3\xA9 au lait", 4, "caf"}, // the 5th byte is inside the \xC3\xA9
        {"caf\xC3\xA9 au lait", 5, "caf\xC3\xA9"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesText(c.stored).opening(c.maxBytes), c.opening) << c.stored << " / " << c.maxBytes;
}

// The rest of long notes follows in pieces of whole lines: a line split over
// two pieces would be laid out again in full when its second part arrives.
TEST(NotesText, PiecesOfTheRestAreWholeLinesAndCoverItExactly)
{
    std::string longLine; // long, but not too long for the box to show whole
    while (longLine.size() < 5000)
        longLine += "lorem ";
    struct Case {
        std::string stored;
        std::size_t from;
        std::size_t maxBytes;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\nthree", 0, 9, {"one\ntwo\n", "three"}},
        {"one\r\ntwo\r\nthree", 4, 100, {"two\nthree"}},
        {"ab\r\n" + longLine + "\r\ncd", 0, 100, {"ab\n", longLine + "\ncd"}},
        {longLine + "\r\n" + longLine + "\r\nef\r\ngh", 0, 100, {longLine + "\n", longLine + "\nef\ngh"}},
        {"caf\xC3\xA9 " + longLine, 0, 10, {"caf\xC3\xA9 " + longLine}},
        {"", 0, 10, {}},
    };
    for (const Case& c : cases) {
        const NotesText notes(c.stored);
        std::vector<std::string> pieces;
        for (std::size_t at = c.from; at < notes.display().size();) {
            const std::string_view piece = notes.lines(at, c.maxBytes);
            ASSERT_FALSE(piece.empty());
            pieces.emplace_back(piece);
            at += piece.size();
        }
        EXPECT_EQ(pieces, c.pieces) << c.stored.substr(0, 40);
    }
}

TEST(NotesText, AnEditKeepsTheLineBreaksItDidNotTouch)
{
    const struct {
        const char* what;
        std::string stored;
        std::string shown;
        std::string expected;
    } cases[] = {
        {"typed at the end", "a\nb", "a\nb\nc", "a\nb\r\nc"},
        {"typed at the start", "a\nb\r\nc", "Xa\nb\nc", "Xa\nb\r\nc"},
        {"word between two lone LFs", "a\nb\nc", "a\nBBB\nc", "a\nBBB\nc"},
        {"Enter next to a lone LF", "a\nb", "a\n\nb", "a\n\r\nb"},
        {"the lone LF deleted", "a\nb", "ab", "ab"},
        {"everything replaced", "a\nb\nc", "x\ny", "x\r\ny"},
        {"pasted CR LF and CR", "a\nb", "a\nx\r\ny\rz\nb", "a\nx\r\ny\r\nz\r\nb"},
        {"CR typed before a lone LF", "a\nb", "a\r\nb", "a\r\nb"},
        {"multibyte text edited", "\xC3\xA9\n\xC3\xA9", "\xC3\xA9\n\xC3\xA8", "\xC3\xA9\n\xC3\xA8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotesText(c.stored).stored(c.shown), c.expected) << c.what;
}

// Edits taken one at a time each touch only their own stretch, however far apart.
TEST(NotesText, EditsTakenOneAtATimeKeepTheBreaksBetweenThem)
{
    NotesText text("top\nmiddle\r\nlower\nbottom");
    text.erased(0, 3);
    text.inserted(0, "TOP");
    text.erased(17, 23);
    text.inserted(17, "BOTTOM");
    EXPECT_EQ(text.display(), "TOP\nmiddle\nlower\nBOTTOM");
    EXPECT_EQ(text.stored(), "TOP\nmiddle\r\nlower\nBOTTOM");
    EXPECT_EQ(text.stored(text.display()), "TOP\nmiddle\r\nlower\nBOTTOM");
    // Taken as one edit, the whole stretch between them would be new.
    EXPECT_EQ(NotesText("top\nmiddle\r\nlower\nbottom").stored("TOP\nmiddle\nlower\nBOTTOM"),
              "TOP\r\nmiddle\r\nlower\r\nBOTTOM");
}

// One edit as the box reports it, in characters: `text` put in at `from`, or
// [from, to) taken out.
struct BoxEdit {
    std::size_t from;
    std::size_t to;
    std::string text;
};

BoxEdit put(std::size_t at, std::string text)
{
    return {at, at, std::move(text)};
}

BoxEdit cut(std::size_t from, std::size_t to)
{
    return {from, to, {}};
}

// The box's text and the notes as they were kept before edits came one at a
// time: after every edit, the whole text went through stored() and the notes
// were made anew from the result.
class WholeTextPath {
public:
    explicit WholeTextPath(const std::string& file) : notes_(file), box_(notes_.display()) {}

    void apply(const BoxEdit& edit)
    {
        const std::size_t from = utf8::offsetOf(box_, edit.from);
        if (edit.text.empty())
            box_.erase(from, utf8::offsetOf(box_, edit.to) - from);
        else
            box_.insert(from, edit.text);
        notes_ = NotesText(notes_.stored(box_));
    }
    const std::string& box() const { return box_; }
    std::string stored() const { return notes_.stored(box_); }

private:
    NotesText notes_;
    std::string box_;
};

void take(NotesText& notes, const BoxEdit& edit)
{
    if (edit.text.empty())
        notes.erased(edit.from, edit.to);
    else
        notes.inserted(edit.from, edit.text);
}

// Edits taken one at a time write the same file as the whole text after each
// edit did: breaks outside an edit keep their form, even where the text after
// the edit repeats what was typed or taken out, and a CR pasted into the box
// makes every edit reach to it.
TEST(NotesText, EditsOneAtATimeWriteWhatTheWholeTextAfterEachEditWrote)
{
    const struct {
        const char* what;
        std::string file;
        std::vector<BoxEdit> edits;
    } cases[] = {
        {"letters typed and erased", "one\r\ntwo\nthree\r\n", {put(3, "x"), put(4, "y"), cut(3, 4), put(0, "A")}},
        {"Enter before a lone LF", "a\nb", {put(1, "\n")}},
        {"Enter after a lone LF", "a\nb", {put(2, "\n")}},
        {"Enter in a run of blank lines", "x\n\n\r\n\n\r\ny", {put(1, "\n"), put(3, "\n\n")}},
        {"a blank line erased from a run", "x\n\r\n\n\r\n\ny", {cut(1, 2), cut(2, 4)}},
        {"a line typed again below itself", "ab\nab\nab\r\nab", {put(0, "ab\n"), put(3, "ab\nab\n"), cut(0, 6)}},
        {"backspace over a lone LF", "first\nsecond\r\nthird", {cut(5, 6), cut(11, 12)}},
        {"a selection over breaks replaced", "a\nb\r\nc\nd\r\ne", {cut(1, 7), put(1, "X\nY")}},
        {"everything erased and typed anew", "a\nb\r\nc", {cut(0, 5), put(0, "new\ntext")}},
        {"lone CRs kept until an edit", "lone\rcr\r\nmore\n", {put(14, "!")}},
        {"multibyte characters",
         "caf\xC3\xA9\n\xE2\x82\xAC\r\nna\xC3\xAFve\n",
         {put(4, "\xC3\xA8"), cut(3, 4), put(6, "\n\xC3\xA9"), cut(9, 11), put(13, "\xF0\x9F\x98\x80")}},
        {"pasted CR LF, CR and LF", "a\nb\nc", {put(2, "x\r\ny\rz\n")}},
        {"typing far from a pasted CR", "a\nb\nc\nd\ne", {put(2, "p\r\nq"), put(10, "!"), put(0, "?")}},
        {"CR typed before a lone LF", "a\nb\nc", {put(1, "\r"), put(5, "x")}},
        {"the CR of a pasted CR LF erased", "a\nb", {put(1, "\r\n"), cut(1, 2), put(0, "x")}},
        {"the LF of a pasted CR LF erased", "a\nb\nc", {put(1, "\r\n"), cut(2, 3), put(6, "x")}},
        {"LF typed after a pasted CR", "a\nb\nc", {put(1, "\r"), put(2, "\n"), put(7, "x")}},
        {"every pasted CR erased again", "a\nb\nc\nd", {put(2, "\r"), cut(2, 3), put(6, "\n"), put(0, "x")}},
        {"typed into empty notes", "", {put(0, "a"), put(1, "\n"), put(2, "b\r\nc"), cut(0, 1)}},
    };
    for (const auto& c : cases) {
        NotesText notes(c.file);
        WholeTextPath before(c.file);
        for (std::size_t step = 0; step < c.edits.size(); ++step) {
            take(notes, c.edits[step]);
            before.apply(c.edits[step]);
            EXPECT_EQ(notes.display(), before.box()) << c.what << ", edit " << step;
            EXPECT_EQ(notes.stored(), before.stored()) << c.what << ", edit " << step;
        }
    }
}

// Many edits at places near and far, over short notes and notes long enough
// for places to be found a block of bytes at a time, with characters of every
// length across the blocks' edges: after each, the box's text and the file
// are what the whole text gave.
TEST(NotesText, LongRunsOfEditsWriteWhatTheWholeTextAfterEachEditWrote)
{
    const std::vector<std::string> typed = {"a", "b", "ab", "\n", "a\n", "\n\n", "\xC3\xA9", "\xE2\x82\xAC\n"};
    const std::vector<std::string> pasted = {"\r", "\r\n", "x\r\ny", "\ra"};
    const std::string shortFile = "ab\nab\r\n\n\r\ncaf\xC3\xA9\rx\n\n\nab\r\n\xE2\x82\xAC\nend";
    std::string longFile;
    for (int i = 0; longFile.size() < 20'000; ++i)
        longFile += std::string(static_cast<std::size_t>(i % 61), 'w') + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
            + (i % 3 ? "\r\n" : "\n");
    const struct {
        const char* what;
        const std::string& file;
        bool withCrs;
    } runs[] = {
        {"short notes", shortFile, false},
        {"short notes, CRs pasted", shortFile, true},
        {"long notes", longFile, false},
        {"long notes, CRs pasted", longFile, true},
    };
    std::mt19937 random(7);
    for (const auto& run : runs) {
        NotesText notes(run.file);
        WholeTextPath before(run.file);
        for (int step = 0; step < 400; ++step) {
            const std::size_t length = utf8::length(before.box());
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, length)(random);
            BoxEdit edit;
            if (random() % 3 == 0 && at < length)
                edit = cut(at, std::min(length, at + 1 + random() % 4));
            else if (run.withCrs && random() % 8 == 0)
                edit = put(at, pasted[random() % pasted.size()]);
            else
                edit = put(at, typed[random() % typed.size()]);
            take(notes, edit);
            before.apply(edit);
            ASSERT_EQ(notes.display(), before.box()) << run.what << ", edit " << step;
            ASSERT_EQ(notes.stored(), before.stored()) << run.what << ", edit " << step;
        }
    }
}

// Compares long texts by where they first differ, not by printing them.
::testing::AssertionResult sameText(std::string_view got, std::string_view want)
{
    if (got == want)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return ::testing::AssertionFailure() << "texts of " << got.size() << " and " << want.size()
                                         << " bytes differ at byte " << at << ": "
                                         << ::testing::PrintToString(got.substr(at, 12)) << " against "
                                         << ::testing::PrintToString(want.substr(at, 12));
}

std::string withoutBreaks(std::string_view text)
{
    std::string out;
    for (const char ch : text)
        if (ch != '\r' && ch != '\n')
            out += ch;
    return out;
}

// A line too long for the box to lay out at once is shown as several, broken
// where a line may wrap and never inside a character; those breaks never
// reach the file, edited or not.
TEST(NotesText, LinesTooLongForTheBoxShowAsSeveralAndGoBackWhole)
{
    std::string words;
    while (words.size() < 3 * kLongestShownLineBytes)
        words += "lorem ipsum ";
    std::string ideographs; // no spaces, but a line may wrap between any two
    while (ideographs.size() < 3 * kLongestShownLineBytes)
        ideographs += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    std::string accents = "a"; // every second byte continues a character
    while (accents.size() + 2 < 2 * kLongestShownLineBytes)
        accents += "\xC3\xA9";
    std::string wholeLine;
    while (wholeLine.size() + 6 <= kLongestShownLineBytes)
        wholeLine += "lorem ";
    wholeLine.resize(kLongestShownLineBytes, 'x');
    const std::string letters(2 * kLongestShownLineBytes + 5, 'a');
    const struct {
        const char* what;
        std::string file;
        std::size_t shownLines;
        std::size_t longestShown;
    } cases[] = {
        {"words", "short\r\n" + words + "\r\nlast", 2 + 4, kLongestShownLineBytes},
        {"ideographs", ideographs, 4, kLongestShownLineBytes},
        {"no place to wrap, a lone LF between", letters + "\n" + letters, 2 * 17, kLongestShownWordBytes},
        {"two-byte characters, no place to wrap", accents, 16, kLongestShownWordBytes},
        {"exactly at the limit", wholeLine + "\r\nnext", 2, kLongestShownLineBytes},
    };
    for (const auto& c : cases) {
        NotesText notes(c.file);
        const std::string shown = notes.display();
        EXPECT_TRUE(utf8::isValid(shown)) << c.what;
        EXPECT_TRUE(sameText(withoutBreaks(shown), withoutBreaks(c.file))) << c.what;
        std::size_t lines = 0;
        for (std::size_t start = 0; start <= shown.size(); ++lines) {
            const std::size_t end = std::min(shown.find('\n', start), shown.size());
            EXPECT_LE(end - start, c.longestShown) << c.what << ", line " << lines;
            start = end + 1;
        }
        EXPECT_EQ(lines, c.shownLines) << c.what;
        EXPECT_TRUE(sameText(notes.stored(), c.file)) << c.what;
        notes.inserted(0, "!");
        EXPECT_TRUE(sameText(notes.stored(), "!" + c.file)) << c.what;
        notes.erased(0, 1);
        EXPECT_TRUE(sameText(notes.stored(), c.file)) << c.what;
        EXPECT_TRUE(sameText(notes.stored(shown), c.file)) << c.what;
    }

    // Words are never cut, and a line is broken no sooner than it must be.
    const NotesText inWords("x\r\n" + words);
    const std::string& shown = inWords.display();
    for (std::size_t end = shown.find('\n', 2); end != std::string::npos; end = shown.find('\n', end + 1)) {
        EXPECT_EQ(shown[end - 1], ' ') << "a break inside a word at byte " << end;
        EXPECT_GT(end - shown.rfind('\n', end - 1), kLongestShownLineBytes - 12) << "a needless break at " << end;
    }
}

// The user's own edits around such breaks: joining two shown lines changes
// nothing in the file, Enter inside the long line is a break. With a CR in
// the box (put in by a drop), an edit reaches to it; the shown breaks outside
// that stretch still stay out of the file.
TEST(NotesText, EditsAroundBreaksThatAreOnlyShown)
{
    const std::string letters(2 * kLongestShownLineBytes + 5, 'a');
    NotesText notes("top\n" + letters + "\r\nbottom");
    const std::size_t shownBreak = notes.display().find('\n', 4);
    ASSERT_EQ(shownBreak, 4 + kLongestShownWordBytes);
    notes.erased(shownBreak, shownBreak + 1);
    EXPECT_TRUE(sameText(notes.stored(), "top\n" + letters + "\r\nbottom"));
    notes.inserted(14, "\n");
    const std::string entered = "top\n" + letters.substr(0, 10) + "\r\n" + letters.substr(10) + "\r\nbottom";
    EXPECT_TRUE(sameText(notes.stored(), entered));
    notes.inserted(1, "\r");
    EXPECT_TRUE(sameText(notes.stored(), "t\r\nop\n" + entered.substr(4)));
    notes.inserted(0, "!");
    EXPECT_TRUE(sameText(notes.stored(), "!t\r\nop\n" + entered.substr(4)));

    // An edit after the shown breaks reaches back over them to the CR: the
    // real break there, a lone LF, becomes CR LF; the shown ones stay out.
    NotesText dropped("top\n" + letters + "\r\nbottom");
    dropped.inserted(1, "\r");
    dropped.inserted(utf8::length(dropped.display()), "!");
    EXPECT_TRUE(sameText(dropped.stored(), "t\r\nop\r\n" + letters + "\r\nbottom!"));
    const std::size_t secondShown = dropped.display().find('\n', 6 + kLongestShownWordBytes);
    dropped.erased(secondShown - 1, secondShown);
    EXPECT_TRUE(sameText(dropped.stored(), "t\r\nop\r\n" + letters.substr(1) + "\r\nbottom!"));
    dropped.inserted(secondShown - 1, "\n");
    EXPECT_TRUE(sameText(dropped.stored(),
                         "t\r\nop\r\n" + std::string(2 * kLongestShownWordBytes - 1, 'a') + "\r\n"
                             + letters.substr(2 * kLongestShownWordBytes) + "\r\nbottom!"));
}

// Text put into the box takes the same breaks: a long line pasted shows
// broken and goes to the file whole, the breaks it did not touch kept, even
// where it repeats the text after it.
TEST(NotesText, ALongLinePutIntoTheBoxShowsBrokenAndGoesToTheFileWhole)
{
    const std::string token(3 * kLongestShownWordBytes, 'Q');
    std::string words;
    while (words.size() < kLongestShownLineBytes / 2)
        words += "lorem ";
    NotesText notes("a\nb\r\nc");
    EXPECT_FALSE(notes.shownForm("short text"));
    EXPECT_FALSE(notes.shownForm(words)) << "long, but with places to wrap";
    const auto shown = notes.shownForm(token + "\n" + token);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->breaks.size(), 5u) << "two shown in each token and the token's own";
    EXPECT_EQ(std::count(shown->text.begin(), shown->text.end(), '\n'), 5);
    notes.inserted(2, *shown);
    EXPECT_TRUE(sameText(notes.display(), "a\n" + shown->text + "b\nc"));
    EXPECT_TRUE(sameText(notes.stored(), "a\n" + token + "\r\n" + token + "b\r\nc"));

    NotesText repeated(token + "\n" + token);
    ASSERT_EQ(repeated.display(), shown->text);
    repeated.inserted(0, *shown);
    EXPECT_TRUE(sameText(repeated.stored(), token + "\r\n" + token + token + "\n" + token));

    NotesText withCr("a");
    withCr.inserted(1, "\rb");
    EXPECT_FALSE(withCr.shownForm(token)) << "with a CR in the box, every edit is taken as a whole";
}

TEST(NotesText, PositionsPastTheEndMeanTheEndAndDamagedBytesShowAsReplacements)
{
    NotesText notes("ab\ncd");
    notes.inserted(99, "!");
    notes.erased(1, 99);
    notes.erased(7, 3);
    EXPECT_EQ(notes.display(), "a");
    EXPECT_EQ(notes.stored(), "a");

    NotesText damaged("caf\xE9\nna\xC3");
    EXPECT_EQ(damaged.display(), "caf\xEF\xBF\xBD\nna\xEF\xBF\xBD");
    EXPECT_EQ(damaged.stored(), "caf\xE9\nna\xC3") << "unedited, the bytes go back as they came";
    damaged.erased(3, 4);
    damaged.inserted(3, "\xE9");
    EXPECT_EQ(damaged.display(), "caf\xEF\xBF\xBD\nna\xEF\xBF\xBD");
    EXPECT_EQ(damaged.stored(), "caf\xEF\xBF\xBD\nna\xEF\xBF\xBD");
}

} // namespace
} // namespace zelvo
