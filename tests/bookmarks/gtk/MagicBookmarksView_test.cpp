#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "support/MainWindowFixture.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::test {
namespace {

constexpr guint kLeft = 1;
constexpr guint kRight = 3;

struct Entry {
    std::string caption;
    std::string address;
};

// Two CRLF lines for each entry, caption first, with no count or end mark.
std::string entriesFile(const std::vector<Entry>& entries)
{
    std::string out;
    for (const Entry& e : entries)
        out += e.caption + "\r\n" + e.address + "\r\n";
    return out;
}

// A number that is not negative gets a space where the minus would stand, and a space follows it:
// 0 gives " 0 ", -1 gives "-1 ".
std::string counterFile(int lastIndex)
{
    return (lastIndex < 0 ? "" : " ") + std::to_string(lastIndex) + " \r\n";
}

std::vector<Entry> numberedEntries(int count)
{
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"Site" + std::to_string(i), "http://www.site" + std::to_string(i) + ".example/"});
    return entries;
}

class MagicBookmarksList : public MainWindowTest {
protected:
    void writeEntries(const std::vector<Entry>& entries)
    {
        // The counter holds the last index and not the count: three entries give 2, none give -1.
        writeFile(dataFile("MBCounter.dll"), counterFile(static_cast<int>(entries.size()) - 1));
        writeFile(dataFile("MBQV.dll"), entriesFile(entries));
    }
    Gtk::TreeView& list() { return widgetNamed<Gtk::TreeView>(*window, "MBlist"); }
    Gtk::Button& button(const std::string& name) { return widgetNamed<Gtk::Button>(*window, name); }
    int rows() { return list().get_model()->children().size(); }
    std::string rowText(int i)
    {
        Gtk::TreePath path;
        path.push_back(i);
        Glib::ustring text;
        // Column 0 of the model holds the caption.
        list().get_model()->get_iter(path)->get_value(0, text);
        return text;
    }
    void select(int i)
    {
        Gtk::TreePath path;
        path.push_back(i);
        list().get_selection()->select(path);
    }
    GtkMenuShell* popupMenu()
    {
        // GTK owns the returned list, so it is not freed. Null means that no menu is attached.
        GList* menus = gtk_menu_get_for_attach_widget(GTK_WIDGET(list().gobj()));
        return menus ? GTK_MENU_SHELL(menus->data) : nullptr;
    }
    // Right-click on the list, then pick Delete from the menu as a click does.
    void deleteThroughMenu()
    {
        pressButton(list(), kRight);
        GtkMenuShell* menu = popupMenu();
        ASSERT_NE(menu, nullptr);
        // TRUE also closes the menu, as a real pick would.
        gtk_menu_shell_activate_item(menu, findWidget(GTK_WIDGET(menu), "mnuDelete"), TRUE);
    }
    void add(PaneId pane, const std::string& address)
    {
        // The button adds what the address box holds, so the text is set first.
        window->pane(pane).setAddressText(address);
        button(pane == PaneId::Top ? "cmdTop" : "cmdBottom").clicked();
    }
    std::string entries() const { return savedFile("MBQV.dll"); }
    std::string counter() const { return savedFile("MBCounter.dll"); }
};

TEST_F(MagicBookmarksList, FirstAddOnAFirstStartBecomesEntryZero)
{
    openWindow();
    add(PaneId::Top, " ");
    add(PaneId::Top, "");
    // Neither refused add may write a file, not even an empty one.
    EXPECT_FALSE(savedFileExists("MBQV.dll"));
    EXPECT_EQ(rows(), 0);

    add(PaneId::Top, "http://www.alpha.example/");
    EXPECT_EQ(counter(), " 0 \r\n");
    EXPECT_EQ(entries(), "Alpha\r\nhttp://www.alpha.example/\r\n");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rowText(0), "Alpha");
    EXPECT_TRUE(list().is_focus());
    // Focusing the list does not select anything by itself.
    EXPECT_FALSE(list().get_selection()->get_selected());
    // One add saves these other stores as well, although nothing in them changed.
    for (const std::string name : {"CaptionsQV.dll", "NotesQV.dll", "ZipQV.dll"})
        EXPECT_TRUE(savedFileExists(name)) << name;
}

TEST_F(MagicBookmarksList, DeletingTheSelectedMiddleEntryLeavesTwo)
{
    writeEntries(numberedEntries(3));
    openWindow();
    select(1);
    deleteThroughMenu();
    EXPECT_EQ(entries(), entriesFile({{"Site0", "http://www.site0.example/"}, {"Site2", "http://www.site2.example/"}}));
    EXPECT_EQ(counter(), " 1 \r\n");
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowText(1), "Site2");
    // The list shows no selection, yet index 1 is still remembered for the next Delete.
    EXPECT_FALSE(list().get_selection()->get_selected());

    // Without a new selection the next Delete takes the entry that moved up.
    deleteThroughMenu();
    EXPECT_EQ(entries(), entriesFile({{"Site0", "http://www.site0.example/"}}));
    EXPECT_EQ(counter(), " 0 \r\n");
}

TEST_F(MagicBookmarksList, DeleteWithNoSelectionSinceStartRemovesTheFirstEntry)
{
    writeEntries(numberedEntries(3));
    openWindow();
    // The remembered index starts at 0, so the first entry goes although no row is selected.
    deleteThroughMenu();
    EXPECT_EQ(entries(), entriesFile({{"Site1", "http://www.site1.example/"}, {"Site2", "http://www.site2.example/"}}));
}

TEST_F(MagicBookmarksList, DismissedMenuStillWritesAllFiveFilesAndKeepsTheSelection)
{
    writeEntries(numberedEntries(3));
    openWindow();
    // With the file gone, only a save after the menu closes can bring it back.
    std::filesystem::remove(dataFile("MBQV.dll"));
    select(2);
    pressButton(list(), kRight);
    // Closes the menu without a pick. The save may follow later, so the file is waited for.
    if (GtkMenuShell* menu = popupMenu())
        gtk_menu_shell_deactivate(menu);
    EXPECT_TRUE(waitFor([&] { return savedFileExists("MBQV.dll"); }));
    EXPECT_EQ(entries(), entriesFile(numberedEntries(3)));
    for (const std::string name : {"CaptionsQV.dll", "NotesQV.dll", "ZipQV.dll", "MBCounter.dll"})
        EXPECT_TRUE(savedFileExists(name)) << name;
    Gtk::TreePath path = list().get_model()->get_path(list().get_selection()->get_selected());
    EXPECT_EQ(path[0], 2);
}

// An address too long for a tooltip shows its start and its end.
TEST_F(MagicBookmarksList, TooltipShowsTheSelectedEntryNotTheOneUnderTheMouse)
{
    std::vector<Entry> entries = numberedEntries(3);
    const std::string longAddress = "http://www.site3.example/#" + std::string(100'000, 'Q') + "!end";
    entries.push_back({"Site3", longAddress});
    writeEntries(entries);
    openWindow();
    // Before a row is selected, the tooltip shows the last address loaded.
    const std::string shown = list().get_tooltip_text();
    EXPECT_EQ(shown, longAddress.substr(0, 256) + "\u2026" + longAddress.substr(longAddress.size() - 256));
    select(0);
    // The tooltip is read after a mouse move over the list, and it still has to follow row 0,
    // which was selected without the mouse.
    moveOver(list());
    EXPECT_EQ(list().get_tooltip_text(), "http://www.site0.example/");
}

// The file ends after the last entry's caption: that entry is listed, and the
// tooltip stays on the address read before it.
TEST_F(MagicBookmarksList, AShortFileLeavesTheTooltipOnTheLastAddressRead)
{
    // Last index 2 promises three entries, but the text ends after the third caption. The row
    // still appears, and the tooltip keeps the second entry's address.
    writeFile(dataFile("MBCounter.dll"), " 2 \r\n");
    writeFile(dataFile("MBQV.dll"), entriesFile(numberedEntries(2)) + "Site2\r\n");
    openWindow();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(rowText(2), "Site2");
    EXPECT_EQ(list().get_tooltip_text(), "http://www.site1.example/");
}

TEST_F(MagicBookmarksList, OpensInTheTopPaneOrInTheBottomPaneWhenOnlyItIsShown)
{
    server.route("/one.htm", LoopbackServer::Response{.body = "<html>one</html>"});
    server.route("/two.htm", LoopbackServer::Response{.body = "<html>two</html>"});
    writeEntries({{"One", server.url("/one.htm")}, {"Two", server.url("/two.htm")}});
    MainWindow& w = openWindow();

    select(0);
    // A double-click is a GDK event type of its own, not two single presses.
    pressButton(list(), kLeft, GDK_2BUTTON_PRESS);
    EXPECT_EQ(w.pane(PaneId::Top).addressText(), server.url("/one.htm"));
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Top).browser().LocationURL() == server.url("/one.htm"); }));

    ASSERT_TRUE(w.layout().ClickSplit());
    // Splitting and then merging up leaves the bottom pane alone, which makes it the target.
    ASSERT_TRUE(w.layout().ClickMergeUp());
    w.applyLayout();
    ASSERT_EQ(w.targetPane(), PaneId::Bottom);
    select(1);
    // Enter opens the selected entry just as the double-click did.
    pressKey(list(), GDK_KEY_Return);
    EXPECT_EQ(w.pane(PaneId::Bottom).addressText(), server.url("/two.htm"));
    EXPECT_TRUE(waitFor([&] { return w.pane(PaneId::Bottom).browser().LocationURL() == server.url("/two.htm"); }));
    EXPECT_TRUE(waitFor([&] { return server.hits("/two.htm") == 1; }));
}

TEST_F(MagicBookmarksList, EnterAfterDeletingTheSelectionOpensNothing)
{
    server.route("/one.htm", LoopbackServer::Response{.body = "<html>one</html>"});
    // After the delete, "One" moves to index 0, the very index still remembered. Enter must go by
    // the list's empty selection, or it would open this entry.
    writeEntries({{"Gone", server.url("/gone.htm")}, {"One", server.url("/one.htm")}});
    MainWindow& w = openWindow();
    select(0);
    deleteThroughMenu();
    pressKey(list(), GDK_KEY_Return);
    // A request that must not come cannot be waited for, so the test gives it 300 ms to show up.
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(server.hits("/one.htm"), 0);
    EXPECT_NE(w.pane(PaneId::Top).addressText(), server.url("/one.htm"));
}

TEST_F(MagicBookmarksList, AddButtonsFollowThePanesShown)
{
    MainWindow& w = openWindow();
    Gtk::Button& top = button("cmdTop");
    Gtk::Button& bottom = button("cmdBottom");
    // The buttons may settle a little after the layout changes, so their state is waited for.
    EXPECT_TRUE(waitFor([&] { return top.is_sensitive() && !bottom.is_sensitive(); }));
    ASSERT_TRUE(w.layout().ClickSplit());
    w.applyLayout();
    EXPECT_TRUE(waitFor([&] { return top.is_sensitive() && bottom.is_sensitive(); }));
    ASSERT_TRUE(w.layout().ClickMergeUp());
    w.applyLayout();
    EXPECT_TRUE(waitFor([&] { return !top.is_sensitive() && bottom.is_sensitive(); }));
    // Opening the sidebar enables both, and the rule settles them at once:
    // there is still no top pane to add from.
    w.OpenSidebar();
    // Checked without waiting, so a state that corrects itself later would fail.
    EXPECT_FALSE(top.is_sensitive());
    EXPECT_TRUE(bottom.is_sensitive());
    EXPECT_EQ(top.get_tooltip_text(), "Add bookmark from top browser");
    EXPECT_EQ(bottom.get_tooltip_text(), "Add bookmark from bottom browser");
}

// A long table reaches the list in steps while the window runs, so a start
// is never held up by it.
TEST_F(MagicBookmarksList, ALongTableFillsInStepsWhileTheSidebarIsClosed)
{
    writeEntries(numberedEntries(5000));
    openWindow(false);
    // The tooltip names the last entry as soon as the table is read.
    ASSERT_TRUE(waitFor([&] { return !list().get_tooltip_text().empty(); }));
    EXPECT_LT(rows(), 5000);
    ASSERT_TRUE(waitFor([&] { return rows() == 5000; }));
    EXPECT_EQ(rowText(0), "Site0");
    EXPECT_EQ(rowText(4999), "Site4999");
}

TEST_F(MagicBookmarksList, FullTableOfTenThousandRefusesAnAddAndStillDeletes)
{
    // Entries 0 to 9999 fill the table to its limit.
    writeEntries(numberedEntries(10000));
    openWindow();
    EXPECT_EQ(rows(), 10000);
    const std::string before = entries();

    add(PaneId::Top, "http://www.overflow.example/");
    EXPECT_EQ(rows(), 10000);
    EXPECT_EQ(entries(), before);
    Gtk::Window* message = nullptr;
    // The add has returned while its message is still up, so the box is searched for among the
    // open windows by type, visibility and title.
    for (Gtk::Window* w : Gtk::Window::list_toplevels())
        if (dynamic_cast<Gtk::MessageDialog*>(w) && w->get_visible() && w->get_title() == "Zelvo")
            message = w;
    ASSERT_NE(message, nullptr);
    message->hide();

    select(9990);
    list().scroll_to_row(list().get_model()->get_path(list().get_selection()->get_selected()));
    deleteThroughMenu();
    EXPECT_EQ(rows(), 9999);
    EXPECT_EQ(counter(), " 9998 \r\n");
    // The entries behind the gap moved up by one: Site9991 now stands at 9990, and the last index
    // fell from 9999 to 9998.
    EXPECT_EQ(rowText(9990), "Site9991");

    // The same address that was refused now fits, and it goes to the end, not into the gap.
    add(PaneId::Top, "http://www.overflow.example/");
    EXPECT_EQ(rows(), 10000);
    EXPECT_EQ(rowText(9999), "Overflow");
    EXPECT_EQ(counter(), " 9999 \r\n");
}

} // namespace
} // namespace zelvo::test
