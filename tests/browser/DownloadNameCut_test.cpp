#include "browser/DownloadName.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// Found by fuzzing: cutting a long name could end it on a blank, which a
// short name never keeps, so cleaning a clean name changed it.
TEST(DownloadNameCut, LongNameCutOnABlankLosesTheBlank)
{
    const std::string stem(kMaxDownloadNameBytes - 1, 'a');
    for (const std::string& suggested : {stem + "  b", stem + " \xC3\xA9"}) {
        const std::string name = sanitizeDownloadName(suggested);
        EXPECT_EQ(name, stem);
        EXPECT_EQ(sanitizeDownloadName(name), name);
    }
}

} // namespace
} // namespace zelvo
