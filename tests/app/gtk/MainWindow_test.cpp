#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "sidebar/NewsPage.h"
#include "sidebar/NotesText.h"
#include "sidebar/gtk/NotesView.h"
#include "support/MainWindowFixture.h"
#include "support/ScreenEvents.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

class MainWindowLoad : public MainWindowTest {};

TEST_F(MainWindowLoad, FirstStartResetsTheNewsPageAndOpensTheSidebar)
{
    MainWindow& w = openWindow();
    // The reset "B" is overwritten by the sidebar's first opening; no feed is
    // served here, so the page holds the empty story.
    EXPECT_EQ(readFile(dataFile("VelmarchFeeds.html")), NewsPageText({"", "", "", "No Information"}));
    EXPECT_TRUE(w.layout().SidebarOpen());
    EXPECT_FALSE(w.loading());
    EXPECT_TRUE(waitFor([&] { return w.get_title() == "Home - brought to you by Velmarch Software"; }));
    EXPECT_EQ(server.hits("/ZelvoStatus.htm"), 1);
}

// The window starts its first pane as it is made, while the splash still
// shows and the window is hidden: the page loads then, and the load sequence
// does not load it a second time. The bottom pane is hidden, so its home page
// waits until the window shows it.
TEST_F(MainWindowLoad, FirstPaneStartedEarlyLoadsHiddenAndOnlyOnce)
{
    MainWindow& w = openWindow(false);
    w.hide();
    ASSERT_TRUE(waitFor([&] { return w.get_title() == "Home - brought to you by Velmarch Software"; }));
    EXPECT_FALSE(w.get_visible());
    EXPECT_EQ(server.hits("/home.htm"), 1);

    w.show();
    w.RunLoadSequence();
    spinFor(500ms);
    EXPECT_EQ(server.hits("/home.htm"), 1);
    EXPECT_EQ(w.pane(PaneId::Top).addressText(), server.url("/home.htm"));
}

// The data files are read while the splash shows, and the widgets take them
// then, so the load sequence finds them in place and does not fill them again.
TEST_F(MainWindowLoad, DataFilesReachTheWidgetsBeforeTheLoadSequence)
{
    writeFile(dataFile("MBCounter.dll"), " 1 \r\n");
    writeFile(dataFile("MBQV.dll"), "One\r\nhttp://one.example/\r\nTwo\r\nhttp://two.example/\r\n");
    writeFile(dataFile("NotesQV.dll"), "Buy milk\r\n");
    MainWindow& w = openWindow(false);
    w.hide();
    auto& list = widgetNamed<Gtk::TreeView>(w, "MBlist");
    auto& notes = widgetNamed<Gtk::TextView>(w, "txtNotes");
    ASSERT_TRUE(waitFor([&] { return list.get_model()->children().size() == 2; }));
    EXPECT_EQ(notes.get_buffer()->get_text(), "Buy milk");
    EXPECT_FALSE(w.get_visible());

    const Glib::RefPtr<Gtk::TreeModel> filled = list.get_model();
    w.show();
    w.RunLoadSequence();
    EXPECT_EQ(list.get_model(), filled);
    EXPECT_EQ(list.get_model()->children().size(), 2U);
    EXPECT_EQ(notes.get_buffer()->get_text(), "Buy milk");
    EXPECT_FALSE(notes.get_buffer()->get_modified());
}

// Until the user splits the window the bottom pane holds no page (and so no
// page process), though its address box shows the home page; the split
// loads it, and it is drawn.
TEST_F(MainWindowLoad, HiddenBottomPaneLoadsItsHomePageWhenFirstShown)
{
    server.route("/home.htm",
                 LoopbackServer::Response{.body = "<html><head><title>Home</title></head>"
                                                  "<body style=\"background:#cc3333\">home</body></html>"});
    MainWindow& w = openWindow();
    w.show();
    Pane& bottom = w.pane(PaneId::Bottom);
    ASSERT_TRUE(waitFor([&] { return !w.pane(PaneId::Top).browser().Busy(); }));
    spinFor(300ms);
    EXPECT_EQ(server.hits("/home.htm"), 1);
    EXPECT_EQ(bottom.addressText(), server.url("/home.htm"));
    EXPECT_EQ(bottom.browser().LocationURL(), server.url("/home.htm"));
    EXPECT_EQ(bottom.browser().LocationName(), "");

    w.layout().ClickSplit();
    w.applyLayout();
    ASSERT_TRUE(waitFor([&] { return !bottom.browser().Busy() && bottom.browser().LocationName() == "Home"; }));
    EXPECT_EQ(server.hits("/home.htm"), 2);
    Gtk::Widget& page = bottom.browserWidget();
    const auto centre = [&] {
        return drawnColourAt(page, page.get_allocated_width() / 2, page.get_allocated_height() / 2);
    };
    EXPECT_TRUE(waitFor([&] { return centre() == "cc3333"; })) << centre();

    // Merged and split again, it keeps its page: nothing loads a second time.
    w.layout().ClickMergeUp();
    w.applyLayout();
    w.layout().ClickSplit();
    w.applyLayout();
    spinFor(300ms);
    EXPECT_EQ(server.hits("/home.htm"), 2);
}

TEST_F(MainWindowLoad, SilentStatusSiteDelaysTheLoadAtMostTenSeconds)
{
    server.route("/ZelvoStatus.htm", LoopbackServer::Response{.never = true});
    const auto start = std::chrono::steady_clock::now();
    MainWindow& w = openWindow();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 13s);
    EXPECT_TRUE(w.layout().SidebarOpen());
    EXPECT_EQ(server.hits("/ZelvoUses.htm"), 1);
}

TEST_F(MainWindowLoad, ClosingWritesTheNotesAndZipFiles)
{
    writeFile(dataFile("ZipQV.dll"), "\"90210\"\r\n");
    writeFile(dataFile("NotesQV.dll"), "first\r\nsecond\r\n");
    MainWindow& w = openWindow();
    EXPECT_EQ(w.notesText(), "first\r\nsecond");
    std::filesystem::remove(dataFile("NotesQV.dll"));
    bool closing = false;
    w.onClosing = [&] { closing = true; };
    w.close();
    EXPECT_TRUE(waitFor([&] { return closing; }));
    EXPECT_EQ(savedFile("NotesQV.dll"), "first\r\nsecond\r\n");
    EXPECT_EQ(savedFile("ZipQV.dll"), "90210\r\n");
}

// Saves run on a thread of their own: a burst of changes and then the end of
// the window must still leave the last change on disk, and nothing else.
TEST_F(MainWindowLoad, ClosingRightAfterABurstOfChangesLeavesTheNewestDataOnDisk)
{
    MainWindow& w = openWindow();
    auto& add = widgetNamed<Gtk::Button>(w, "cmdTop");
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const std::string address = "http://www.site" + std::to_string(i) + ".example/";
        w.pane(PaneId::Top).setAddressText(address);
        add.clicked();
        expected += "Site" + std::to_string(i) + "\r\n" + address + "\r\n";
    }
    window.reset();
    EXPECT_EQ(readFile(dataFile("MBQV.dll")), expected);
    EXPECT_EQ(readFile(dataFile("MBCounter.dll")), " 39 \r\n");
    for (const auto& entry : std::filesystem::directory_iterator(dataFile("")))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
}

// The notes box shows every line break alike; what goes back to the file keeps
// the lone LFs the user did not touch, and unedited notes are the same bytes.
TEST_F(MainWindowLoad, ClosingKeepsTheNotesLineBreaksTheUserDidNotTouch)
{
    const struct {
        const char* what;
        std::string file;
        std::string typedAtTheEnd;
        std::string written;
    } cases[] = {
        {"unedited", "lone\nLF\r\nsecond\r\n", "", "lone\nLF\r\nsecond\r\n"},
        {"unedited, in Windows-1252", "\x93lone\x94\nLF\r\ncaf\xE9\r\n", "", "\x93lone\x94\nLF\r\ncaf\xE9\r\n"},
        {"a line typed at the end", "lone\nLF\r\nsecond\r\n", "\nmore", "lone\nLF\r\nsecond\r\nmore\r\n"},
    };
    for (const auto& c : cases) {
        writeFile(dataFile("NotesQV.dll"), c.file);
        MainWindow& w = openWindow();
        auto& notes = widgetNamed<Gtk::TextView>(w, "txtNotes");
        EXPECT_EQ(notes.get_buffer()->get_text().raw().find('\r'), std::string::npos) << c.what;
        if (!c.typedAtTheEnd.empty()) {
            notes.get_buffer()->place_cursor(notes.get_buffer()->end());
            notes.get_buffer()->insert_interactive_at_cursor(c.typedAtTheEnd);
        }
        bool closing = false;
        w.onClosing = [&] { closing = true; };
        w.close();
        EXPECT_TRUE(waitFor([&] { return closing; }));
        EXPECT_EQ(savedFile("NotesQV.dll"), c.written) << c.what;
        window.reset();
    }
}

// Long notes reach the box in two steps, so laying them out does not compete
// with the first page: the opening at once, read-only, then the whole text a
// moment later or as soon as the user clicks into the box. Unedited, they go
// back to the file as they came, whichever step the box is at.
TEST_F(MainWindowLoad, LongNotesReachTheBoxInTwoStepsAndGoBackUnchanged)
{
    std::string notesText; // lone LFs among the CR LFs; the file ends in CR LF, which the box does not show
    for (int i = 0; notesText.size() < 3 * kNotesShownAtOnceBytes; ++i)
        notesText += "Line " + std::to_string(i) + " of the notes, caf\xC3\xA9" + (i % 7 ? "\r\n" : "\n");
    notesText += "The last line";
    const std::string file = notesText + "\r\n";
    const std::string display = NotesText(notesText).display();
    for (const bool click : {false, true}) {
        writeFile(dataFile("NotesQV.dll"), file);
        MainWindow& w = openWindow();
        auto& notes = widgetNamed<Gtk::TextView>(w, "txtNotes");
        const std::string shown = notes.get_buffer()->get_text().raw();
        EXPECT_LE(shown.size(), kNotesShownAtOnceBytes);
        EXPECT_TRUE(display.compare(0, shown.size(), shown) == 0) << "the box starts with the notes' opening";
        EXPECT_FALSE(notes.get_editable());
        if (click) {
            ASSERT_TRUE(waitFor([&] { return notes.get_mapped(); }));
            spinFor(200ms);
            ASSERT_FALSE(notes.get_buffer()->get_text().raw() == display) << "the moment passed before the click";
            ASSERT_TRUE(clickOnScreen(notes, 20, 10));
            ASSERT_TRUE(waitFor([&] { return notes.has_focus(); }));
            const std::string afterClick = notes.get_buffer()->get_text().raw();
            EXPECT_TRUE(afterClick == display)
                << "the click found " << afterClick.size() << " of " << display.size() << " bytes";
        }
        EXPECT_TRUE(waitFor([&] { return notes.get_buffer()->get_text().raw() == display; }, 5s))
            << notes.get_buffer()->get_text().raw().size() << " of " << display.size() << " bytes in the box";
        EXPECT_TRUE(notes.get_editable());
        bool closing = false;
        w.onClosing = [&] { closing = true; };
        w.close();
        EXPECT_TRUE(waitFor([&] { return closing; }));
        EXPECT_TRUE(savedFile("NotesQV.dll") == file) << (click ? "after a click" : "after the wait");
        window.reset();
    }
}

} // namespace
} // namespace zelvo::test
