#pragma once

#include "bookmarks/BookmarkTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

inline constexpr std::string_view kMagicBookmarksHeading = "Magic Bookmarks:";
inline constexpr std::string_view kMagicBookmarksTopButton = "&Top";
inline constexpr std::string_view kMagicBookmarksTopTooltip = "Add bookmark from top browser";
inline constexpr std::string_view kMagicBookmarksBottomButton = "&Bottom";
inline constexpr std::string_view kMagicBookmarksBottomTooltip = "Add bookmark from bottom browser";
inline constexpr std::string_view kMagicBookmarksDeleteItem = "&Delete";

// Shown (with the title) when an add finds the table full.
inline constexpr std::string_view kMagicBookmarksFullMessage =
    "Magic Bookmarks holds 10000 entries, the most it can keep. Delete one to add another.";
inline constexpr std::string_view kMagicBookmarksFullTitle = "Zelvo";

// What the window does after Add: append the new last entry's caption to the
// list, focus the list and call SaveUserData; or, when `full`, show
// kMagicBookmarksFullMessage. All false: nothing to do.
struct MagicBookmarkAddResult {
    bool added = false;
    bool save = false;
    bool focusList = false;
    bool full = false;
    bool operator==(const MagicBookmarkAddResult&) const = default;
};

struct MagicAddButtonsEnabled {
    bool top = false;
    bool bottom = false;
    bool operator==(const MagicAddButtonsEnabled&) const = default;
};

// The enable rule of the two add buttons: bottom follows the bottom pane's
// visibility; top is off without the top pane, on with both panes, and
// otherwise keeps its current state.
MagicAddButtonsEnabled MagicAddButtonsState(bool topVisible, bool bottomVisible, bool topEnabled);

// The Magic Bookmarks table without the list box. The list shows entry i as
// item i, so the table is also the list's contents, and
// LastMagicBookmarkIndex() is always the number of entries minus one (or
// unset before the first entry of a first start).
class MagicBookmarks {
public:
    // Takes the entries read from the data files. The index follows the
    // entries; it stays unset only for an empty table read with no index.
    // lastAddressMissing: the file ended before the last entry's address.
    void Load(MagicBookmarkTable table, MagicBookmarkIndex lastIndex, bool lastAddressMissing = false);
    // Empties the table; the index becomes -1 (the caller saves).
    void Clear();

    const MagicBookmarkTable& Table() const { return table_; }
    MagicBookmarkIndex LastMagicBookmarkIndex() const { return lastIndex_; }
    int SelectedMagicBookmark() const { return selected_; }

    // The list's selection changed to listIndex (-1 for none).
    void Select(int listIndex) { selected_ = listIndex; }

    // Appends (caption, address). An empty address or a single space adds
    // nothing; a full table refuses and changes nothing.
    MagicBookmarkAddResult Add(const std::string& addressText);
    // Removes entry SelectedMagicBookmark(), which stays as it is, and
    // returns its index; none when there is no such entry. The window removes
    // the same list item; it saves after the popup either way.
    std::optional<int> Delete();

    // The address a double-click or Enter opens for the list's current index.
    std::optional<std::string> AddressToOpen(std::optional<int> listIndex) const;
    // The list's tooltip for its current index; none means keep the old one.
    std::optional<std::string> Tooltip(std::optional<int> listIndex) const;
    // The list's tooltip right after loading: the last address read, which
    // is the last entry's unless the file ended before it; none when no
    // address was read (the tooltip stays as it was).
    std::optional<std::string> TooltipAfterLoad() const;

private:
    void syncIndex();

    MagicBookmarkTable table_;
    MagicBookmarkIndex lastIndex_;
    bool lastAddressMissing_ = false;
    int selected_ = 0;
};

} // namespace zelvo
