/*
 * Pins down the text format of the data files in both directions. On the reading side, readText
 * turns a file's bytes into UTF-8, LineReader splits text into lines, and firstField and
 * parseNumber take a value out of a line. LineWriter is the writing side. Only the ReadTextTest
 * cases touch the disk, each in its own TempDir.
 */
#include "base/DataFileText.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace zelvo::datafile {
namespace {

std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    LineReader reader(text);
    for (std::string line; reader.next(line);)
        lines.push_back(line);
    return lines;
}

TEST(DataFileText, LinesEndAtCrOrCrLfAndLoneLfStaysInTheValue)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR LF is one line end, but CR CR LF is two, so the row with "a", CR CR LF and "b" has an
    // empty line in the middle. An end at the close of the text opens no further line: a lone CR
    // LF gives one empty line, not two.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\r\nc", {"a\nb", "c"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"last line without end", {"last line without end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << "text: " << c.text;
}

TEST(DataFileText, OverlongLineIsCutOnACharacterAndTheNextLineStaysInPlace)
{
    // The byte limit falls inside the first two-byte é, so the cut moves back to kMaxLineBytes -
    // 1. The rest of the line is skipped up to its CR LF, which makes "next" the second line.
    std::string text(kMaxLineBytes - 1, 'x');
    text += "\xC3\xA9\xC3\xA9\r\nnext\r\n";
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), kMaxLineBytes - 1);
    EXPECT_EQ(lines[1], "next");
}

TEST(DataFileText, FirstFieldRule)
{
    const std::pair<std::string, std::string> cases[] = {
        {" 10001 ", "10001"},
        {"10001", "10001"},
        {"\"10001\"", "10001"},
        {"  \"a, b\" ,c", "a, b"},
        {"12,34", "12"},
        {"-1 ", "-1"},
        {"", ""},
        {"\"unclosed", "unclosed"},
    };
    for (const auto& [line, field] : cases)
        EXPECT_EQ(firstField(line), field) << "line: " << line;
}

TEST(DataFileText, NumbersParseOrReportNotANumber)
{
    EXPECT_EQ(parseNumber(" 4 "), 4);
    EXPECT_EQ(parseNumber("-1"), -1);
    EXPECT_EQ(parseNumber("+7"), 7);
    EXPECT_EQ(parseNumber("99999999999999999999"), INT_MAX);
    EXPECT_EQ(parseNumber("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(parseNumber("four"), std::nullopt);
    EXPECT_EQ(parseNumber("4x"), std::nullopt);
    EXPECT_EQ(parseNumber("-"), std::nullopt);
    EXPECT_EQ(parseNumber(""), std::nullopt);
}

TEST(DataFileText, WriterFollowsTheNumberConventionAndKeepsLinesApart)
{
    LineWriter out;
    out.number(4);
    out.number(0);
    out.number(-1);
    out.number(std::nullopt);
    // value() drops CR but keeps LF, so this caption stays one line for a reader that ends lines
    // at CR. text() passes its CR LF through and so yields two lines.
    out.value("cap\r\ntion\nwith lf");
    out.field("a,b");
    out.field(" padded");
    out.field("plain");
    out.text("a\r\nb");
    EXPECT_EQ(out.take(),
              " 4 \r\n 0 \r\n-1 \r\n\r\ncap\ntion\nwith lf\r\n\"a,b\"\r\n\" padded\"\r\nplain\r\na\r\nb\r\n");
}

TEST(DataFileText, WriterNeverProducesInvalidUtf8)
{
    LineWriter out;
    out.value("caf\xC3\xA9");
    out.value("bad\xFF");
    const std::string content = out.take();
    // One stray byte would otherwise turn every other value into Windows-1252 mojibake.
    EXPECT_EQ(content, "caf\xC3\xA9\r\nbad\xEF\xBF\xBD\r\n");
}

class ReadTextTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(ReadTextTest, WindowsFilesAreReadAsWindows1252AndUtf8StaysUtf8)
{
    test::writeFile(dir / "legacy", "Caf\xE9 \x80\r\n");
    test::writeFile(dir / "utf8", "Caf\xC3\xA9\r\n");
    EXPECT_EQ(readText(dir / "legacy", 1000), "Caf\xC3\xA9 \xE2\x82\xAC\r\n");
    EXPECT_EQ(readText(dir / "utf8", 1000), "Caf\xC3\xA9\r\n");
}

TEST_F(ReadTextTest, NulBytesAreDropped)
{
    test::writeFile(dir / "f", std::string("a\0b\r\n\0\0\r\n", 9));
    EXPECT_EQ(readText(dir / "f", 1000), "ab\r\n\r\n");
}

TEST_F(ReadTextTest, CapCutsAtACharacterSoUtf8IsNotMistakenForWindows1252)
{
    test::writeFile(dir / "f", "ab\xC3\xA9");
    // Three bytes hold only half of é; left in, that half would make the text invalid UTF-8 and
    // have it read as Windows-1252.
    EXPECT_EQ(readText(dir / "f", 3), "ab");
    EXPECT_EQ(readText(dir / "f", 4), "ab\xC3\xA9");
}

TEST_F(ReadTextTest, MissingFileFolderAndFifoReadAsAbsentWithoutBlocking)
{
    EXPECT_EQ(readText(dir / "missing", 100), std::nullopt);
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(readText(dir / "folder", 100), std::nullopt);
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a blocking
    // open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(readText(dir / "fifo", 100), std::nullopt);
}

} // namespace
} // namespace zelvo::datafile
