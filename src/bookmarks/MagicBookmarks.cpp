/*
 * Holds the entries in list order together with a last index that is recomputed from the table's
 * size after each change. The selected index is separate state that adding, deleting and loading
 * leave alone, so it is checked against the table before use. Lookups return nothing for an index
 * that is unset or out of range.
 */
#include "bookmarks/MagicBookmarks.h"

#include "base/Utf8.h"
#include "bookmarks/BookmarkCaption.h"

namespace zelvo {

MagicAddButtonsEnabled MagicAddButtonsState(bool topVisible, bool bottomVisible, bool topEnabled)
{
    return {topVisible && (bottomVisible || topEnabled), bottomVisible};
}

void MagicBookmarks::Load(MagicBookmarkTable table, MagicBookmarkIndex lastIndex, bool lastAddressMissing)
{
    table_ = std::move(table);
    lastIndex_ = lastIndex;
    // An empty table has no last entry to lack an address, and the flag would otherwise make the
    // count in TooltipAfterLoad -1.
    lastAddressMissing_ = lastAddressMissing && !table_.empty();
    if (!table_.empty() || lastIndex_)
        syncIndex();
}

void MagicBookmarks::Clear()
{
    table_.clear();
    syncIndex();
}

MagicBookmarkAddResult MagicBookmarks::Add(const std::string& addressText)
{
    if (addressText.empty() || addressText == " ")
        return {};
    // Refusing keeps every entry; overwriting one would lose it silently.
    if (table_.size() >= static_cast<std::size_t>(kMagicBookmarkCapacity))
        return {.full = true};
    table_.push_back({MakeBookmarkCaption(addressText), addressText});
    syncIndex();
    return {.added = true, .save = true, .focusList = true};
}

std::optional<int> MagicBookmarks::Delete()
{
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= table_.size())
        return std::nullopt;
    table_.erase(table_.begin() + selected_);
    // After the last entry is removed, selected_ equals the table size, so a further Delete fails
    // the range check until another row is selected or added.
    syncIndex();
    return selected_;
}

std::optional<std::string> MagicBookmarks::AddressToOpen(std::optional<int> listIndex) const
{
    if (!listIndex || *listIndex < 0 || static_cast<std::size_t>(*listIndex) >= table_.size())
        return std::nullopt;
    return table_[*listIndex].address;
}

std::optional<std::string> MagicBookmarks::Tooltip(std::optional<int> listIndex) const
{
    const std::optional<std::string> address = AddressToOpen(listIndex);
    if (!address)
        return std::nullopt;
    return utf8::sanitize(*address);
}

std::optional<std::string> MagicBookmarks::TooltipAfterLoad() const
{
    // With three entries and the last address missing, two addresses were read and the tooltip
    // comes from entry 1.
    const int addressesRead = static_cast<int>(table_.size()) - (lastAddressMissing_ ? 1 : 0);
    if (addressesRead == 0)
        return std::nullopt;
    return Tooltip(addressesRead - 1);
}

void MagicBookmarks::syncIndex()
{
    lastIndex_ = static_cast<int>(table_.size()) - 1;
}

} // namespace zelvo
