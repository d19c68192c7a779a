#pragma once

#include "browser/NewsFeeds.h"
#include "sidebar/FeedItem.h"
#include "sidebar/FeedReader.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// "Retrieving data...": what the category and title lines show until the
// first story.
inline constexpr std::string_view kRetrievingCaption = "Retrieving data...";
inline constexpr std::string_view kNoPubDate = "No Information";
// What the title line shows when a category's feed gave no stories.
inline constexpr std::string_view kNewsUnavailable = "News unavailable";

// A feed the window has to fetch; the result goes back to FinishLoadHeadlines
// with the same generation.
struct FeedRequest {
    std::uint64_t generation = 0;
    std::string address;
};

// What the window does after handing a fetch result back.
struct LoadOutcome {
    bool applied = false; // false: a later load had begun, the result was dropped
    std::optional<FeedRequest> nextFetch; // fetch this next (the sidebar's second load)
    bool loadPhotoNow = false; // the sidebar's first filling is done: load the photo
};

// A feed's stories ready for the headline list: only items with a title,
// each with its list entry. Reading them is the slow part of a load and
// touches nothing else, so the window does it off the main thread.
struct FeedStories {
    std::vector<std::string> headlines;
    std::vector<ParsedFeedItem> items;
};

FeedStories ReadFeedStories(std::string_view bytes, std::string_view address);

// The state of the news area without any widgets. The window shows
// CategoryCaption(), HeadCaption() and StoryText() after each call, blanks its
// hidden news view when a load begins, loads the news page into it after a
// story was shown (StoriesShown() grew), and does the fetching, with a time
// limit and at most kMaxFeedBytes read:
//
//   first opening of the sidebar:  req = BeginLoadSidebarContent(); fetch req.address;
//                                  out = FinishLoadHeadlines(req.generation, bytes or its stories);
//                                  while out.nextFetch: fetch it, FinishLoadHeadlines again;
//                                  out.loadPhotoNow -> load the photo of the day.
//   next-category button:          req = NextCategory(); fetch; FinishLoadHeadlines(...).
//   next-story button:             if (auto req = NextStory()): fetch, FinishLoadHeadlines(...).
//   click on the title:            if (auto link = FullStoryLink()) navigate the target pane.
//
// The first opening runs: load, select entry 0, load again, select entry 0,
// show the selected story, then the photo. A finished load whose generation is
// not the latest is dropped, so the headline list and FeedItems always come
// from the same feed.
//
// A load that ends with no stories (no answer, not a feed, no items) makes
// the title line say kNewsUnavailable and empties the story text; the
// next-story button then loads that category again.
class NewsArea {
public:
    // feedBase: scheme and host of the feed service (no trailing slash).
    // newsPage: the news page file written for every story shown.
    NewsArea(std::string feedBase, std::filesystem::path newsPage);

    int CategoryIndex() const { return categoryIndex_; }
    int StoryIndex() const { return storyIndex_; }
    const std::string& FeedAddress() const { return feedAddress_; }
    const std::vector<ParsedFeedItem>& FeedItems() const { return feedItems_; }
    const std::vector<std::string>& Headlines() const { return headlines_; }
    std::optional<int> SelectedIndex() const { return selected_; }
    const FeedItem& CurrentStory() const { return currentStory_; }
    const std::string& CategoryCaption() const { return categoryCaption_; }
    const std::string& HeadCaption() const { return headCaption_; }
    const std::string& StoryText() const { return storyText_; }
    const std::filesystem::path& NewsPagePath() const { return newsPage_; }
    std::uint64_t StoriesShown() const { return storiesShown_; }
    bool LoadPending() const { return pending_.has_value(); }
    // The last load of the category shown gave no stories.
    bool Unavailable() const { return unavailable_; }

    // The feed address of a category row (1..12).
    std::string CategoryAddress(int row) const;
    // The user's addresses; they count from the next load on.
    void SetFeedAddresses(const FeedAddresses& addresses) { userAddresses_ = addresses; }
    // Each story shown is written to the news page at once, unless the
    // window writes it itself (from CurrentStory(), once StoriesShown() grew)
    // to keep the disk off its main thread.
    void SetWritesNewsPage(bool writes) { writesNewsPage_ = writes; }

    FeedRequest BeginLoadSidebarContent();
    FeedRequest NextCategory();
    // Steps to the next story; on a category with no stories (and no load
    // under way) it returns the load that tries the category again.
    std::optional<FeedRequest> NextStory();
    std::optional<std::string> FullStoryLink() const;

    // First half of loading a feed: empties the headline list, FeedItems and
    // CurrentStory and returns the address to fetch.
    FeedRequest BeginLoadHeadlines();
    // Second half: bytes of the fetched feed, or nullopt when the fetch failed.
    LoadOutcome FinishLoadHeadlines(std::uint64_t generation, std::optional<std::string_view> bytes);
    // The same with the feed already read (a failed fetch gives no stories).
    LoadOutcome FinishLoadHeadlines(std::uint64_t generation, FeedStories stories);

    // Selects an entry of the headline list; an index the list doesn't have
    // changes nothing. A valid one shows that story. Returns whether it did.
    bool SelectHeadline(int index);
    // Shows the story of the selected entry (or, with none, an empty story).
    void ShowSelectedStory();

private:
    // What follows a load once its feed is in.
    enum class AfterLoad { Nothing, SelectFirst, SidebarFirst, SidebarSecond };

    struct PendingLoad {
        std::uint64_t generation;
        AfterLoad after;
        std::string address;
    };

    FeedRequest startLoad(AfterLoad after);
    void showUnavailable();
    void setCategory(int row);
    void finishAfter(AfterLoad after, LoadOutcome& outcome);

    std::string feedBase_;
    FeedAddresses userAddresses_;
    std::filesystem::path newsPage_;
    int categoryIndex_ = 1;
    int storyIndex_ = 0;
    std::string feedAddress_;
    std::vector<ParsedFeedItem> feedItems_;
    std::vector<std::string> headlines_;
    std::optional<int> selected_;
    FeedItem currentStory_;
    std::string categoryCaption_{kRetrievingCaption};
    std::string headCaption_{kRetrievingCaption};
    std::string storyText_;
    std::uint64_t generation_ = 0;
    std::optional<PendingLoad> pending_;
    bool photoPending_ = false;
    bool unavailable_ = false;
    std::uint64_t storiesShown_ = 0;
    bool writesNewsPage_ = true;
};

} // namespace zelvo
