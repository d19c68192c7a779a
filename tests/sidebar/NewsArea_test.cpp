/*
 * Drives the sidebar's news area by hand, with no network: a call that starts a load returns a
 * request with an address and a generation, and the test passes feed bytes back through
 * FinishLoadHeadlines with that generation. Finishing a load fills the headline list, selects the
 * first story and may ask for another fetch or for the photo. The category, the story counter and
 * the last shown values live in the area and outlast single loads, so many tests depend on the
 * order of their steps. The current story is also written to a page file, which some tests read
 * back.
 */
#include "sidebar/NewsArea.h"

#include "sidebar/NewsPage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

constexpr const char* kBase = "http://127.0.0.1:9";

// Both arguments go into the XML as they are, so markup meant as text must arrive already escaped,
// such as &lt;b&gt; for a bold tag.
std::string item(const std::string& title, const std::string& extra = "")
{
    return "<item><title>" + title + "</title>" + extra + "</item>";
}

std::string feed(const std::string& items)
{
    return "<rss xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>" + items + "</channel></rss>";
}

// These titles hold no "(", so stepping through them leaves the title line unchanged; tests that
// check that line build their own items.
std::string numberedFeed(int count)
{
    std::string items;
    for (int i = 0; i < count; ++i)
        items += item("Story " + std::to_string(i), "<link>http://127.0.0.1/" + std::to_string(i) + "</link>");
    return feed(items);
}

class NewsAreaTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Must stay declared after dir, since members are initialised in order of declaration and the
    // page path is built from the directory.
    NewsArea news{kBase, dir / kNewsPageFileName};

    // The first opening of the sidebar, both fetches answered with the same feed.
    void openSidebar(const std::optional<std::string>& bytes)
    {
        // The first opening takes two loads: the first result asks for a second fetch, and only
        // the second releases the photo. Passing nullopt stands for a fetch that brought nothing.
        // A failed ASSERT here leaves this helper but not the calling test, which then runs on.
        const FeedRequest first = news.BeginLoadSidebarContent();
        const LoadOutcome out = news.FinishLoadHeadlines(first.generation, bytes);
        ASSERT_TRUE(out.nextFetch);
        ASSERT_FALSE(out.loadPhotoNow);
        const LoadOutcome last = news.FinishLoadHeadlines(out.nextFetch->generation, bytes);
        ASSERT_TRUE(last.applied);
        ASSERT_FALSE(last.nextFetch);
        ASSERT_TRUE(last.loadPhotoNow);
    }

    void nextCategory(const std::optional<std::string>& bytes)
    {
        const FeedRequest req = news.NextCategory();
        ASSERT_TRUE(news.FinishLoadHeadlines(req.generation, bytes).applied);
    }
};

TEST_F(NewsAreaTest, CategoryTable)
{
    const auto& rows = NewsCategories();
    EXPECT_EQ(rows[0].caption, "Top Stories");
    EXPECT_EQ(rows[7].caption, "Entertainmant");
    EXPECT_EQ(rows[7].path, "/rss/entertainment");
    EXPECT_EQ(rows[9].path, "/rss/oddlyenough");
    EXPECT_EQ(rows[11].caption, "Op/Ed Pieces");
    // Categories are numbered from 1 while the table is indexed from 0, so category 12 is
    // rows[11]. A slash at the end of the base must not be doubled, as the next check shows.
    EXPECT_EQ(news.CategoryAddress(12), "http://127.0.0.1:9/rss/oped");
    EXPECT_EQ(NewsArea("http://127.0.0.1:9/", "p").CategoryAddress(1), "http://127.0.0.1:9/rss/topstories");
}

TEST_F(NewsAreaTest, BeforeTheFirstLoad)
{
    EXPECT_EQ(news.CategoryIndex(), 1);
    EXPECT_EQ(news.StoryIndex(), 0);
    EXPECT_EQ(news.CategoryCaption(), "Retrieving data...");
    EXPECT_EQ(news.HeadCaption(), "Retrieving data...");
    EXPECT_EQ(news.StoryText(), "");
    EXPECT_FALSE(news.FullStoryLink());
}

TEST_F(NewsAreaTest, FirstOpeningLoadsTwiceAndShowsTheFirstStoryThreeTimes)
{
    const FeedRequest first = news.BeginLoadSidebarContent();
    EXPECT_EQ(first.address, "http://127.0.0.1:9/rss/topstories");
    EXPECT_EQ(news.CategoryCaption(), "Top Stories");
    const std::string bytes = feed(item("Big news today (AP)",
                                        "<link>http://127.0.0.1/s</link>"
                                        "<description>&lt;p&gt;Rain &amp;amp; wind&lt;/p&gt;</description>"
                                        "<dc:date>2008-06-10</dc:date>"));
    const LoadOutcome out = news.FinishLoadHeadlines(first.generation, bytes);
    ASSERT_TRUE(out.nextFetch);
    EXPECT_EQ(out.nextFetch->address, first.address);
    // The first load shows the story once and the second adds two more showings, so the counter
    // goes from 1 to 3 although the story stays the same.
    EXPECT_EQ(news.StoriesShown(), 1u);
    EXPECT_TRUE(news.FinishLoadHeadlines(out.nextFetch->generation, bytes).loadPhotoNow);
    EXPECT_EQ(news.StoriesShown(), 3u);
    EXPECT_EQ(news.CategoryIndex(), 1);
    EXPECT_EQ(news.HeadCaption(), "Big news "); // p = 16: the blank before the six stays
    // The XML parser undoes one level of escaping, leaving a paragraph tag and &amp; in the stored
    // description. The display text then loses the tag and shows the ampersand as a plus sign.
    EXPECT_EQ(news.StoryText(), "Rain + wind");
    EXPECT_EQ(news.CurrentStory(),
              (FeedItem{"Big news today (AP)", "http://127.0.0.1/s", "<p>Rain &amp; wind</p>", "2008-06-10"}));
    EXPECT_EQ(news.FullStoryLink(), "http://127.0.0.1/s");
    EXPECT_EQ(test::readFile(news.NewsPagePath()), NewsPageText(news.CurrentStory()));
}

TEST_F(NewsAreaTest, NextCategoryStartsAtWorldNewsAndWrapsAfterRowTwelve)
{
    openSidebar(numberedFeed(3));
    const FeedRequest req = news.NextCategory();
    EXPECT_EQ(news.CategoryIndex(), 2);
    EXPECT_EQ(news.CategoryCaption(), "World News");
    EXPECT_EQ(req.address, "http://127.0.0.1:9/rss/world");
    // None of these loads is finished: index, caption and address change as soon as a load begins.
    // Ten steps from category 2 reach 12, and the next one wraps to 1.
    for (int i = 0; i < 10; ++i)
        news.NextCategory();
    EXPECT_EQ(news.CategoryCaption(), "Op/Ed Pieces");
    EXPECT_EQ(news.NextCategory().address, "http://127.0.0.1:9/rss/topstories");
    EXPECT_EQ(news.CategoryIndex(), 1);
    EXPECT_EQ(news.CategoryCaption(), "Top Stories");
}

TEST_F(NewsAreaTest, NextCategoryShowsItsFirstStory)
{
    openSidebar(numberedFeed(3));
    nextCategory(feed(item("Other (AP)", "<link>http://127.0.0.1/o</link>")));
    EXPECT_EQ(news.SelectedIndex(), 0);
    EXPECT_EQ(news.CurrentStory().title, "Other (AP)");
    EXPECT_EQ(news.Headlines(), std::vector<std::string>{"Other (AP)..."});
}

TEST_F(NewsAreaTest, StoryStepsWrapAndAreNotResetByACategory)
{
    openSidebar(numberedFeed(20));
    news.NextStory();
    EXPECT_EQ(news.SelectedIndex(), 1);
    EXPECT_EQ(news.CurrentStory().title, "Story 1");
    while (news.StoryIndex() < 15)
        news.NextStory();
    // A new category selects its first story but leaves the story counter at 15, so the counter
    // and the selection differ until the next step.
    nextCategory(numberedFeed(10));
    EXPECT_EQ(news.SelectedIndex(), 0);
    EXPECT_EQ(news.StoryIndex(), 15);
    news.NextStory(); // 16 is not below 10
    EXPECT_EQ(news.StoryIndex(), 0);
    EXPECT_EQ(news.SelectedIndex(), 0);
    for (int i = 0; i < 9; ++i)
        news.NextStory();
    EXPECT_EQ(news.SelectedIndex(), 9);
    news.NextStory();
    EXPECT_EQ(news.SelectedIndex(), 0);
}

TEST_F(NewsAreaTest, HeadlineEntriesAndTitleLine)
{
    const std::string forty(40, 'x');
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += "\xC3\xA9";
    openSidebar(feed(item("Headline text (AP)") + item(forty) + item(wide) + item("(AP) first") + item("Short (AP)")
                     + item("\xC3\x89t\xC3\xA9 &lt;b&gt;hot&lt;/b&gt; now (Reuters)") + item("")));
    const auto& list = news.Headlines();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0], "Headline text (AP)...");
    EXPECT_EQ(list[1], std::string(33, 'x') + "...");
    // Entries are cut to 33 characters, not bytes: each of these letters takes two bytes in UTF-8,
    // so 66 bytes remain and no letter is split.
    EXPECT_EQ(list[2], wide.substr(0, 66) + "...");
    EXPECT_EQ(list[6], "...");
    // The title line keeps the first p - 7 characters, p being the position of "(" counted from 1.
    // Here p is 15, which leaves the eight letters of "Headline".
    EXPECT_EQ(news.HeadCaption(), "Headline");
    news.NextStory(); // no "(": the title line keeps the last one
    EXPECT_EQ(news.HeadCaption(), "Headline");
    news.NextStory();
    news.NextStory(); // "(" among the first six characters
    EXPECT_EQ(news.HeadCaption(), "Headline");
    news.NextStory(); // p - 7 is 0
    EXPECT_EQ(news.HeadCaption(), "");
    news.NextStory(); // positions count characters; the cut applies to the clean title
    // The position comes from the title with its tags, where "(" is character 20, so 13 characters
    // are kept. Taken from the title without tags, those 13 reach as far as the "(" itself.
    EXPECT_EQ(news.HeadCaption(), "\xC3\x89t\xC3\xA9 hot now (");
}

TEST_F(NewsAreaTest, MissingFieldsKeepThePreviousStoryValues)
{
    openSidebar(feed(item("A", "<link>http://127.0.0.1/a</link><description>da</description><pubDate>pa</pubDate>")
                     + "<item><link>http://127.0.0.1/untitled</link></item>" + item("B")));
    ASSERT_EQ(news.FeedItems().size(), 2u); // the item without a title is left out of both
    ASSERT_EQ(news.Headlines().size(), 2u);
    news.NextStory();
    // B brings only a title. Link and description stay as A left them, while the date falls back
    // to a fixed text instead of keeping "pa". The untitled item's link must not show up here.
    EXPECT_EQ(news.CurrentStory(), (FeedItem{"B", "http://127.0.0.1/a", "da", "No Information"}));
    EXPECT_EQ(news.StoryText(), "da");
}

TEST_F(NewsAreaTest, NextStoryOnACategoryWithoutStoriesTriesItAgain)
{
    openSidebar(std::nullopt);
    const auto shown = news.StoriesShown();
    // NextStory returns a request only when there are no stories to step through and no load is
    // running; an ordinary step returns nothing.
    const std::optional<FeedRequest> retry = news.NextStory();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->address, "http://127.0.0.1:9/rss/topstories");
    EXPECT_EQ(news.HeadCaption(), "Retrieving data...");
    EXPECT_FALSE(news.NextStory()); // a load is under way: no second one
    EXPECT_EQ(news.StoriesShown(), shown);
    EXPECT_EQ(news.StoryIndex(), 0);
    EXPECT_FALSE(news.SelectedIndex());

    // Still nothing: unavailable again, and the button tries again.
    ASSERT_TRUE(news.FinishLoadHeadlines(retry->generation, "<rss><channel/></rss>").applied);
    EXPECT_EQ(news.HeadCaption(), "News unavailable");
    const std::optional<FeedRequest> again = news.NextStory();
    ASSERT_TRUE(again);
    ASSERT_TRUE(news.FinishLoadHeadlines(again->generation, numberedFeed(2)).applied);
    EXPECT_FALSE(news.Unavailable());
    EXPECT_EQ(news.SelectedIndex(), 0);
    EXPECT_EQ(news.CurrentStory().title, "Story 0");
    EXPECT_FALSE(news.NextStory());
    EXPECT_EQ(news.CurrentStory().title, "Story 1");
}

TEST_F(NewsAreaTest, UserFeedAddressesReplaceTheDefaultsOfTheirRows)
{
    FeedAddresses chosen;
    // The chosen addresses are indexed from 0, so entry 1 replaces category 2, and rows left unset
    // keep their default.
    chosen[1] = "https://127.0.0.1:8/world.atom";
    news.SetFeedAddresses(chosen);
    EXPECT_EQ(news.CategoryAddress(1), "http://127.0.0.1:9/rss/topstories");
    EXPECT_EQ(news.CategoryAddress(2), "https://127.0.0.1:8/world.atom");
    EXPECT_EQ(news.NextCategory().address, "https://127.0.0.1:8/world.atom");
    EXPECT_EQ(DefaultFeedAddress("http://h//", 4), "http://h/rss/tech");
}

// An Atom entry's link is resolved against the address the feed came from.
TEST_F(NewsAreaTest, AtomFeedThroughTheWholeArea)
{
    FeedAddresses chosen;
    chosen[0] = "http://127.0.0.1:9/feeds/top.atom";
    news.SetFeedAddresses(chosen);
    openSidebar("<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>Atom story (AP)</title>"
                "<link href=\"../story/1\"/><summary type=\"html\">&lt;b&gt;Bold&lt;/b&gt; text</summary>"
                "<updated>2024-05-01T10:00:00Z</updated></entry></feed>");
    // The entry's link climbs out of /feeds/, the folder of the chosen address, and becomes
    // /story/1 on the same host. The summary and the updated time fill the description and date.
    EXPECT_EQ(news.CurrentStory(),
              (FeedItem{"Atom story (AP)", "http://127.0.0.1:9/story/1", "<b>Bold</b> text", "2024-05-01T10:00:00Z"}));
    EXPECT_EQ(news.HeadCaption(), "Atom ");
    EXPECT_EQ(news.StoryText(), "Bold text");
}

TEST_F(NewsAreaTest, FailedFirstOpeningStillWritesAnEmptyStory)
{
    openSidebar("not a feed");
    EXPECT_TRUE(news.Unavailable());
    EXPECT_EQ(news.HeadCaption(), "News unavailable");
    EXPECT_EQ(news.StoryText(), "");
    EXPECT_EQ(news.CurrentStory(), (FeedItem{"", "", "", "No Information"}));
    // Both loads failed, yet the empty story counts as shown once and is written to the page, so
    // the page file exists even after a failed start.
    EXPECT_EQ(news.StoriesShown(), 1u);
    EXPECT_EQ(test::readFile(news.NewsPagePath()), NewsPageText(FeedItem{"", "", "", "No Information"}));
    EXPECT_FALSE(news.FullStoryLink());
}

TEST_F(NewsAreaTest, FailedCategoryLoadSaysNewsUnavailableAndKeepsThePage)
{
    openSidebar(numberedFeed(2));
    const auto page = test::readFile(news.NewsPagePath());
    nextCategory(std::nullopt);
    EXPECT_EQ(news.CategoryCaption(), "World News");
    EXPECT_EQ(news.HeadCaption(), "News unavailable");
    EXPECT_EQ(news.StoryText(), "");
    EXPECT_TRUE(news.Headlines().empty());
    EXPECT_TRUE(news.FeedItems().empty());
    // Unlike a failed first opening, this leaves a blank story without the "No Information" date,
    // and the page file still holds the last story that was shown.
    EXPECT_EQ(news.CurrentStory(), FeedItem{});
    EXPECT_FALSE(news.FullStoryLink());
    EXPECT_EQ(test::readFile(news.NewsPagePath()), page);
}

TEST_F(NewsAreaTest, OnlyTheLatestLoadIsApplied)
{
    openSidebar(numberedFeed(2));
    const FeedRequest older = news.NextCategory();
    EXPECT_TRUE(news.Headlines().empty()); // the list empties when a load begins
    const FeedRequest newer = news.NextCategory();
    // The older generation was replaced by the second NextCategory, so its five stories are
    // dropped even though they arrive first.
    EXPECT_FALSE(news.FinishLoadHeadlines(older.generation, numberedFeed(5)).applied);
    EXPECT_TRUE(news.Headlines().empty());
    EXPECT_TRUE(news.FinishLoadHeadlines(newer.generation, numberedFeed(3)).applied);
    // A generation is used up once applied: a second answer to the same request changes nothing,
    // and the three stories stay.
    EXPECT_FALSE(news.FinishLoadHeadlines(newer.generation, numberedFeed(7)).applied);
    EXPECT_EQ(news.Headlines().size(), 3u);
    EXPECT_EQ(news.FeedItems().size(), 3u);
    EXPECT_EQ(news.CategoryCaption(), "U.S. News");
}

TEST_F(NewsAreaTest, PhotoStillLoadsWhenTheFirstOpeningIsOvertaken)
{
    const FeedRequest first = news.BeginLoadSidebarContent();
    const FeedRequest other = news.NextCategory();
    EXPECT_FALSE(news.FinishLoadHeadlines(first.generation, numberedFeed(2)).applied);
    // The category load that overtook the opening takes over its duty to release the photo, but
    // not its second fetch. Without this the photo would never be asked for, since the opening's
    // own result is dropped.
    const LoadOutcome out = news.FinishLoadHeadlines(other.generation, numberedFeed(2));
    EXPECT_TRUE(out.applied);
    EXPECT_FALSE(out.nextFetch);
    EXPECT_TRUE(out.loadPhotoNow);
}

} // namespace
} // namespace zelvo
