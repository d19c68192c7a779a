/*
 * Checks the HTML page made from a news story, first as text and then as a file. NewsPageText is
 * compared line by line and once as a whole, which fixes the template to the byte; the file tests
 * then use its result as the expected content. NewsPageWriter splits the work in two: ask() notes
 * the story wanted, write() puts the newest one into the file. The last test runs those writes on
 * overlapping threads.
 */
#include "sidebar/NewsPage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zelvo {
namespace {

// Splits at CR LF only, so a lone line feed stays inside its line. "a\r\nb\r\n" gives "a" and "b"
// and leaves pos at 6, the text's size; anything after the last break fails the check.
std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(text.substr(pos, end - pos));
    // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning a vector
    // cannot do.
    EXPECT_EQ(pos, text.size()) << "text after the last CR LF";
    return lines;
}

TEST(NewsPage, ThirtyLinesWithTheValuesAsTheyAre)
{
    // The markup, ampersands, quotes and line feed are there to show that values go into the page
    // without escaping.
    const FeedItem story{"Rain & <b>wind</b>", "http://127.0.0.1/a?b=1&c=2", "<p>Floods \"ahead\"</p>\nmore",
                         "Tue, 10 Jun 2008 04:00:00 GMT"};
    const std::string page = NewsPageText(story);
    const std::vector<std::string> lines = crlfLines(page);
    // Stops the test here if lines are missing, before the fixed indexes below could run past the
    // end.
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "<html>");
    EXPECT_EQ(lines[2], "<title>Rain & <b>wind</b></title>");
    EXPECT_EQ(lines[6],
              "body {background-color: &H8000000F&;margin-left: 0px;margin-top: 0px;margin-right: 2px;"
              "margin-bottom: 0px;}");
    EXPECT_EQ(lines[14], "<body><table width=\"100%\">");
    EXPECT_EQ(lines[17],
              "<td width=\"100%\"><a href=http://127.0.0.1/a?b=1&c=2 target=\"_blank\"><strong>"
              "<font size=1>Rain & <b>wind</b></strong></a></td>");
    EXPECT_EQ(lines[21],
              "<td><span class=\"style2\"><strong>Published :</strong> Tue, 10 Jun 2008 04:00:00 GMT"
              "</span></td>");
    // A line feed inside a value stays as it is.
    EXPECT_EQ(lines[25], "<td><font size=1><p>Floods \"ahead\"</p>\nmore</td>");
    EXPECT_EQ(lines[29], "</html>");
}

TEST(NewsPage, WholeTemplateByteForByte)
{
    // One-letter values show where each field lands, the title twice. The compiler joins
    // neighbouring literals, so the page breaks only where \r\n is written, not where a literal
    // ends.
    const std::string expected =
        "<html>\r\n<head>\r\n<title>T</title>\r\n<style type=\"text/css\">\r\n<!--\r\n"
        "body,td,th {color: #383C45;font-family: Verdana, Arial, Helvetica, sans-serif;}\r\n"
        "body {background-color: &H8000000F&;margin-left: 0px;margin-top: 0px;margin-right: 2px;margin-bottom: "
        "0px;}\r\n"
        "a:link {color: #2F4D8B;text-decoration: none;}\r\n"
        "a:visited {text-decoration: none;color: #2F4D8B;}\r\n"
        "a:hover {text-decoration: underline;color: #2F4D8B;}\r\n"
        "a:active {text-decoration: none;color: #2F4D8B;}\r\n"
        ".style2 {font-size: xx-small;color: #797C83;}\r\n-->\r\n</style></head>\r\n"
        "<body><table width=\"100%\">\r\n<tr>\r\n<td width=\"0%\"></td>\r\n"
        "<td width=\"100%\"><a href=L target=\"_blank\"><strong><font size=1>T</strong></a></td>\r\n"
        "</tr>\r\n<tr>\r\n<td>&nbsp;</td>\r\n"
        "<td><span class=\"style2\"><strong>Published :</strong> P</span></td>\r\n"
        "</tr>\r\n<tr>\r\n<td>&nbsp;</td>\r\n<td><font size=1>D</td>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n";
    // The story's order is title, link, description, published; the page shows the published date
    // before the description.
    EXPECT_EQ(NewsPageText({"T", "L", "D", "P"}), expected);
}

TEST(NewsPage, EmptyStoryStillGivesThirtyLines)
{
    // "No Information" comes in with the story; fields left empty stay empty on the page.
    const std::vector<std::string> lines = crlfLines(NewsPageText(FeedItem{"", "", "", "No Information"}));
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[2], "<title></title>");
    EXPECT_EQ(lines[17], "<td width=\"100%\"><a href= target=\"_blank\"><strong><font size=1></strong></a></td>");
    EXPECT_EQ(lines[21], "<td><span class=\"style2\"><strong>Published :</strong> No Information</span></td>");
    EXPECT_EQ(lines[25], "<td><font size=1></td>");
}

TEST(NewsPage, WritesUtf8AndReplacesTheWholeFile)
{
    test::TempDir dir;
    const auto file = dir / kNewsPageFileName;
    ASSERT_EQ(ResetNewsPage(file).error(), "");
    EXPECT_EQ(test::readFile(file), "B\r\n");
    // The bytes are spelled out as UTF-8, two for the accented letter and three for the euro sign,
    // so writing in another encoding would fail the byte comparison.
    const FeedItem story{"Caf\xC3\xA9 \xE2\x82\xAC", "http://127.0.0.1/", "d", "p"};
    ASSERT_EQ(WriteNewsPage(file, story).error(), "");
    EXPECT_EQ(test::readFile(file), NewsPageText(story));
    // This page is shorter than the one before, so a file not cut to length would keep the old
    // page's tail.
    ASSERT_EQ(WriteNewsPage(file, FeedItem{"x", "", "", ""}).error(), "");
    EXPECT_EQ(test::readFile(file), NewsPageText(FeedItem{"x", "", "", ""}));
}

TEST(NewsPage, FailedWriteKeepsTheOldFile)
{
    test::TempDir dir;
    const auto notADir = dir / "plain-file";
    test::writeFile(notADir, "old");
    // A path below a plain file cannot be created whatever the user's rights, so the write fails
    // even when the tests run as root.
    EXPECT_FALSE(WriteNewsPage(notADir / kNewsPageFileName, FeedItem{"t", "l", "d", "p"}).ok());
    EXPECT_EQ(test::readFile(notADir), "old");
}

// Overlapping story steps: the write that runs last writes the newest story,
// whichever step started it; a write with nothing new leaves the file alone.
TEST(NewsPage, OverlappingWritesLeaveTheNewestStory)
{
    test::TempDir dir;
    const auto file = dir / kNewsPageFileName;
    NewsPageWriter writer(file);
    const FeedItem older{"Older", "l", "d", "p"}, newer{"Newer", "l", "d", "p"};
    writer.ask(older);
    writer.ask(newer);
    writer.write(); // the first step's write runs after the second step asked
    EXPECT_EQ(test::readFile(file), NewsPageText(newer));
    // A marker that is no page: a needless second write would replace it.
    test::writeFile(file, "touched");
    writer.write(); // the second step's write: nothing newer
    EXPECT_EQ(test::readFile(file), "touched");

    // Repeated because the threads may interleave differently each time. The number in the title
    // keeps a page left from an earlier round from passing.
    for (int round = 0; round < 50; ++round) {
        const FeedItem last{"Story " + std::to_string(round), "l", "d", "p"};
        writer.ask(FeedItem{"Before " + std::to_string(round), "l", "d", "p"});
        // May pick up either story, depending on whether it runs before or after the next ask().
        // If it takes the earlier one, its write must not land after the second thread's.
        std::thread first([&] { writer.write(); });
        writer.ask(last);
        std::thread second([&] { writer.write(); });
        first.join();
        second.join();
        // Checked only once both threads are joined: a failing ASSERT leaves the function, and
        // destroying a thread not yet joined ends the program.
        ASSERT_EQ(test::readFile(file), NewsPageText(last)) << "round " << round;
    }
}

} // namespace
} // namespace zelvo
