// The feed reader and the news area over it: any bytes give items whose texts
// are valid UTF-8, and the headline list stays in step with the items.
#include "FuzzSupport.h"

#include "base/Utf8.h"
#include "sidebar/FeedReader.h"
#include "sidebar/NewsArea.h"

#include <fstream>
#include <sstream>

using namespace zelvo;

namespace {

void checkText(const std::optional<std::string>& field, std::string_view what)
{
    // A missing field passes. Whether items without a title are left out is a matter for
    // withTitles and checkArea.
    if (field)
        fuzz::check(utf8::isValid(*field), what, *field);
}

void checkItems(const std::vector<ParsedFeedItem>& items)
{
    for (const ParsedFeedItem& item : items) {
        checkText(item.title, "title is valid UTF-8");
        checkText(item.link, "link is valid UTF-8");
        checkText(item.description, "description is valid UTF-8");
        checkText(item.pubDate, "date is valid UTF-8");
    }
}

// Works on its own copy, so the caller's list keeps its untitled items. Only an absent title
// removes an item; an empty title that is present stays, and the order is kept.
std::vector<ParsedFeedItem> withTitles(std::vector<ParsedFeedItem> items)
{
    std::erase_if(items, [](const ParsedFeedItem& item) { return !item.title; });
    return items;
}

void checkArea(const NewsArea& area, const std::vector<ParsedFeedItem>& expected)
{
    // This check and the next one together prove that there are as many headlines as expected
    // items, which the indexing in the loop below relies on.
    fuzz::check(area.Headlines().size() == area.FeedItems().size(), "headline list and items in step");
    fuzz::check(area.FeedItems() == expected, "the area holds the titled items in order");
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::string& headline = area.Headlines()[k];
        fuzz::check(utf8::isValid(headline) && utf8::length(headline) <= 36, "headline is short valid UTF-8", headline);
        // A headline of up to 36 characters must begin with the first 33 of the title, which
        // leaves room for three more. A title of 10 characters must appear whole at the start,
        // because left then covers all of it.
        fuzz::check(headline.starts_with(utf8::left(*expected[k].title, 33)), "headline starts the title", headline);
    }
    const auto selected = area.SelectedIndex();
    fuzz::check(!selected || (*selected >= 0 && *selected < static_cast<int>(expected.size())), "selection in range");
    for (const std::string* text : {&area.StoryText(), &area.HeadCaption(), &area.CategoryCaption()})
        fuzz::check(utf8::isValid(*text), "shown text is valid UTF-8", *text);
}

// Counts the CR LF pairs of the written page. A file that is missing or cut short does not have
// the closing tag at its end and stops the run before anything is counted.
std::size_t newsPageLines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    fuzz::check(text.ends_with("</html>\r\n"), "news page is whole", text);
    std::size_t lines = 0;
    // Resumes two bytes after each hit, just past the pair, so "a\r\nb\r\n" counts as 2. A lone CR
    // or LF is not counted.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    // Atom links are resolved against the address the feed came from.
    const std::string address = "http://127.0.0.1:9/rss/topstories";
    const std::vector<ParsedFeedItem> items = ReadFeedItems(bytes, address);
    checkItems(items);
    fuzz::check(ReadFeedItems(bytes, address) == items, "reading twice gives the same items");
    // The untitled items are dropped here the way the area is expected to drop them, so both lists
    // can be compared whole.
    const std::vector<ParsedFeedItem> expected = withTitles(items);

    // Emptied before the area is made, so a page left by an earlier input cannot pass for one
    // written in this run.
    fuzz::clearScratchDir();
    const std::filesystem::path page = fuzz::scratchDir() / "news.html";
    NewsArea area("http://127.0.0.1:9", page);
    FeedRequest request = area.BeginLoadSidebarContent();
    // The address has to be the one given to ReadFeedItems above. Otherwise links resolved against
    // it could differ between the area's items and the expected ones.
    fuzz::check(request.address == address, "the first opening loads Top Stories");
    LoadOutcome outcome = area.FinishLoadHeadlines(request.generation, bytes);
    // Every follow-up request is answered with the same bytes under its own generation, so the
    // expected items hold whichever load comes last. The bound turns an endless chain of
    // follow-ups into a failure.
    for (int loads = 1; outcome.nextFetch; ++loads) {
        fuzz::check(loads < 3, "the first opening loads twice");
        outcome = area.FinishLoadHeadlines(outcome.nextFetch->generation, bytes);
    }
    fuzz::check(outcome.loadPhotoNow, "the photo follows the first opening");
    checkArea(area, expected);
    fuzz::check(area.SelectedIndex() == (expected.empty() ? std::nullopt : std::optional<int>(0)),
                "first entry selected");
    // Steps once more than there are items, up to four times, so short lists are stepped past
    // their end: two items give three steps and an empty list one. Long lists are cut off at four
    // to keep the run fast.
    for (std::size_t k = 0; k < std::min<std::size_t>(expected.size() + 1, 4); ++k) {
        area.NextStory();
        checkArea(area, expected);
    }
    // Read after the last step, since the story compared below is the one current at that point.
    const std::size_t lines = newsPageLines(page);
    const FeedItem& story = area.CurrentStory();
    // The count is only fixed when the story's values hold no line breaks. A CR LF inside a
    // description would add a line to the 30.
    if ((story.title + story.link + story.pubDate + story.description).find_first_of("\r\n") == std::string::npos)
        fuzz::check(lines == 30, "the news page has 30 lines");
    return 0;
}
