/*
 * Checks capped reading and whole-file writing, each in a temporary folder of its own. Both
 * functions report failure through a Result, which must then carry a text that is not empty.
 */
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
    const Result<std::string> whole = readFileCapped(dir.path() / "five", 100);
    ASSERT_TRUE(whole.ok()) << whole.error();
    EXPECT_EQ(whole.value(), "12345");
    // A cap below the file's size cuts the content and is no error: five bytes read with a cap of
    // 3 give "123".
    const Result<std::string> capped = readFileCapped(dir.path() / "five", 3);
    ASSERT_TRUE(capped.ok()) << capped.error();
    EXPECT_EQ(capped.value(), "123");

    // A folder opens but cannot be read; missing files do not open.
    const Result<std::string> folder = readFileCapped(dir.path(), 100);
    EXPECT_FALSE(folder.ok());
    EXPECT_NE(folder.error(), "");
    const Result<std::string> missing = readFileCapped(dir.path() / "missing", 100);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error(), "");
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndSaysWhyItCouldNot)
{
    test::TempDir dir;
    // The error text is empty on success, so comparing it also prints the reason when the write
    // fails.
    EXPECT_EQ(writeFileAtomically(dir.path() / "file", "new").error(), "");
    const Result<std::string> out = readFileCapped(dir.path() / "file", 100);
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(out.value(), "new");
    // The parent folder does not exist, and the write must report that instead of creating it.
    const Result<> refused = writeFileAtomically(dir.path() / "missing-folder" / "file", "x");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error(), "");
}

} // namespace
} // namespace zelvo
