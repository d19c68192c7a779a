#include "sidebar/NewsArea.h"

#include "base/Utf8.h"
#include "sidebar/NewsPage.h"
#include "sidebar/StripHTML.h"

#include <utility>

namespace zelvo {

namespace {

constexpr std::size_t kHeadlineLength = 33;
// The title line leaves out the "(" that starts the agency note and the six
// characters before it.
constexpr long kHeadCut = 7;

// Position of the first "(" counted in characters from 1, or 0 without one.
long openParenPosition(const std::string& text)
{
    const std::size_t at = text.find('(');
    return at == std::string::npos ? 0 : static_cast<long>(utf8::length(std::string_view(text).substr(0, at))) + 1;
}

} // namespace

FeedStories ReadFeedStories(std::string_view bytes, std::string_view address)
{
    FeedStories stories;
    for (ParsedFeedItem& item : ReadFeedItems(bytes, address)) {
        // Items without a title get no list entry, so they are left out of
        // the items too: entry k of both stays the same story.
        if (!item.title)
            continue;
        stories.headlines.push_back(std::string(utf8::left(*item.title, kHeadlineLength)) + "...");
        stories.items.push_back(std::move(item));
    }
    return stories;
}

NewsArea::NewsArea(std::string feedBase, std::filesystem::path newsPage)
    : feedBase_(std::move(feedBase)), newsPage_(std::move(newsPage))
{
    while (!feedBase_.empty() && feedBase_.back() == '/')
        feedBase_.pop_back();
}

std::string NewsArea::CategoryAddress(int row) const
{
    const std::string& chosen = userAddresses_.at(static_cast<std::size_t>(row - 1));
    return chosen.empty() ? DefaultFeedAddress(feedBase_, row) : chosen;
}

void NewsArea::setCategory(int row)
{
    categoryCaption_ = NewsCategories().at(static_cast<std::size_t>(row - 1)).caption;
    feedAddress_ = CategoryAddress(row);
}

FeedRequest NewsArea::BeginLoadSidebarContent()
{
    // Shows row 1 without touching CategoryIndex, so the first press of the
    // next-category button goes to row 2.
    setCategory(1);
    photoPending_ = true;
    return startLoad(AfterLoad::SidebarFirst);
}

FeedRequest NewsArea::NextCategory()
{
    categoryIndex_ = categoryIndex_ % kCategoryCount + 1;
    setCategory(categoryIndex_);
    return startLoad(AfterLoad::SelectFirst);
}

std::optional<FeedRequest> NewsArea::NextStory()
{
    if (headlines_.empty() && unavailable_ && !pending_) {
        headCaption_ = kRetrievingCaption;
        return startLoad(AfterLoad::SelectFirst);
    }
    ++storyIndex_;
    if (storyIndex_ >= static_cast<int>(headlines_.size()))
        storyIndex_ = 0;
    SelectHeadline(storyIndex_);
    return std::nullopt;
}

std::optional<std::string> NewsArea::FullStoryLink() const
{
    if (currentStory_.link.empty())
        return std::nullopt;
    return currentStory_.link;
}

FeedRequest NewsArea::BeginLoadHeadlines()
{
    return startLoad(AfterLoad::Nothing);
}

FeedRequest NewsArea::startLoad(AfterLoad after)
{
    pending_ = PendingLoad{++generation_, after, feedAddress_};
    headlines_.clear();
    feedItems_.clear();
    selected_.reset();
    currentStory_ = FeedItem{};
    return FeedRequest{generation_, feedAddress_};
}

LoadOutcome NewsArea::FinishLoadHeadlines(std::uint64_t generation, std::optional<std::string_view> bytes)
{
    if (!pending_ || pending_->generation != generation)
        return {};
    return FinishLoadHeadlines(generation, bytes ? ReadFeedStories(*bytes, pending_->address) : FeedStories{});
}

LoadOutcome NewsArea::FinishLoadHeadlines(std::uint64_t generation, FeedStories stories)
{
    LoadOutcome outcome;
    if (!pending_ || pending_->generation != generation)
        return outcome;
    const AfterLoad after = pending_->after;
    pending_.reset();
    headlines_ = std::move(stories.headlines);
    feedItems_ = std::move(stories.items);
    unavailable_ = headlines_.empty();
    outcome.applied = true;
    finishAfter(after, outcome);
    if (unavailable_ && !pending_)
        showUnavailable();
    if (!pending_ && photoPending_) {
        photoPending_ = false;
        outcome.loadPhotoNow = true;
    }
    return outcome;
}

void NewsArea::finishAfter(AfterLoad after, LoadOutcome& outcome)
{
    switch (after) {
    case AfterLoad::Nothing: break;
    case AfterLoad::SelectFirst: SelectHeadline(0); break;
    case AfterLoad::SidebarFirst:
        SelectHeadline(0);
        outcome.nextFetch = startLoad(AfterLoad::SidebarSecond);
        break;
    case AfterLoad::SidebarSecond:
        SelectHeadline(0);
        ShowSelectedStory();
        break;
    }
}

// Said once no further load follows: the sidebar's first opening loads twice.
void NewsArea::showUnavailable()
{
    headCaption_ = kNewsUnavailable;
    storyText_.clear();
}

bool NewsArea::SelectHeadline(int index)
{
    if (index < 0 || index >= static_cast<int>(headlines_.size()))
        return false;
    selected_ = index;
    ShowSelectedStory();
    return true;
}

void NewsArea::ShowSelectedStory()
{
    const ParsedFeedItem* entry = selected_ ? &feedItems_.at(static_cast<std::size_t>(*selected_)) : nullptr;
    // A field the item lacks keeps the previous story's value.
    if (entry != nullptr) {
        currentStory_.title = entry->title.value_or(currentStory_.title);
        currentStory_.link = entry->link.value_or(currentStory_.link);
        currentStory_.description = entry->description.value_or(currentStory_.description);
    }
    const long cut = openParenPosition(currentStory_.title) - kHeadCut;
    storyText_ = StripHTML(currentStory_.title);
    if (cut >= 0)
        headCaption_ = utf8::left(storyText_, static_cast<std::size_t>(cut));
    currentStory_.pubDate = entry != nullptr && entry->pubDate ? *entry->pubDate : std::string(kNoPubDate);
    // A failed write keeps the old page; like the data files, nothing is reported.
    if (writesNewsPage_)
        (void)WriteNewsPage(newsPage_, currentStory_);
    storyText_ = StripHTML(currentStory_.description);
    ++storiesShown_;
}

} // namespace zelvo
