#include "sidebar/gtk/NotesView.h"

#include "base/ShownLines.h"
#include "sidebar/gtk/SidebarTestSupport.h"
#include "support/GuiFixture.h"
#include "support/ScreenEvents.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <chrono>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

// The notes box in a window of its own, on screen; keys go to it through the
// X server as a keyboard's would.
class NotesViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        notes_.box().set_size_request(360, 240);
        window_.set_default_size(400, 300);
        window_.add(notes_.frame());
        window_.show_all();
        window_.present();
        ASSERT_TRUE(waitFor([&] { return box().get_mapped() && window_.is_active(); }, 5s));
    }
    void TearDown() override
    {
        window_.hide();
        GuiTest::TearDown();
    }

    Gtk::TextView& box() { return widgetNamed<Gtk::TextView>(notes_.frame(), "txtNotes"); }
    std::string boxText() { return box().get_buffer()->get_text().raw(); }
    // In bytes, of the lines the box shows.
    std::size_t longestLine()
    {
        std::size_t longest = 0;
        const std::string text = boxText();
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            longest = std::max(longest, end - start);
            start = end + 1;
        }
        return longest;
    }

    // Clicks into the box, as the user reaches for it, and waits for the focus.
    bool reachForTheBox()
    {
        return clickOnScreen(box(), 20, 10) && waitFor([&] { return box().has_focus(); }, 5s);
    }
    void putCursorAt(int offset)
    {
        auto buffer = box().get_buffer();
        buffer->place_cursor(buffer->get_iter_at_offset(offset));
    }
    // Presses the keys and waits until the box shows `expected`.
    bool typeUntilTheBoxShows(const std::vector<guint>& keys, const std::string& expected, guint modifier = 0)
    {
        return pressKeysOnScreen(keys, modifier) && waitFor([&] { return boxText() == expected; }, 5s);
    }

    NotesView notes_;
    Gtk::Window window_;
};

// Typing, Enter and Backspace on the keyboard: the breaks the keys did not
// touch keep their form in what is saved, the new ones are CR LF.
TEST_F(NotesViewTest, KeysTypedIntoTheBoxKeepTheBreaksTheyDidNotTouch)
{
    notes_.load("lone\nLF\r\nsecond\r\nthird");
    ASSERT_TRUE(reachForTheBox());

    putCursorAt(20);
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_x, GDK_KEY_Return, GDK_KEY_n, GDK_KEY_e, GDK_KEY_w},
                                     "lone\nLF\nsecond\nthirdx\nnew"));
    putCursorAt(8);
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_BackSpace}, "lone\nLFsecond\nthirdx\nnew"));
    putCursorAt(4);
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_s}, "lones\nLFsecond\nthirdx\nnew"));

    EXPECT_TRUE(notes_.edited());
    EXPECT_EQ(notes_.stored(), "lones\nLFsecond\r\nthirdx\r\nnew");
}

// A selection deleted with the Delete key takes its own breaks with it. Text
// pasted with CR LF reaches the box with LF (GTK's clipboard turns every CR
// LF and lone CR into LF); text put into the buffer with CR LF keeps both
// characters there. Either way the file gets one CR LF for each.
TEST_F(NotesViewTest, ASelectionDeletedAndTextPastedKeepTheOtherBreaks)
{
    notes_.load("keep\nthis\r\ndrop\r\nthese\r\nlone\nend");
    ASSERT_TRUE(reachForTheBox());
    auto buffer = box().get_buffer();
    buffer->select_range(buffer->get_iter_at_offset(10), buffer->get_iter_at_offset(21));
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_Delete}, "keep\nthis\nlone\nend"));
    EXPECT_EQ(notes_.stored(), "keep\nthis\r\nlone\nend");

    Gtk::Clipboard::get()->set_text("x\r\ny");
    putCursorAt(18);
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_v}, "keep\nthis\nlone\nendx\ny", GDK_KEY_Control_L));
    EXPECT_EQ(notes_.stored(), "keep\nthis\r\nlone\nendx\r\ny");

    buffer->insert_interactive_at_cursor("p\r\nq");
    ASSERT_EQ(boxText(), "keep\nthis\nlone\nendx\nyp\r\nq");
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_z}, "keep\nthis\nlone\nendx\nyp\r\nqz"));
    EXPECT_EQ(notes_.stored(), "keep\nthis\r\nlone\nendx\r\nyp\r\nqz");
}

// A line too long for the box to lay out in one piece, loaded or pasted,
// shows broken; the file gets it whole, and keys after it land where typed.
TEST_F(NotesViewTest, ALongLineLoadedOrPastedShowsBrokenAndIsSavedWhole)
{
    const std::string token(3 * kLongestShownWordBytes + 10, 'Q');
    notes_.load("top\r\n" + token + "\r\nend\r\n");
    EXPECT_LE(longestLine(), kLongestShownWordBytes);
    ASSERT_TRUE(reachForTheBox());

    Gtk::Clipboard::get()->set_text(token);
    const int end = box().get_buffer()->get_char_count();
    putCursorAt(end);
    ASSERT_TRUE(pressKeysOnScreen({GDK_KEY_v}, GDK_KEY_Control_L));
    ASSERT_TRUE(waitFor([&] { return box().get_buffer()->get_char_count() > end + 3000; }, 5s));
    EXPECT_LE(longestLine(), kLongestShownWordBytes);
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_z}, boxText() + "z"));
    EXPECT_TRUE(notes_.edited());
    EXPECT_TRUE(notes_.stored() == "top\r\n" + token + "\r\nend\r\n" + token + "z");
}

// Lines the user makes too long, by joining two or by typing on, are shown
// broken as loaded ones are, before the box lays them out; the file gets them
// whole.
TEST_F(NotesViewTest, LinesJoinedOrTypedTooLongShowBrokenAndAreSavedWhole)
{
    std::string words;
    while (words.size() + 6 < kLongestShownLineBytes * 3 / 4)
        words += "lorem ";
    notes_.load("top\r\n" + words + "\r\n" + words + "\r\nend");
    ASSERT_TRUE(reachForTheBox());
    const int lineEnd = static_cast<int>(4 + words.size());
    putCursorAt(lineEnd);
    ASSERT_TRUE(pressKeysOnScreen({GDK_KEY_Delete}));
    ASSERT_TRUE(waitFor([&] { return notes_.stored() == "top\r\n" + words + words + "\r\nend"; }, 5s));
    EXPECT_TRUE(waitFor([&] { return longestLine() <= kLongestShownLineBytes; }, 5s)) << longestLine();

    // Typing on at the end of a line just short of the limit.
    std::string full = words;
    while (full.size() + 6 <= kLongestShownLineBytes)
        full += "lorem ";
    notes_.load("top\r\n" + full + "\r\nend");
    ASSERT_TRUE(reachForTheBox());
    putCursorAt(static_cast<int>(4 + full.size()));
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_q, GDK_KEY_q, GDK_KEY_q, GDK_KEY_q, GDK_KEY_q, GDK_KEY_q, GDK_KEY_q},
                                     "top\n" + full + "\nqqqqqqq\nend"));
    EXPECT_EQ(notes_.stored(), "top\r\n" + full + "qqqqqqq\r\nend");
}

// Long notes reach the box in two steps; neither step counts as an edit, and
// keys typed once the whole text is there land where the box shows them, at
// the top as at the end, with the breaks in between kept.
TEST_F(NotesViewTest, LongNotesTakeNoEditFromLoadingAndKeysLandWhereTheyAreTyped)
{
    std::string file = "a lone CR\rstays while unedited\r\n";
    for (int i = 0; file.size() < 3 * kNotesShownAtOnceBytes; ++i)
        file += "Line " + std::to_string(i) + " of the notes, caf\xC3\xA9" + (i % 7 ? "\r\n" : "\n");
    file += "The last line";
    notes_.load(file);
    EXPECT_LT(boxText().size(), file.size()) << "the opening first";
    EXPECT_EQ(notes_.stored(), file);

    ASSERT_TRUE(reachForTheBox());
    const std::string whole = boxText();
    ASSERT_EQ(NotesText(file).display(), whole);
    EXPECT_FALSE(notes_.edited());
    EXPECT_EQ(notes_.stored(), file);

    putCursorAt(box().get_buffer()->get_char_count());
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_x, GDK_KEY_Return, GDK_KEY_y}, whole + "x\ny"));
    putCursorAt(0);
    ASSERT_TRUE(typeUntilTheBoxShows({GDK_KEY_t}, "t" + whole + "x\ny"));

    // An edit anywhere writes the lone CR as CR LF; every other break keeps its form.
    std::string expected = "t" + file + "x\r\ny";
    expected.replace(expected.find('\r'), 1, "\r\n");
    EXPECT_TRUE(notes_.stored() == expected);
}

// Left alone, the rest of long notes follows the opening on its own, piece by
// piece into the box's own buffer: a new buffer with all of the text would
// have the box lay out every line on its next frame, freezing the window for
// seconds with the longest notes. The box takes no keys until all is there.
TEST_F(NotesViewTest, TheRestOfLongNotesFollowsIntoTheSameBufferWithoutAnEdit)
{
    std::string file;
    for (int i = 0; file.size() < 1'500'000; ++i)
        file += "Line " + std::to_string(i) + " of long notes, caf\xC3\xA9 \xF0\x9F\x93\x9D\r\n";
    file += "The last line";
    notes_.load(file);
    const Glib::RefPtr<Gtk::TextBuffer> opening = box().get_buffer();
    EXPECT_LT(boxText().size(), file.size());
    EXPECT_FALSE(box().get_editable());

    const std::string whole = NotesText(file).display();
    ASSERT_TRUE(waitFor([&] { return boxText().size() == whole.size(); }, 10s));
    EXPECT_EQ(box().get_buffer(), opening);
    EXPECT_TRUE(boxText() == whole);
    EXPECT_TRUE(box().get_editable());
    EXPECT_FALSE(notes_.edited());
    EXPECT_TRUE(notes_.stored() == file);
}

} // namespace
} // namespace zelvo::test
