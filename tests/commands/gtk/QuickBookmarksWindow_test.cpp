/*
 * Exercises the window of site buttons that opens from the status bar: its layout, the pane a site
 * loads in, the way to the rules dialog and the drawn banners. The site addresses are mapped to
 * the local server, so a click can be followed into a real page load without leaving the machine.
 * Which pane loads the site depends on the arrangement of the main window at the time of the
 * click.
 */
#include "commands/gtk/CommandsTestSupport.h"

#include "commands/gtk/QuickBookmarksWindow.h"
#include "commands/gtk/RulesDialog.h"

#include <gtest/gtest.h>

namespace zelvo::test {
namespace {

class QuickBookmarksTest : public CommandsTest {
protected:
    // commands() no longer reports this window once a site or submission button is clicked, so do
    // not use the returned reference after such a click.
    QuickBookmarksWindow& openQuickBookmarks()
    {
        open();
        // The fixed sites are outside addresses: send them to the local server.
        commands().setSiteAddressMap([this](std::string_view address) {
            return server.url("/site/" + std::string(address.substr(address.find("://") + 3)));
        });
        server.route("/site/www.cnn.com", LoopbackServer::Response{.body = "<html><title>News</title></html>"});
        click(4);
        return *commands().frmQL();
    }
};

TEST_F(QuickBookmarksTest, TheWindowShowsTwentyEightButtonsAndHidesTheSeventhRow)
{
    QuickBookmarksWindow& ql = openQuickBookmarks();
    EXPECT_EQ(ql.get_title(), "Quick Bookmarks");
    EXPECT_TRUE(ql.get_skip_taskbar_hint());
    EXPECT_FALSE(ql.get_resizable());
    // GTK reports a width of 1 until a widget has been allocated, so the positions below mean
    // nothing before this.
    ASSERT_TRUE(waitFor([&] { return ql.button("cmdNews")->get_allocated_width() > 1; }));
    int clientW = 0, clientH = 0;
    ql.get_child()->get_size_request(clientW, clientH);
    EXPECT_EQ(clientW, 531);
    EXPECT_EQ(clientH, 216);
    for (const QuickBookmarkButton& b : quickBookmarkButtons()) {
        Gtk::Button* button = ql.button(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->get_tooltip_text().raw(), b.tooltip);
        // Rows count from 0, so row 6 is the seventh. Its buttons must start at or below the
        // client height of 216, and those of the other rows above it.
        EXPECT_EQ(button->get_allocation().get_y() >= clientH, b.row == 6) << b.name;
    }
    EXPECT_EQ(ql.button("cmdNews")->get_allocated_width(), 133);
}

TEST_F(QuickBookmarksTest, WithBothPanesASiteOpensInTheTopPaneAndCloses)
{
    QuickBookmarksWindow& ql = openQuickBookmarks();
    waitForPaneIdle(PaneId::Bottom);
    window->layout().ArrangeBothPanes();
    window->applyLayout();
    ql.button("cmdNews")->clicked();
    EXPECT_EQ(commands().frmQL(), nullptr);
    EXPECT_EQ(pane(PaneId::Top).addressText(), server.url("/site/www.cnn.com"));
    // The address box changes at once, while the browser's own location follows only when the load
    // gets going.
    EXPECT_TRUE(waitFor([&] { return pane(PaneId::Top).browser().LocationURL() == server.url("/site/www.cnn.com"); }));
    EXPECT_NE(pane(PaneId::Bottom).browser().LocationURL(), server.url("/site/www.cnn.com"));
}

TEST_F(QuickBookmarksTest, WithOnlyTheBottomPaneASiteOpensThere)
{
    QuickBookmarksWindow& ql = openQuickBookmarks();
    waitForPaneIdle(PaneId::Bottom);
    window->layout().ArrangeBottomOnly();
    window->applyLayout();
    ql.button("cmdNews")->clicked();
    EXPECT_EQ(commands().frmQL(), nullptr);
    EXPECT_EQ(pane(PaneId::Bottom).addressText(), server.url("/site/www.cnn.com"));
    EXPECT_TRUE(
        waitFor([&] { return pane(PaneId::Bottom).browser().LocationURL() == server.url("/site/www.cnn.com"); }));
    EXPECT_NE(pane(PaneId::Top).browser().LocationURL(), server.url("/site/www.cnn.com"));
}

TEST_F(QuickBookmarksTest, ASubmissionButtonClosesAndShowsTheRules)
{
    QuickBookmarksWindow& ql = openQuickBookmarks();
    ql.button("Command3")->clicked();
    EXPECT_EQ(commands().frmQL(), nullptr);
    ASSERT_NE(commands().Form2(), nullptr);
    EXPECT_EQ(commands().Form2()->get_transient_for(), window.get());
    // The rules dialog is still open here and must not keep the status bar from opening the window
    // again.
    click(4);
    EXPECT_NE(commands().frmQL(), nullptr);
}

TEST_F(QuickBookmarksTest, BannersAreDrawnAtTheButtonSize)
{
    // Goes through the whole table, including the hidden row, so a new entry without a drawable
    // banner fails here.
    for (const QuickBookmarkButton& b : quickBookmarkButtons()) {
        const auto picture = drawBanner(b, 133, 37);
        ASSERT_TRUE(picture) << b.name;
        EXPECT_EQ(picture->get_width(), 133);
        EXPECT_EQ(picture->get_height(), 37);
    }
    EXPECT_EQ(bannerTitle(quickBookmarkButtons()[0]), "cnn.com");
}

} // namespace
} // namespace zelvo::test
