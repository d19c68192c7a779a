/*
 * Builds an HTML page around one story and replaces the page file with it. For use across threads,
 * ask() only stores the story and raises a counter, while write() copies both under a short lock,
 * writes the file outside it, then records the copied counter. Writes run one at a time, so one
 * that had to wait picks up the newest story or finds nothing left to do.
 */
#include "sidebar/NewsPage.h"

#include "base/AtomicFile.h"

namespace zelvo {

std::string NewsPageText(const FeedItem& story)
{
    const std::string lines[] = {
        "<html>",
        "<head>",
        "<title>" + story.title + "</title>",
        "<style type=\"text/css\">",
        "<!--",
        "body,td,th {color: #383C45;font-family: Verdana, Arial, Helvetica, sans-serif;}",
        "body {background-color: &H8000000F&;margin-left: 0px;margin-top: 0px;margin-right: 2px;margin-bottom: 0px;}",
        "a:link {color: #2F4D8B;text-decoration: none;}",
        "a:visited {text-decoration: none;color: #2F4D8B;}",
        "a:hover {text-decoration: underline;color: #2F4D8B;}",
        "a:active {text-decoration: none;color: #2F4D8B;}",
        ".style2 {font-size: xx-small;color: #797C83;}",
        "-->",
        "</style></head>",
        "<body><table width=\"100%\">",
        "<tr>",
        "<td width=\"0%\"></td>",
        "<td width=\"100%\"><a href=" + story.link + " target=\"_blank\"><strong><font size=1>" + story.title
            + "</strong></a></td>",
        "</tr>",
        "<tr>",
        "<td>&nbsp;</td>",
        "<td><span class=\"style2\"><strong>Published :</strong> " + story.pubDate + "</span></td>",
        "</tr>",
        "<tr>",
        "<td>&nbsp;</td>",
        "<td><font size=1>" + story.description + "</td>",
        "</tr>",
        "</table>",
        "</body>",
        "</html>",
    };
    // A comma lost between two literals would join them into one line; the count would then be 29
    // and the build stops.
    static_assert(sizeof(lines) / sizeof(lines[0]) == 30);
    std::string page;
    for (const std::string& line : lines)
        page += line + "\r\n";
    return page;
}

Result<> WriteNewsPage(const std::filesystem::path& file, const FeedItem& story)
{
    return writeFileAtomically(file, NewsPageText(story));
}

Result<> ResetNewsPage(const std::filesystem::path& file)
{
    return writeFileAtomically(file, "B\r\n");
}

void NewsPageWriter::ask(FeedItem story)
{
    const std::lock_guard lock(state_);
    story_ = std::move(story);
    ++asked_;
}

void NewsPageWriter::write()
{
    // Held through the file write; ask() takes only state_, so it need not wait for the disk.
    const std::lock_guard writing(writing_);
    FeedItem story;
    std::uint64_t asked = 0;
    {
        const std::lock_guard lock(state_);
        if (written_ == asked_)
            return;
        story = story_;
        asked = asked_;
    }
    (void)WriteNewsPage(page_, story); // the old page stays; the next story writes it again
    const std::lock_guard lock(state_);
    // The copied number, not asked_: if story 3 is asked for while 2 is being written, this
    // becomes 2 and the next write() still sees work.
    written_ = asked;
}

} // namespace zelvo
