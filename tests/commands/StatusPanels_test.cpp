/*
 * Checks the status bar's panel table and the lookup that turns a panel key into a command. The
 * table fixes the order, texts and widths, while the lookup works on the key alone. The two have
 * to agree, so the last loop sends each key of the table through the lookup.
 */
#include "commands/StatusPanels.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(StatusPanels, TableInOrder)
{
    struct Row {
        const char* key;
        const char* text;
        const char* tooltip;
        int width;
    };
    // The blanks at the end of the first two texts are part of the expected value. The progress
    // panel has no text.
    const Row rows[] = {
        {"ClearBooks", "Clear Bookmarks ", "Click here to erase all saved bookmarks", 1860},
        {"Internet", "Internet Options ", "Click here to change all internet options", 1890},
        {"Email", "Email Page", "Click here to email the current web page", 1200},
        {"QL", "Quick Bookmarks", "Click here for Quick Bookmarks", 1620},
        {"PBar", "", "Loading web page", 10105},
        {"Status", "Status: Zelvo is up to date", "Click here to download updates if needed", 2100},
        {"Donate", "Tip Jar", "Thank you so much for your support", 1000},
        {"Help", "Help", "Click for help", 900},
    };
    const auto& panels = statusPanels();
    for (int i = 0; i < kStatusPanelCount; ++i) {
        SCOPED_TRACE(i);
        // Panel numbers start at 1 while the array starts at 0, so PBar at position 4 is panel 5.
        EXPECT_EQ(panels[i].index, i + 1);
        EXPECT_EQ(panels[i].key, rows[i].key);
        EXPECT_EQ(panels[i].text, rows[i].text);
        EXPECT_EQ(panels[i].tooltip, rows[i].tooltip);
        EXPECT_EQ(panels[i].widthTwips, rows[i].width);
    }
}

TEST(StatusPanels, DispatcherIgnoresCase)
{
    struct Case {
        const char* key;
        StatusCommand command;
    };
    // Case is ignored, but the whole key has to match: a trailing blank or a shortened key gives
    // None.
    const Case cases[] = {
        {"QL", StatusCommand::QuickBookmarks},
        {"ql", StatusCommand::QuickBookmarks},
        {"Help", StatusCommand::Help},
        {"HELP", StatusCommand::Help},
        {"Internet", StatusCommand::InternetOptions},
        {"Donate", StatusCommand::TipJar},
        {"Email", StatusCommand::EmailPage},
        {"status", StatusCommand::UpdateStatus},
        {"ClearBooks", StatusCommand::ClearBookmarks},
        {"Clearbooks", StatusCommand::ClearBookmarks},
        {"PBar", StatusCommand::None},
        {"", StatusCommand::None},
        {"Help ", StatusCommand::None},
        {"Q", StatusCommand::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandForPanelKey(c.key), c.command) << c.key;
    // The progress panel must have no command and every other panel must have one, so a new panel
    // without a lookup entry fails here.
    for (const StatusPanel& panel : statusPanels())
        EXPECT_EQ(commandForPanelKey(panel.key) == StatusCommand::None, panel.index == kProgressPanelIndex);
}

} // namespace
} // namespace zelvo
