#pragma once

#include "bookmarks/BookmarkTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

inline constexpr std::string_view kBookmarkFrameTooltip =
    "Right-click here to add a bookmark or replace a previous one, left-click to navigate";
inline constexpr std::string_view kBookmarkPanelTitle = "Bookmark Panel";

// Where label i sits inside its bar's frame, in twips: 13 columns 1440 apart,
// filled top row, bottom row, then the next column.
struct TwipsPoint {
    int left = 0;
    int top = 0;
    bool operator==(const TwipsPoint&) const = default;
};
TwipsPoint BookmarkLabelPlace(int index);

// The caption a label shows for a slot read from the data files: 16
// characters or more become the first 15 plus "...".
std::string BookmarkLabelCaption(std::string_view slotCaption);

// What the window does after a store: refresh label `slot` from the model,
// then call SaveUserData when `save` is set. No slot means nothing changed.
struct BookmarkStoreResult {
    std::optional<int> slot;
    bool save = false;
    bool operator==(const BookmarkStoreResult&) const = default;
};

// One bookmark bar and its 26 labels, without the widgets. A slot counts as
// free when its label shows no caption, whatever the slot itself holds. The
// window passes its pane's address box text in and does the saving and
// navigating the results ask for; the bar always drives its own pane.
class BookmarkBarModel {
public:
    // productPage: the product's site as the bar navigates to it and its pane's address box shows it.
    explicit BookmarkBarModel(std::string productPage);

    // Shows a bar read from the data files.
    void Load(const BookmarkBar& bar);
    // As the data files give it: a slot whose address line was missing keeps
    // its caption, but its label (given here) stays empty and the slot free.
    void Load(const BookmarkBar& bar, const std::array<std::string, kBookmarkSlots>& labelCaptions);
    // Empties every slot, caption and tooltip (the caller saves).
    void Clear();

    const BookmarkBar& Bar() const { return bar_; }
    // Label text and tooltip of slot i; empty for an index outside 0..25.
    const std::string& LabelCaption(int i) const;
    const std::string& LabelTooltip(int i) const;

    std::optional<int> FirstEmptySlot() const;

    // Right-click on label i. Replaces the slot; an empty address changes nothing.
    BookmarkStoreResult StoreIntoSlot(int i, const std::string& addressText);
    // Right-click on the frame: the first free slot, saved. Nothing on a full
    // bar or an empty address.
    BookmarkStoreResult StoreIntoFirstFreeSlot(const std::string& addressText);
    // Right-click on the title: the first free slot, even for an empty
    // address, saved like any other store so it is not lost at close.
    BookmarkStoreResult StoreIntoFirstFreeSlotFromTitle(const std::string& addressText);

    // Left-click on label i: the address to put into the address box and to
    // navigate to (possibly empty); none for an index outside 0..25.
    std::optional<std::string> FollowSlot(int i) const;
    // Left-click on the frame or the title: the same, for the product's site.
    const std::string& GoToProductSite() const { return productPage_; }

private:
    void fill(int i, const std::string& caption, const std::string& addressText);

    BookmarkBar bar_{};
    std::array<std::string, kBookmarkSlots> labelCaptions_{};
    std::array<std::string, kBookmarkSlots> labelTooltips_{};
    std::string productPage_;
};

} // namespace zelvo
