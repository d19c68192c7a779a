/*
 * Exercises the bookmark table by itself, with no window: add, delete, clear, load, and the
 * lookups behind opening and tooltips. Each test drives one default-constructed table by calls and
 * reads the outcome back through Table() and LastMagicBookmarkIndex(). The selection is kept apart
 * from the entries and starts at 0, so what Delete removes depends on earlier Select and Delete
 * calls. A last test runs the enabling rule for the two add buttons, a free function that needs no
 * table.
 */
#include "bookmarks/MagicBookmarks.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

// An accepted add asks the caller to save and to focus the list. Whole results are compared, so
// one flag too many fails as well.
constexpr MagicBookmarkAddResult kAdded{.added = true, .save = true, .focusList = true};

class MagicBookmarksTest : public ::testing::Test {
protected:
    void addThree()
    {
        // ASSERT_EQ leaves only this helper when it fails; the calling test runs on.
        for (const char* a : {"http://www.one.org/", "http://www.two.org/", "http://www.three.org/"})
            ASSERT_EQ(magic.Add(a), kAdded);
    }

    MagicBookmarks magic;
};

TEST_F(MagicBookmarksTest, FirstAddOnAFirstStartBecomesEntryZero)
{
    // nullopt means no table yet, which differs from the -1 of an emptied one.
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), std::nullopt);
    EXPECT_EQ(magic.SelectedMagicBookmark(), 0);
    EXPECT_EQ(magic.Add("http://www.example.org/"), kAdded);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), 0);
    EXPECT_EQ(magic.Table(), (MagicBookmarkTable{{"Example", "http://www.example.org/"}}));
}

TEST_F(MagicBookmarksTest, EmptyOrSingleSpaceAddsNothing)
{
    EXPECT_EQ(magic.Add(""), MagicBookmarkAddResult{});
    EXPECT_EQ(magic.Add(" "), MagicBookmarkAddResult{});
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), std::nullopt);
    EXPECT_TRUE(magic.Table().empty());

    EXPECT_EQ(magic.Add(" http://www.example.org/"), kAdded);
    // Only "" and " " are refused. Two spaces are stored untrimmed, with an empty caption.
    EXPECT_EQ(magic.Add("  "), kAdded);
    EXPECT_EQ(magic.Table(), (MagicBookmarkTable{{"", " http://www.example.org/"}, {"", "  "}}));
}

TEST_F(MagicBookmarksTest, DeleteTheMiddleOfThree)
{
    addThree();
    magic.Select(1);
    // Delete returns the removed index. "Three" moves from 2 to 1, and the last index drops from 2
    // to 1.
    EXPECT_EQ(magic.Delete(), 1);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), 1);
    EXPECT_EQ(magic.SelectedMagicBookmark(), 1);
    EXPECT_EQ(magic.Table(), (MagicBookmarkTable{{"One", "http://www.one.org/"}, {"Three", "http://www.three.org/"}}));

    // The selection is kept, so a second delete takes the entry that moved up.
    EXPECT_EQ(magic.Delete(), 1);
    EXPECT_EQ(magic.Table(), (MagicBookmarkTable{{"One", "http://www.one.org/"}}));
    // Selection 1 now lies past last index 0, so nothing is removed.
    EXPECT_EQ(magic.Delete(), std::nullopt);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), 0);
}

TEST_F(MagicBookmarksTest, DeleteWithoutASelectionRemovesTheFirst)
{
    addThree();
    EXPECT_EQ(magic.Delete(), 0);
    EXPECT_EQ(magic.Table().front().caption, "Two");

    // -1 is no selection at all, unlike the initial 0, so Delete leaves both entries.
    magic.Select(-1);
    EXPECT_EQ(magic.Delete(), std::nullopt);
    EXPECT_EQ(magic.Table().size(), 2u);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), 1);
}

TEST_F(MagicBookmarksTest, FullTableRefusesAndKeepsEveryEntry)
{
    MagicBookmarkTable table(kMagicBookmarkCapacity, MagicBookmark{"X", "http://x/"});
    // A distinct last entry would reveal an add that overwrote the final slot.
    table.back() = {"Last", "http://last/"};
    // The index 42 contradicts the entries; their number wins.
    magic.Load(table, 42);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), kMagicBookmarkCapacity - 1);

    EXPECT_EQ(magic.Add("http://www.new.org/"), (MagicBookmarkAddResult{.full = true}));
    EXPECT_EQ(magic.Table(), table);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), kMagicBookmarkCapacity - 1);
    EXPECT_NE(kMagicBookmarksFullMessage.find("10000"), std::string_view::npos);

    magic.Select(kMagicBookmarkCapacity - 1);
    EXPECT_EQ(magic.Delete(), kMagicBookmarkCapacity - 1);
    EXPECT_EQ(magic.Add("http://www.new.org/"), kAdded);
    EXPECT_EQ(magic.Table().back(), (MagicBookmark{"New", "http://www.new.org/"}));
}

TEST_F(MagicBookmarksTest, ClearThenAdd)
{
    addThree();
    magic.Clear();
    EXPECT_TRUE(magic.Table().empty());
    // Clear leaves -1, from which the next add counts up to 0.
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), -1);
    EXPECT_EQ(magic.Delete(), std::nullopt);
    EXPECT_EQ(magic.Add("http://www.again.org/"), kAdded);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), 0);
    EXPECT_EQ(magic.Table().front().caption, "Again");
}

TEST_F(MagicBookmarksTest, LoadKeepsTheIndexInStepWithTheEntries)
{
    magic.Load({}, std::nullopt);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), std::nullopt);
    // With no entries, index 3 becomes -1; with two entries, a missing index becomes 1.
    magic.Load({}, 3);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), -1);
    magic.Load({{"A", "a"}, {"B", "b"}}, std::nullopt);
    EXPECT_EQ(magic.LastMagicBookmarkIndex(), 1);
    EXPECT_EQ(magic.TooltipAfterLoad(), "b");
    magic.Load({}, -1);
    EXPECT_EQ(magic.TooltipAfterLoad(), std::nullopt);
    // The file ended before the last address: the one before it stays.
    magic.Load({{"A", "a"}, {"B", ""}}, 1, true);
    EXPECT_EQ(magic.TooltipAfterLoad(), "a");
    // A single entry cut short has no earlier address to fall back on.
    magic.Load({{"A", ""}}, 0, true);
    EXPECT_EQ(magic.TooltipAfterLoad(), std::nullopt);
}

TEST_F(MagicBookmarksTest, OpenAndTooltipFollowTheListSelection)
{
    addThree();
    EXPECT_EQ(magic.AddressToOpen(2), "http://www.three.org/");
    // A missing, negative or past-the-end index gives nullopt instead of an entry.
    EXPECT_EQ(magic.AddressToOpen(std::nullopt), std::nullopt);
    EXPECT_EQ(magic.AddressToOpen(3), std::nullopt);
    EXPECT_EQ(magic.AddressToOpen(-1), std::nullopt);
    EXPECT_EQ(magic.Tooltip(1), "http://www.two.org/");
    EXPECT_EQ(magic.Tooltip(std::nullopt), std::nullopt);
}

TEST(MagicAddButtons, EnableRule)
{
    struct Row {
        bool topVisible, bottomVisible, topEnabled;
        MagicAddButtonsEnabled expected;
    };
    // With both panes visible both buttons are enabled. A top pane alone keeps the button's
    // present state, and a bottom pane alone enables only its own button.
    const Row rows[] = {
        {true, false, true, {true, false}},   {true, false, false, {false, false}}, {true, true, false, {true, true}},
        {true, true, true, {true, true}},     {false, true, true, {false, true}},   {false, true, false, {false, true}},
        {false, false, true, {false, false}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MagicAddButtonsState(r.topVisible, r.bottomVisible, r.topEnabled), r.expected)
            << r.topVisible << r.bottomVisible << r.topEnabled;
}

} // namespace
} // namespace zelvo
