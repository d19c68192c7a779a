#include "sidebar/NotesText.h"

#include <gtest/gtest.h>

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
    text.edited("TOP\nmiddle\nlower\nbottom");
    text.edited("TOP\nmiddle\nlower\nBOTTOM");
    EXPECT_EQ(text.stored(text.display()), "TOP\nmiddle\r\nlower\nBOTTOM");
    // Taken as one edit, the whole stretch between them would be new.
    EXPECT_EQ(NotesText("top\nmiddle\r\nlower\nbottom").stored("TOP\nmiddle\nlower\nBOTTOM"),
              "TOP\r\nmiddle\r\nlower\r\nBOTTOM");
}

} // namespace
} // namespace zelvo
