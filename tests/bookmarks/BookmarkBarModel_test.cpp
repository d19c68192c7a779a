/*
 * Exercises the bookmark bar's state without a window: an address goes in through a store call,
 * which derives a caption, fills a slot and sets that slot's label and tooltip. A store returns
 * the slot index and a flag telling that the bar is to be saved; a default result means nothing
 * changed. A slot is free when its label is empty, even if it holds an address, and several tests
 * rest on this difference. Load replaces the whole bar at once, while Clear empties slots, labels
 * and tooltips together.
 */
#include "bookmarks/BookmarkBarModel.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

constexpr const char* kProductPage = "www.velmarch.example";

class BookmarkBarModelTest : public ::testing::Test {
protected:
    // Fills every slot through the frame, as a user would.
    void fillBar()
    {
        // Checking the index at every step shows that the slots fill in order without gaps. A
        // failing ASSERT_EQ leaves only this helper, not the calling test.
        for (int i = 0; i < kBookmarkSlots; ++i)
            ASSERT_EQ(bar.StoreIntoFirstFreeSlot("http://www.site" + std::to_string(i) + ".org/").slot, i);
    }

    BookmarkBarModel bar{kProductPage};
};

TEST_F(BookmarkBarModelTest, FiveFrameRightClicksFillSlotsZeroToFourInOrder)
{
    // Slots run down a column of two and then to the right: x is 60 + 1440 * (i / 2), and y is 120
    // for even and 300 for odd indices. Slot 4 lies at 60 + 2880 = 2940, and slot 25 is in column
    // 12.
    const TwipsPoint places[] = {{60, 120}, {60, 300}, {1500, 120}, {1500, 300}, {2940, 120}};
    for (int i = 0; i < 5; ++i) {
        const std::string address = "http://www.page" + std::to_string(i) + ".org/";
        EXPECT_EQ(bar.StoreIntoFirstFreeSlot(address), (BookmarkStoreResult{i, true}));
        EXPECT_EQ(bar.Bar()[i], (BookmarkSlot{"Page" + std::to_string(i), address}));
        EXPECT_EQ(bar.LabelCaption(i), "Page" + std::to_string(i));
        EXPECT_EQ(bar.LabelTooltip(i), address);
        EXPECT_EQ(BookmarkLabelPlace(i), places[i]);
    }
    EXPECT_EQ(bar.FirstEmptySlot(), 5);
    EXPECT_EQ(BookmarkLabelPlace(25), (TwipsPoint{60 + 1440 * 12, 300}));
}

TEST_F(BookmarkBarModelTest, FullBarRefusesFrameAndTitleButReplacesALabel)
{
    fillBar();
    const auto before = bar.Bar();
    EXPECT_EQ(bar.FirstEmptySlot(), std::nullopt);
    EXPECT_EQ(bar.StoreIntoFirstFreeSlot("http://www.new.org/"), BookmarkStoreResult{});
    EXPECT_EQ(bar.StoreIntoFirstFreeSlotFromTitle("http://www.new.org/"), BookmarkStoreResult{});
    EXPECT_EQ(bar.Bar(), before);

    // Naming a slot overwrites it even when the bar is full, whereas both first-free stores
    // refuse.
    EXPECT_EQ(bar.StoreIntoSlot(7, "http://www.new.org/"), (BookmarkStoreResult{7, true}));
    EXPECT_EQ(bar.Bar()[7], (BookmarkSlot{"New", "http://www.new.org/"}));
    EXPECT_EQ(bar.LabelCaption(7), "New");
}

TEST_F(BookmarkBarModelTest, LeadingSpaceCaptionLeavesTheSlotFree)
{
    // The address is stored, yet its leading space gives an empty caption, so slot 0 still counts
    // as free and the next store overwrites it.
    EXPECT_EQ(bar.StoreIntoFirstFreeSlot(" http://www.example.org/"), (BookmarkStoreResult{0, true}));
    EXPECT_EQ(bar.Bar()[0], (BookmarkSlot{"", " http://www.example.org/"}));
    EXPECT_EQ(bar.FirstEmptySlot(), 0);

    EXPECT_EQ(bar.StoreIntoFirstFreeSlot("http://www.other.org/"), (BookmarkStoreResult{0, true}));
    EXPECT_EQ(bar.Bar()[0], (BookmarkSlot{"Other", "http://www.other.org/"}));
}

TEST_F(BookmarkBarModelTest, EmptyAddressBox)
{
    EXPECT_EQ(bar.StoreIntoSlot(3, ""), BookmarkStoreResult{});
    EXPECT_EQ(bar.StoreIntoFirstFreeSlot(""), BookmarkStoreResult{});
    EXPECT_EQ(bar.Bar(), BookmarkBar{});

    // The title stores even an empty address, and saves it like any store:
    // bookmarks are not written at close, so an unsaved one would be lost.
    EXPECT_EQ(bar.StoreIntoFirstFreeSlotFromTitle(""), (BookmarkStoreResult{0, true}));
    EXPECT_EQ(bar.Bar()[0], (BookmarkSlot{"???", ""}));
    EXPECT_EQ(bar.LabelCaption(0), "???");
    EXPECT_EQ(bar.FirstEmptySlot(), 1);
}

TEST_F(BookmarkBarModelTest, FollowAndProductSite)
{
    bar.StoreIntoSlot(4, "http://www.example.org/a");
    EXPECT_EQ(bar.FollowSlot(4), "http://www.example.org/a");
    // An empty slot inside the bar gives an empty address; nullopt is kept for indices outside it.
    EXPECT_EQ(bar.FollowSlot(5), "");
    EXPECT_EQ(bar.FollowSlot(26), std::nullopt);
    EXPECT_EQ(bar.FollowSlot(-1), std::nullopt);
    EXPECT_EQ(bar.GoToProductSite(), kProductPage);
}

TEST_F(BookmarkBarModelTest, IndicesOutsideTheBarChangeNothing)
{
    EXPECT_EQ(bar.StoreIntoSlot(26, "http://www.example.org/"), BookmarkStoreResult{});
    EXPECT_EQ(bar.StoreIntoSlot(-1, "http://www.example.org/"), BookmarkStoreResult{});
    EXPECT_EQ(bar.Bar(), BookmarkBar{});
    EXPECT_EQ(bar.LabelCaption(99), "");
}

TEST_F(BookmarkBarModelTest, LoadShortensLongCaptionsAndFreesCaptionlessSlots)
{
    BookmarkBar loaded{};
    loaded[0] = {"abcdefghijklmnop", "http://a/"};
    loaded[1] = {"abcdefghijklmno", "http://b/"};
    loaded[2] = {"", "http://c/"};
    // Eight characters in 16 bytes: the label must stay whole, because the limit of 15 counts
    // characters.
    loaded[3] = {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", "http://d/"};
    loaded[4] = {"bad\xFF", "http://e/\xFF"};
    bar.Load(loaded);

    // Load keeps the slots byte for byte, damaged bytes included; shortening and repair affect
    // only the labels and tooltips.
    EXPECT_EQ(bar.Bar(), loaded);
    EXPECT_EQ(bar.LabelCaption(0), "abcdefghijklmno...");
    EXPECT_EQ(bar.LabelCaption(1), "abcdefghijklmno");
    EXPECT_EQ(bar.LabelCaption(3), loaded[3].caption);
    EXPECT_EQ(bar.LabelCaption(4), "bad\xEF\xBF\xBD");
    EXPECT_EQ(bar.LabelTooltip(4), "http://e/\xEF\xBF\xBD");
    EXPECT_EQ(bar.LabelTooltip(2), "http://c/");
    EXPECT_EQ(bar.FirstEmptySlot(), 2);
}

TEST_F(BookmarkBarModelTest, ClearEmptiesSlotsLabelsAndTooltips)
{
    fillBar();
    bar.Clear();
    EXPECT_EQ(bar.Bar(), BookmarkBar{});
    for (int i = 0; i < kBookmarkSlots; ++i) {
        EXPECT_EQ(bar.LabelCaption(i), "");
        EXPECT_EQ(bar.LabelTooltip(i), "");
    }
    EXPECT_EQ(bar.FirstEmptySlot(), 0);
}

} // namespace
} // namespace zelvo

namespace zelvo {
namespace {

// A slot whose address line was missing from the file keeps its caption, but
// its label stays empty, so the slot counts as free and the next store takes it.
TEST(BookmarkBarModelLoad, SlotWithoutItsAddressLineShowsNothingAndIsFree)
{
    BookmarkBar loaded;
    loaded[0] = {"Example", "http://example.org/"};
    loaded[1] = {"Truncated", ""};
    // Elements not set here are empty strings, so slot 1 gets an empty label although its caption
    // is set.
    std::array<std::string, kBookmarkSlots> labels;
    labels[0] = "Example";

    BookmarkBarModel bar("www.velmarch.example");
    bar.Load(loaded, labels);
    EXPECT_EQ(bar.Bar()[1].caption, "Truncated");
    EXPECT_EQ(bar.LabelCaption(1), "");
    EXPECT_EQ(bar.FirstEmptySlot(), 1);
    EXPECT_EQ(bar.StoreIntoFirstFreeSlot("http://www.other.org/").slot, 1);
}

} // namespace
} // namespace zelvo
