#include "browser/gtk/Pane.h"
#include "sidebar/NewsPage.h"
#include "support/MainWindowFixture.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <chrono>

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

// The program starts the first pane while the splash still shows and the
// window is hidden: the page loads then, and the load sequence does not load
// it a second time.
TEST_F(MainWindowLoad, FirstPaneStartedEarlyLoadsHiddenAndOnlyOnce)
{
    MainWindow& w = openWindow(false);
    w.hide();
    w.StartFirstPane();
    ASSERT_TRUE(waitFor([&] { return w.get_title() == "Home - brought to you by Velmarch Software"; }));
    EXPECT_FALSE(w.get_visible());
    EXPECT_EQ(server.hits("/home.htm"), 1);

    w.show();
    w.RunLoadSequence();
    EXPECT_TRUE(waitFor([&] { return server.hits("/home.htm") == 2; })); // the bottom pane's
    spinFor(300ms);
    EXPECT_EQ(server.hits("/home.htm"), 2);
    EXPECT_EQ(w.pane(PaneId::Top).addressText(), server.url("/home.htm"));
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

} // namespace
} // namespace zelvo::test
