// The news page: 30 lines ending in CR LF around the story's values, written
// whole. Input: title, link, date and description separated by NUL bytes.
#include "FuzzSupport.h"

#include "base/AtomicFile.h"
#include "base/Utf8.h"
#include "sidebar/NewsPage.h"

#include <algorithm>

using namespace zelvo;

namespace {

// Fields that the input does not reach stay empty, and whatever follows a fourth NUL is ignored.
FeedItem storyOf(std::string_view input)
{
    std::string fields[4];
    for (std::string& field : fields) {
        // Without a NUL, find gives npos, and both min calls keep the cut within the input. For
        // "a", NUL, "b" the first round takes "a" and drops two bytes, the second takes "b" and
        // leaves nothing.
        const std::size_t end = std::min(input.find('\0'), input.size());
        field = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    // The input has the date before the description, while the story takes them the other way
    // round, hence 3 before 2.
    return {fields[0], fields[1], fields[3], fields[2]};
}

std::size_t countLines(std::string_view page)
{
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = page.find("\r\n", at)) != std::string_view::npos; at += 2)
        ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const FeedItem story = storyOf(fuzz::bytesOf(data, size));
    const std::string page = NewsPageText(story);
    // Measured once per process, as the page around an empty story does not depend on the input.
    static const std::size_t emptySize = NewsPageText(FeedItem{}).size();
    // The title counts twice because the page shows it in two places. A title "ab" and a link "c"
    // must make the page 5 bytes longer than the empty one. Equal sizes also mean that no value is
    // escaped or cut.
    const std::size_t values =
        2 * story.title.size() + story.link.size() + story.pubDate.size() + story.description.size();
    fuzz::check(page.size() == emptySize + values, "the page is the fixed lines plus the values");
    fuzz::check(page.starts_with("<html>\r\n<head>\r\n<title>") && page.ends_with("</body>\r\n</html>\r\n"),
                "page frame");
    const std::string all = story.title + story.link + story.pubDate + story.description;
    if (all.find_first_of("\r\n") == std::string::npos) {
        fuzz::check(countLines(page) == 30, "30 lines");
        // With 30 pairs already counted, 30 of each character leave no lone CR or LF anywhere in
        // the page.
        fuzz::check(std::ranges::count(page, '\r') == 30 && std::ranges::count(page, '\n') == 30,
                    "every line break is CR LF");
    }
    // The page is only held to valid UTF-8 when all four values are, since broken bytes are passed
    // on into it.
    if (utf8::isValid(story.title) && utf8::isValid(story.link) && utf8::isValid(story.pubDate)
        && utf8::isValid(story.description))
        fuzz::check(utf8::isValid(page), "valid UTF-8 values give a valid UTF-8 page");

    fuzz::clearScratchDir();
    const std::filesystem::path file = fuzz::scratchDir() / "news.html";
    fuzz::check(WriteNewsPage(file, story).ok(), "the page is written");
    // The limit is one byte above the expected size, so a page of the right length stays below it.
    const Result<std::string> back = readFileCapped(file, page.size() + 1);
    // The value is looked at only after ok, so a failed read ends in the check's own message.
    fuzz::check(back.ok() && back.value() == page, "the file holds the page");
    return 0;
}
