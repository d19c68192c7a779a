#include "base/AtomicFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvo {
namespace {

TEST(ReadFileCapped, ReadsUpToTheCapAndRefusesWhatItCannotRead)
{
    test::TempDir dir;
    test::writeFile(dir.path() / "five", "12345");
    std::string out = "stale";
    EXPECT_TRUE(readFileCapped(dir.path() / "five", out, 100));
    EXPECT_EQ(out, "12345");
    EXPECT_TRUE(readFileCapped(dir.path() / "five", out, 3));
    EXPECT_EQ(out, "123");

    // A folder opens but cannot be read; missing files do not open.
    out = "stale";
    EXPECT_FALSE(readFileCapped(dir.path(), out, 100));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(readFileCapped(dir.path() / "missing", out, 100));
    EXPECT_EQ(out, "");
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndSaysWhyItCouldNot)
{
    test::TempDir dir;
    EXPECT_EQ(writeFileAtomically(dir.path() / "file", "new"), "");
    std::string out;
    ASSERT_TRUE(readFileCapped(dir.path() / "file", out, 100));
    EXPECT_EQ(out, "new");
    EXPECT_NE(writeFileAtomically(dir.path() / "missing-folder" / "file", "x"), "");
}

} // namespace
} // namespace zelvo
