#include "browser/Settings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(Settings, DefaultsWhenTheFileIsMissing)
{
    test::TempDir dir;
    SettingsFile file(dir / "config");
    const Settings s = file.load();
    EXPECT_EQ(s.homePage, "zelvo-site://velmarch/start.htm");
    EXPECT_TRUE(s.javascriptEnabled);
    EXPECT_EQ(s.cookiePolicy, CookiePolicy::NoThirdParty);
    EXPECT_EQ(s.textSizeLevel, 2);
}

TEST(Settings, SavedSettingsReadBackInAPrivateConfigFolder)
{
    test::TempDir dir;
    Settings s;
    s.homePage = "http://127.0.0.1:8080/start?a=b=c";
    s.javascriptEnabled = false;
    s.cookiePolicy = CookiePolicy::Never;
    s.textSizeLevel = 4;
    SettingsFile file(dir / "config" / "zelvo");
    ASSERT_EQ(file.save(s), "");
    EXPECT_EQ(SettingsFile(dir / "config" / "zelvo").load(), s);
    EXPECT_EQ(std::filesystem::status(dir / "config" / "zelvo").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(Settings, DamagedLinesFallBackForTheirKeyOnly)
{
    const SettingsText parsed = parseSettings("home_page = http://127.0.0.1/home\r\n"
                                              "javascript=maybe\n"
                                              "cookies=always\n"
                                              "text_size=7\n");
    EXPECT_EQ(parsed.settings.homePage, "http://127.0.0.1/home");
    EXPECT_TRUE(parsed.settings.javascriptEnabled);
    EXPECT_EQ(parsed.settings.cookiePolicy, CookiePolicy::Always);
    EXPECT_EQ(parsed.settings.textSizeLevel, 2);

    const std::pair<std::string, int> sizes[] = {{"0", 0}, {"4", 4}, {"-1", 2}, {"5", 2}, {"2x", 2}, {"", 2}};
    for (const auto& [value, level] : sizes)
        EXPECT_EQ(parseSettings("text_size=" + value).settings.textSizeLevel, level) << value;
    for (CookiePolicy p : {CookiePolicy::Always, CookiePolicy::NoThirdParty, CookiePolicy::Never})
        EXPECT_EQ(parseSettings("cookies=" + std::string(cookiePolicyName(p))).settings.cookiePolicy, p);
    EXPECT_EQ(parseSettings("cookies=sometimes").settings.cookiePolicy, CookiePolicy::NoThirdParty);
}

TEST(Settings, UnknownLinesAreKeptThroughASave)
{
    test::TempDir dir;
    test::writeFile(dir / "settings", "# my notes\nfuture_key=x\\ny\njavascript=off\nnot a setting\n");
    SettingsFile file(dir.path());
    Settings s = file.load();
    EXPECT_FALSE(s.javascriptEnabled);
    s.textSizeLevel = 3;
    ASSERT_EQ(file.save(s), "");
    const std::string saved = test::readFile(dir / "settings");
    EXPECT_NE(saved.find("# my notes\nfuture_key=x\\ny\nnot a setting\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("text_size=3\n"), std::string::npos);
}

TEST(Settings, AValueCannotInjectAnotherKey)
{
    SettingsText text;
    text.settings.homePage = "http://127.0.0.1/\njavascript=off\r\ncookies=always\\n";
    text.otherLines = {"extra\njavascript=off"};
    const std::string written = formatSettings(text);
    const SettingsText back = parseSettings(written);
    EXPECT_EQ(back.settings.homePage, text.settings.homePage);
    EXPECT_TRUE(back.settings.javascriptEnabled);
    EXPECT_EQ(back.settings.cookiePolicy, CookiePolicy::NoThirdParty);
    EXPECT_EQ(back.otherLines, std::vector<std::string>{"extrajavascript=off"});
}

TEST(Settings, GarbageFileGivesDefaults)
{
    test::TempDir dir;
    constexpr char garbage[] = "\0\xFF\xFEhome_page=\\q\ntext_size=\0";
    test::writeFile(dir / "settings", std::string(garbage, sizeof garbage - 1) + std::string(1u << 20, 'z'));
    EXPECT_EQ(SettingsFile(dir.path()).load(), Settings{});
}

} // namespace
} // namespace zelvo
