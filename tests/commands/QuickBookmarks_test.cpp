/*
 * Checks the table of quick bookmark buttons and the arithmetic that centres their window over the
 * main one. The table holds 28 buttons in row order, four to a row, so an index fixes both the
 * grid cell and the position in twips. A button that opens a site has an address, and one with
 * another action has none.
 */
#include "commands/QuickBookmarks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zelvo {
namespace {

TEST(QuickBookmarks, GridOfButtons)
{
    // The steps are uneven, for example 1995, 1980 and 1995 across, so positions are looked up and
    // not computed. Button 25 is row 6, column 1, at 1995 by 3240.
    const int columns[] = {0, 1995, 3975, 5970};
    const int rows[] = {0, 555, 1110, 1650, 2175, 2700, 3240};
    const auto& buttons = quickBookmarkButtons();
    std::set<std::string_view> names;
    for (int i = 0; i < kQuickBookmarkButtonCount; ++i) {
        const QuickBookmarkButton& b = buttons[i];
        SCOPED_TRACE(std::string(b.name));
        EXPECT_EQ(b.row, i / 4);
        EXPECT_EQ(b.column, i % 4);
        EXPECT_EQ(b.leftTwips, columns[i % 4]);
        EXPECT_EQ(b.topTwips, rows[i / 4]);
        EXPECT_FALSE(b.tooltip.empty());
        names.insert(b.name);
        const bool site = b.action == QuickBookmarkAction::OpenSite;
        EXPECT_EQ(site, !b.address.empty());
        if (site) {
            EXPECT_TRUE(b.address.starts_with("https://") || b.address.starts_with("http://"));
            // The search starts behind the two slashes of the scheme, so even a trailing slash
            // after the host fails the check.
            EXPECT_EQ(b.address.find('/', b.address.find("//") + 2), std::string_view::npos); // home page
        }
    }
    EXPECT_EQ(names.size(), 28u);
}

// Row 5 starts at 2700 twips and row 6 at 3240, so the last loop needs a client height above 2700
// and at most 3240.
TEST(QuickBookmarks, SpotChecks)
{
    struct Case {
        int index;
        const char* name;
        const char* tooltip;
        QuickBookmarkAction action;
    };
    const Case cases[] = {
        {0, "cmdNews", "All the news", QuickBookmarkAction::OpenSite},
        {3, "Command3", "Get your site here now!", QuickBookmarkAction::ShowSubmissionRules},
        {16, "cmdmovie", "Get off the computer for a change and see a movie", QuickBookmarkAction::OpenSite},
        {24, "Command1", "Get your site here now!", QuickBookmarkAction::ShowSubmissionRules},
        {25, "Command2", "Here too", QuickBookmarkAction::ShowSubmissionRules},
        {26, "cmdEnt", "Nothing but games.", QuickBookmarkAction::OpenSite},
        {27, "Command4", "Don't forget me", QuickBookmarkAction::ShowSubmissionRules},
    };
    for (const Case& c : cases) {
        const QuickBookmarkButton& b = quickBookmarkButtons()[c.index];
        EXPECT_EQ(b.name, c.name);
        EXPECT_EQ(b.tooltip, c.tooltip);
        EXPECT_EQ(b.action, c.action);
    }
    // Only the first-row submission button lies inside the client area.
    for (const QuickBookmarkButton& b : quickBookmarkButtons())
        EXPECT_EQ(b.topTwips < kQuickBookmarksClientHeightTwips, b.row < 6);
}

TEST(QuickBookmarks, CentredOverTheMainWindow)
{
    struct Case {
        int left, top, width, height, ownW, ownH, x, y;
    };
    // Half the size difference is added to the main window's corner: 19200 - 8055 is 11145, half
    // of it 5572.5, which gives 5573. In the last row, -120 + (1000 - 200) / 2 is 280.
    const Case cases[] = {
        {0, 0, 19200, 14400, 8055, 3630, 5573, 5385}, // halves round away from zero
        {1500, 300, 8000, 4000, 8000, 4000, 1500, 300},
        {0, 0, 3000, 2000, 8000, 4000, -2500, -1000}, // bigger than the main window
        {-120, -90, 1000, 600, 200, 100, 280, 160},
    };
    for (const Case& c : cases) {
        const WindowPlace p = centreOver(c.left, c.top, c.width, c.height, c.ownW, c.ownH);
        EXPECT_EQ(p.left, c.x);
        EXPECT_EQ(p.top, c.y);
    }
}

} // namespace
} // namespace zelvo
