/*
 * Checks how a suggested file name becomes one to save under: it is cleaned, cut to a byte limit
 * with its extension kept, and numbered until the caller's predicate reports it free. The
 * predicate sees cleaned names, so the sets of taken names must hold cleaned forms.
 */
#include "browser/DownloadName.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zelvo {
namespace {

TEST(DownloadName, SanitisesWhatServersSuggest)
{
    // Separators become underscores and leading dots and blanks go, so "../x.bin" loses its two
    // dots and ends as "_x.bin". Control characters are dropped, an invalid UTF-8 byte becomes
    // U+FFFD, and a name with nothing left becomes "download".
    struct Case {
        const char* suggested;
        const char* expected;
    } const cases[] = {
        {"report.pdf", "report.pdf"},
        {"../x.bin", "_x.bin"},
        {"/etc/passwd", "_etc_passwd"},
        {"a\\b.txt", "a_b.txt"},
        {".bashrc", "bashrc"},
        {"...", "download"},
        {"", "download"},
        {"  . name.txt  ", "name.txt"},
        {"tab\tand\nnewline.txt", "tabandnewline.txt"},
        {"nul\x7f.txt", "nul.txt"},
        {"bad\xff.txt", "bad\xEF\xBF\xBD.txt"},
        {"caf\xC3\xA9.zip", "caf\xC3\xA9.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizeDownloadName(c.suggested), c.expected) << "suggested: '" << c.suggested << "'";
}

TEST(DownloadName, FindsTheExtensionToKeepTogether)
{
    // An empty ext means that no extension was found. ".tar.gz" gives ".gz", since taking both
    // parts would leave no stem.
    struct Case {
        const char* name;
        const char* ext;
    } const cases[] = {
        {"a.txt", ".txt"},  {"a.tar.gz", ".tar.gz"},      {"a.TAR.xz", ".TAR.xz"}, {"noext", ""},   {".hidden", ""},
        {"v2.0 final", ""}, {"x.verylongextension1", ""}, {".tar.gz", ".gz"},      {"a.b.c", ".c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(downloadExtension(c.name), c.ext) << "name: '" << c.name << "'";
}

TEST(DownloadName, CapsLongNamesKeepingTheExtensionAndWholeCharacters)
{
    std::string stem;
    for (int i = 0; i < 150; ++i)
        stem += "\xC3\xA9"; // 300 bytes of two-byte characters
    const std::string name = sanitizeDownloadName(stem + ".tar.gz");
    EXPECT_LE(name.size(), kMaxDownloadNameBytes);
    EXPECT_TRUE(utf8::isValid(name));
    EXPECT_EQ(downloadExtension(name), ".tar.gz");
    // A two-byte character cannot fill an odd last byte, so one byte below the cap is still a full
    // name.
    EXPECT_GT(name.size(), kMaxDownloadNameBytes - 2);
}

TEST(DownloadName, NumbersTakenNamesBeforeTheExtension)
{
    struct Case {
        std::set<std::string> taken;
        const char* suggested;
        const char* expected;
    } const cases[] = {
        {{}, "a.txt", "a.txt"},
        {{"a.txt"}, "a.txt", "a (1).txt"},
        {{"a.txt", "a (1).txt", "a (2).txt"}, "a.txt", "a (3).txt"},
        {{"a.tar.gz"}, "a.tar.gz", "a (1).tar.gz"},
        {{"noext"}, "noext", "noext (1)"},
        {{"x.bin"}, "../x.bin", "_x.bin"},
        {{"_x.bin"}, "../x.bin", "_x (1).bin"},
        {{"download"}, "", "download (1)"},
    };
    for (const auto& c : cases) {
        const auto exists = [&](const std::string& n) { return c.taken.count(n) > 0; };
        EXPECT_EQ(uniqueDownloadName(exists, c.suggested), c.expected) << "suggested: '" << c.suggested << "'";
    }
}

TEST(DownloadName, NumberedLongNamesStayUnderTheCap)
{
    // The number has to take its four bytes from the stem; added after the cut, they would push
    // the name past the cap.
    const std::string suggested = std::string(300, 'a') + ".zip";
    std::set<std::string> taken{sanitizeDownloadName(suggested)};
    const std::string name = uniqueDownloadName([&](const std::string& n) { return taken.count(n) > 0; }, suggested);
    EXPECT_LE(name.size(), kMaxDownloadNameBytes);
    EXPECT_NE(name.find(" (1).zip"), std::string::npos);
}

TEST(DownloadName, GivesUpWhenEveryNameIsTaken)
{
    // With no free name the search must still end, and the empty string reports that.
    EXPECT_EQ(uniqueDownloadName([](const std::string&) { return true; }, "a.txt"), "");
}

} // namespace
} // namespace zelvo
