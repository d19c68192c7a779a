/*
 * Keeps one bar's slots together with the caption and tooltip text its labels show, as three
 * arrays that loading, clearing and storing rewrite side by side. Navigation reads the slot's raw
 * address, while the labels get sanitized copies. The search for a free slot looks only at the
 * label captions, so both ways of storing without a given slot depend on those being current.
 */
#include "bookmarks/BookmarkBarModel.h"

#include "base/Utf8.h"
#include "bookmarks/BookmarkCaption.h"

namespace zelvo {

namespace {

constexpr int kLabelLeft = 60;
constexpr int kColumnStep = 1440;
constexpr int kTopRow = 120;
constexpr int kBottomRow = 300;

bool validSlot(int i)
{
    return i >= 0 && i < kBookmarkSlots;
}

const std::string& noText()
{
    static const std::string empty;
    return empty;
}

} // namespace

TwipsPoint BookmarkLabelPlace(int index)
{
    // Index 5 gives 5 / 2 = column 2, so left is 60 + 2 * 1440 = 2940, and being odd it takes the
    // bottom row at 300.
    return {kLabelLeft + kColumnStep * (index / 2), index % 2 == 0 ? kTopRow : kBottomRow};
}

std::string BookmarkLabelCaption(std::string_view slotCaption)
{
    return ShortenCaption(utf8::sanitize(slotCaption));
}

BookmarkBarModel::BookmarkBarModel(std::string productPage) : productPage_(std::move(productPage)) {}

void BookmarkBarModel::Load(const BookmarkBar& bar)
{
    std::array<std::string, kBookmarkSlots> labels;
    for (int i = 0; i < kBookmarkSlots; ++i)
        labels[i] = BookmarkLabelCaption(bar[i].caption);
    Load(bar, labels);
}

void BookmarkBarModel::Load(const BookmarkBar& bar, const std::array<std::string, kBookmarkSlots>& labelCaptions)
{
    bar_ = bar;
    for (int i = 0; i < kBookmarkSlots; ++i) {
        labelCaptions_[i] = utf8::sanitize(labelCaptions[i]);
        labelTooltips_[i] = utf8::sanitize(bar[i].address);
    }
}

void BookmarkBarModel::Clear()
{
    Load(BookmarkBar{});
}

const std::string& BookmarkBarModel::LabelCaption(int i) const
{
    return validSlot(i) ? labelCaptions_[i] : noText();
}

const std::string& BookmarkBarModel::LabelTooltip(int i) const
{
    return validSlot(i) ? labelTooltips_[i] : noText();
}

std::optional<int> BookmarkBarModel::FirstEmptySlot() const
{
    for (int i = 0; i < kBookmarkSlots; ++i)
        if (labelCaptions_[i].empty())
            return i;
    return std::nullopt;
}

BookmarkStoreResult BookmarkBarModel::StoreIntoSlot(int i, const std::string& addressText)
{
    if (!validSlot(i) || addressText.empty())
        return {};
    // An address that begins with a space gets an empty caption, so its slot holds an address yet
    // still counts as free.
    fill(i, MakeBookmarkCaption(addressText), addressText);
    return {i, true};
}

BookmarkStoreResult BookmarkBarModel::StoreIntoFirstFreeSlot(const std::string& addressText)
{
    const std::optional<int> slot = FirstEmptySlot();
    if (!slot)
        return {};
    return StoreIntoSlot(*slot, addressText);
}

BookmarkStoreResult BookmarkBarModel::StoreIntoFirstFreeSlotFromTitle(const std::string& addressText)
{
    const std::optional<int> slot = FirstEmptySlot();
    if (!slot)
        return {};
    fill(*slot, MakeBookmarkCaption(addressText), addressText);
    return {slot, true};
}

std::optional<std::string> BookmarkBarModel::FollowSlot(int i) const
{
    if (!validSlot(i))
        return std::nullopt;
    return bar_[i].address;
}

void BookmarkBarModel::fill(int i, const std::string& caption, const std::string& addressText)
{
    bar_[i] = {caption, addressText};
    labelCaptions_[i] = caption;
    labelTooltips_[i] = utf8::sanitize(addressText);
}

} // namespace zelvo
