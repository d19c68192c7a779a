#include "browser/Settings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// Found by fuzzing: a kept line with a CR inside lost the CR on save, so the
// text around it joined up, and could even become a setting at the next start.
TEST(SettingsRoundTrip, KeptLineWithACarriageReturnReadsBackTheSame)
{
    for (const std::string text :
         {"home_pa_page =c a\\b\\\\n \rme_pa_page =c a\ntext_\n", "home\r_page=http://127.0.0.1/x\n"}) {
        const SettingsText first = parseSettings(text);
        const SettingsText second = parseSettings(formatSettings(first));
        EXPECT_EQ(second.settings, first.settings) << text;
        EXPECT_EQ(second.otherLines, first.otherLines) << text;
    }
}

TEST(SettingsRoundTrip, KeptLineNeverBecomesASettingThroughSaves)
{
    test::TempDir dir;
    test::writeFile(dir / "settings", "home\r_page=http://127.0.0.1/elsewhere\njavascript=off\n");
    SettingsFile file(dir.path());
    const Settings loaded = file.load();
    EXPECT_EQ(loaded.homePage, Settings::kBundledStartPage);
    ASSERT_EQ(file.save(loaded).error(), "");
    SettingsFile again(dir.path());
    EXPECT_EQ(again.load(), loaded);
    ASSERT_EQ(again.save(loaded).error(), "");
    EXPECT_EQ(SettingsFile(dir.path()).load().homePage, Settings::kBundledStartPage);
}

} // namespace
} // namespace zelvo
