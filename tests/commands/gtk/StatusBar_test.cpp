/*
 * Drives the status bar through real clicks and progress events and checks the panels, the windows
 * and boxes they open, the bookmark files and the update check. The main window loads its status
 * page from a local server at start-up, so a test that needs another answer sets the route before
 * `open()`. Later answers are set by replacing the route and checking again. Sizes are mostly
 * compared in twips, and only after GTK has laid the widgets out.
 */
#include "commands/gtk/CommandsTestSupport.h"

#include "app/UserDataStore.h"
#include "browser/engine/WebViewControl.h"
#include "commands/TipJar.h"
#include "commands/UpdateCheck.h"
#include "commands/gtk/HelpWindow.h"
#include "commands/gtk/QuickBookmarksWindow.h"

#include <gtest/gtest.h>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

class StatusBarTest : public CommandsTest {
protected:
    // Loads the status page into webstatus again and runs the check.
    void recheck()
    {
        bool done = false;
        // Set before Navigate so that the end of the load cannot be missed.
        window->webstatus().DownloadComplete = [&] { done = true; };
        window->webstatus().Navigate(addresses().makerPage("ZelvoStatus.htm"));
        ASSERT_TRUE(waitFor([&] { return done; }));
        // Detached because the callback writes to a local variable of this call.
        window->webstatus().DownloadComplete = nullptr;
        // Closed first, so that a sidebar found open afterwards was opened by the check itself.
        window->CloseSidebar();
        bar().CheckForUpdate();
    }
};

TEST_F(StatusBarTest, PanelsKeepTheirTextsAndThePbarPanelTakesTheRest)
{
    open();
    // Panel 5 takes whatever width the others leave, so a width above 0 shows that the layout has
    // been worked out.
    ASSERT_TRUE(waitFor([&] { return bar().panelWidthTwips(5) > 0; }));
    EXPECT_EQ(bar().panelText(1), "Clear Bookmarks ");
    EXPECT_EQ(bar().panelButton(4).get_tooltip_text(), "Click here for Quick Bookmarks");
    EXPECT_EQ(bar().panelButton(1).get_name(), "ClearBooks");
    int sum = 0;
    for (int i = 1; i <= 8; ++i)
        sum += bar().panelWidthTwips(i);
    // An inch has 1440 twips, which makes 15 per pixel at 96 dpi; the sum may be off by one pixel
    // at that scale.
    EXPECT_NEAR(sum, pixelsToTwips(bar().widget().get_allocated_width()), 15);
    EXPECT_EQ(bar().widget().get_allocated_height(), 20);
}

TEST_F(StatusBarTest, ANarrowWindowCutsThePanelsOffInsteadOfGrowing)
{
    MainWindow& w = open();
    w.resize(300, 400);
    // The panels before it use up the narrow window, so panel 5 ends with width 0, and its frame
    // is hidden instead of the window being forced wider.
    ASSERT_TRUE(waitFor([&] { return w.get_allocated_width() < 400 && bar().panelWidthTwips(5) == 0; }));
    EXPECT_LT(bar().widget().get_allocated_width(), 400);
    EXPECT_FALSE(bar().panelButton(5).get_parent()->get_visible());
}

TEST_F(StatusBarTest, ProgressEventsFitTheBarOverThePbarPanel)
{
    open();
    ASSERT_TRUE(waitFor([&] { return bar().panelWidthTwips(5) > 0; }));
    Gtk::Widget& frame = *bar().panelButton(5).get_parent();
    bar().progressChanged(5000, 10000);
    EXPECT_DOUBLE_EQ(bar().ProgressBar1().get_fraction(), 0.5);
    // The box that is placed over the panel sits two levels above the progress bar, so this path
    // must follow any change in how the bar is nested.
    Gtk::Widget& box = *bar().ProgressBar1().get_parent()->get_parent();
    // The box gets its new width in a later layout pass, so position and size can only be compared
    // after waiting.
    ASSERT_TRUE(waitFor([&] { return box.get_allocated_width() == frame.get_allocated_width(); }));
    EXPECT_TRUE(box.get_visible());
    EXPECT_EQ(box.get_allocation().get_x(), frame.get_allocation().get_x());
    // A maximum of 0 gives no ratio, so the fraction stays at the 5000/10000 of the earlier event.
    // The progress of -1 further down resets it to 0.
    bar().progressChanged(500, 0);
    EXPECT_DOUBLE_EQ(bar().ProgressBar1().get_fraction(), 0.5);
    bar().progressChanged(-1, 10000);
    EXPECT_DOUBLE_EQ(bar().ProgressBar1().get_fraction(), 0.0);
    bar().collapseProgressBar();
    EXPECT_TRUE(box.get_visible()); // the model still holds the fitted place
}

TEST_F(StatusBarTest, PanelKeysRunTheirCommands)
{
    server.route("/ZelvoHelp/ZelvoHelp4Pro.htm", LoopbackServer::Response{.body = "<html><title>Help</title></html>"});
    open();
    click(5);
    // Clicking the progress panel should do nothing, and a late box or window needs a moment to
    // show itself.
    spinFor(50ms);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(commands().frmQL(), nullptr);

    click(4);
    QuickBookmarksWindow* ql = commands().frmQL();
    ASSERT_NE(ql, nullptr);
    // A second click must bring back the same window, not create another one.
    click(4);
    EXPECT_EQ(commands().frmQL(), ql);
    EXPECT_EQ(ql->get_transient_for(), window.get());

    click(8);
    ASSERT_NE(commands().frmHelp(), nullptr);
    EXPECT_TRUE(waitFor([&] { return server.hits("/ZelvoHelp/ZelvoHelp4Pro.htm") == 1; }));
    HelpWindow* help = commands().frmHelp();
    click(8);
    // Gives an unwanted second request time to reach the server before the hits are counted.
    spinFor(200ms);
    EXPECT_EQ(commands().frmHelp(), help);
    EXPECT_EQ(server.hits("/ZelvoHelp/ZelvoHelp4Pro.htm"), 1);

    // The start-up check found no update, so this click checks again and reports the result in a
    // box.
    click(6);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].box.text, "No updates are available. Zelvo is up to date!");
    EXPECT_EQ(boxes.shown[0].box.title, "Zelvo");
    EXPECT_EQ(boxes.shown[0].box.icon, MessageIcon::Information);
    EXPECT_EQ(boxes.shown[0].box.buttons, MessageButtons::Ok);
}

TEST_F(StatusBarTest, ClosingTheHelpWindowDropsItsWebView)
{
    server.route("/ZelvoHelp/ZelvoHelp4Pro.htm", LoopbackServer::Response{.body = "<html><title>Help</title></html>"});
    open();
    click(8);
    ASSERT_NE(commands().frmHelp(), nullptr);
    // Both conditions are needed: a view may also be idle before its load has begun, and the hit
    // alone does not mean the load is over.
    EXPECT_TRUE(waitFor([&] {
        return !commands().frmHelp()->WebBrowser1().Busy() && server.hits("/ZelvoHelp/ZelvoHelp4Pro.htm") == 1;
    }));
    EXPECT_EQ(commands().frmHelp()->WebBrowser1().LocationURL(), server.url("/ZelvoHelp/ZelvoHelp4Pro.htm"));
    commands().frmHelp()->close();
    EXPECT_TRUE(waitFor([&] { return commands().frmHelp() == nullptr; }));
    click(8);
    // A second hit proves that reopening builds a new web view that loads the page again, instead
    // of showing the old one.
    EXPECT_TRUE(waitFor([&] { return server.hits("/ZelvoHelp/ZelvoHelp4Pro.htm") == 2; }));
}

TEST_F(StatusBarTest, AClickOnTheProgressBarOpensQuickBookmarks)
{
    open();
    bar().progressChanged(30, 0);
    Gtk::Widget& box = *bar().ProgressBar1().get_parent()->get_parent();
    GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
    // gdk_event_free releases the event's window, so the event needs a reference of its own;
    // without it the status bar's window would lose one too many.
    press->button.window = GDK_WINDOW(g_object_ref(bar().widget().get_window()->gobj()));
    press->button.button = 1;
    // Hands the press straight to the box, with no pointer or display server involved.
    box.event(press);
    gdk_event_free(press);
    EXPECT_NE(commands().frmQL(), nullptr);
}

// Fills a slot in both bars and two magic bookmarks, with the last index on the second of them, so
// each part that clearing must empty starts out filled.
UserData someBookmarks()
{
    UserData data;
    data.TopBar[0] = {"Example", "http://example.test/"};
    data.BottomBar[25] = {"Other", "http://other.test/"};
    data.MagicBookmarks = {{"Magic", "http://magic.test/"}, {"More", "http://more.test/"}};
    data.LastMagicBookmarkIndex = 1;
    return data;
}

TEST_F(StatusBarTest, ClearBookmarksAnsweredNoChangesNothing)
{
    // Works on the same directory as the window. It saves before `open()`, so the bookmarks are
    // already on disk when the window starts.
    const UserDataStore store{DataDirectory(dataFile("").parent_path())};
    ASSERT_TRUE(store.SaveUserData(someBookmarks()).ok());
    // Taken before the window opens, to compare the files byte for byte after the answer No.
    const std::string captions = readFile(dataFile("CaptionsQV.dll"));
    const std::string magic = readFile(dataFile("MBQV.dll"));
    open();
    // Must be set before the click, because the box is answered while the click is being handled.
    boxes.answer = MessageAnswer::No;
    click(1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const MessageBox& box = boxes.shown[0].box;
    EXPECT_EQ(box.text, "Are you sure you want to clear all of your bookmarks?");
    EXPECT_EQ(box.title, "Zelvo");
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.icon, MessageIcon::Question);
    EXPECT_EQ(savedFile("CaptionsQV.dll"), captions);
    EXPECT_EQ(savedFile("MBQV.dll"), magic);
    // Saving writes what the window holds in memory. Had the answer No emptied that but not the
    // files, the loss would reach the disk here and show up in the last line.
    window->SaveUserData();
    window->finishSaves();
    EXPECT_EQ(store.LoadAll().TopBar[0].address, "http://example.test/");
}

TEST_F(StatusBarTest, ClearBookmarksAnsweredYesEmptiesTheDataFiles)
{
    const UserDataStore store{DataDirectory(dataFile("").parent_path())};
    ASSERT_TRUE(store.SaveUserData(someBookmarks()).ok());
    open();
    boxes.answer = MessageAnswer::Yes;
    click(1);
    // The files may only be read once pending saves are done.
    window->finishSaves();
    const UserData saved = store.LoadAll();
    EXPECT_EQ(saved.TopBar, BookmarkBar{});
    EXPECT_EQ(saved.BottomBar, BookmarkBar{});
    EXPECT_TRUE(saved.MagicBookmarks.empty());
    // With an empty list there is no last bookmark, which is stored as -1.
    EXPECT_EQ(saved.LastMagicBookmarkIndex, -1);
}

TEST_F(StatusBarTest, CheckForUpdateSetsTheStatusPanelAndAlwaysOpensTheSidebar)
{
    struct Case {
        LoopbackServer::Response page;
        std::string text;
        int width;
    };
    // The number in the first paragraph decides: 124 counts as newer, 123 and 099 do not. Without
    // a paragraph, or with an error status around an otherwise good page, the state is unknown.
    // Each text comes with its own panel width.
    const Case cases[] = {
        {{.body = "<html><body><P>124</P></body></html>"}, "Update available", 2000},
        {{.body = "<html><body><P>123</P></body></html>"}, "Zelvo is up to date", 2100},
        {{.body = "<html><body><p>099</p></body></html>"}, "Zelvo is up to date", 2100},
        {{.body = "<html><body>124</body></html>"}, "Update status unknown", 2300},
        {{.status = 500, .body = "<html><body><P>124</P></body></html>"}, "Update status unknown", 2300},
    };
    MainWindow& w = open();
    EXPECT_EQ(bar().panelText(6), "Zelvo is up to date"); // the start-up check
    EXPECT_TRUE(w.layout().SidebarOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.body);
        server.route("/ZelvoStatus.htm", c.page);
        recheck();
        EXPECT_EQ(bar().panelText(6), c.text);
        EXPECT_EQ(bar().panelWidthTwips(6), c.width);
        EXPECT_TRUE(w.layout().SidebarOpen());
    }
}

TEST_F(StatusBarTest, StatusClickDownloadsAnUpdateOrChecksAgain)
{
    // Set before `open()`, because the start-up check already asks for this page.
    server.route("/ZelvoStatus.htm", LoopbackServer::Response{.status = 404});
    MainWindow& w = open();
    EXPECT_EQ(bar().panelText(6), "Update status unknown");
    server.route("/ZelvoStatus.htm", LoopbackServer::Response{.body = "<html><body><P>124</P></body></html>"});
    // Closed so that the later check can tell whether the click opened it. Unlike CheckForUpdate,
    // a check started from the panel leaves the sidebar shut.
    w.CloseSidebar();
    click(6);
    EXPECT_TRUE(waitFor([&] { return bar().panelText(6) == "Update available"; }));
    EXPECT_EQ(bar().panelWidthTwips(6), 2000);
    EXPECT_FALSE(w.layout().SidebarOpen());

    server.route("/ZelvoQV.zip", LoopbackServer::Response{.contentType = "application/zip", .body = "PK"});
    // The same panel now says that an update is available, so this click fetches the archive
    // instead of checking again, and no box appears.
    click(6);
    EXPECT_TRUE(waitFor([&] { return server.hits("/ZelvoQV.zip") == 1; }));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StatusBarTest, TipJarSendsTheTargetPaneToTheDonationPageAndThanks)
{
    server.route("/cgi-bin/webscr", LoopbackServer::Response{.body = "<html><title>Tip</title></html>"});
    open();
    // A start-up load still running could change the address box between the two readings.
    waitForPaneIdle(PaneId::Top);
    const std::string before = pane(PaneId::Top).addressText();
    click(7);
    // The pane navigates, but its address box keeps the old text right after the click.
    EXPECT_EQ(pane(PaneId::Top).addressText(), before);
    EXPECT_TRUE(waitFor([&] { return server.hits("/cgi-bin/webscr") == 1; }));
    std::string request;
    // Other pages are requested too; if several match, the last one is kept.
    for (const std::string& r : server.requests())
        if (r.starts_with("/cgi-bin/webscr"))
            request = r;
    // As the browser sends it: "%2e" and "%2d" are plain "." and "-" on the wire.
    EXPECT_EQ(request,
              "/cgi-bin/webscr?cmd=_xclick&business=tips%40example.org&amount=&no_shipping=2&no_note=1"
              "&tax=0&currency_code=USD&bn=PP-DonationsBF&charset=UTF-8");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].box.text, tipJarThankYouText());
    EXPECT_EQ(boxes.shown[0].box.title, "Zelvo");
    EXPECT_EQ(boxes.shown[0].box.icon, MessageIcon::None);
}

} // namespace
} // namespace zelvo::test
