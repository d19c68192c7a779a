/*
 * Takes settings through their text form and through a file in a temporary folder, then checks
 * what comes back. parseSettings splits text into known settings and other lines, formatSettings
 * joins both into text again, and SettingsFile does the same for a file named settings in its
 * folder. A missing file or damaged value falls back to defaults, while a save reports its outcome
 * as an error text that is empty on success. Saved values are read back through a new
 * SettingsFile, so they must come from the disk and not from memory.
 */
#include "browser/Settings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(Settings, DefaultsWhenTheFileIsMissing)
{
    test::TempDir dir;
    // Nothing is created at this path, so load has to cope with a missing folder as well as a
    // missing file.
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
    // The value contains equals signs of its own, so the line must be split at the first one.
    s.homePage = "http://127.0.0.1:8080/start?a=b=c";
    s.javascriptEnabled = false;
    s.cookiePolicy = CookiePolicy::Never;
    s.textSizeLevel = 4;
    // Both folder levels are new, so save has to create them before it can write.
    SettingsFile file(dir / "config" / "zelvo");
    ASSERT_EQ(file.save(s).error(), "");
    EXPECT_EQ(SettingsFile(dir / "config" / "zelvo").load(), s);
    // The mask keeps the permission bits alone; the result must be owner access with nothing for
    // group or others.
    EXPECT_EQ(std::filesystem::status(dir / "config" / "zelvo").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(Settings, DamagedLinesFallBackForTheirKeyOnly)
{
    // Spaces around the equals sign and the CR of a Windows line ending are not part of the value.
    // The bad words "maybe" and 7 leave their own keys at true and 2, and the good lines beside
    // them still count.
    const SettingsText parsed = parseSettings("home_page = http://127.0.0.1/home\r\n"
                                              "javascript=maybe\n"
                                              "cookies=always\n"
                                              "text_size=7\n");
    EXPECT_EQ(parsed.settings.homePage, "http://127.0.0.1/home");
    EXPECT_TRUE(parsed.settings.javascriptEnabled);
    EXPECT_EQ(parsed.settings.cookiePolicy, CookiePolicy::Always);
    EXPECT_EQ(parsed.settings.textSizeLevel, 2);

    // Sizes 0 to 4 are accepted. Anything else gives the default 2, including "2x", because the
    // whole value has to be a number.
    const std::pair<std::string, int> sizes[] = {{"0", 0}, {"4", 4}, {"-1", 2}, {"5", 2}, {"2x", 2}, {"", 2}};
    for (const auto& [value, level] : sizes)
        EXPECT_EQ(parseSettings("text_size=" + value).settings.textSizeLevel, level) << value;
    // Using cookiePolicyName for the input ties the written words to the ones the parser accepts.
    for (CookiePolicy p : {CookiePolicy::Always, CookiePolicy::NoThirdParty, CookiePolicy::Never})
        EXPECT_EQ(parseSettings("cookies=" + std::string(cookiePolicyName(p))).settings.cookiePolicy, p);
    EXPECT_EQ(parseSettings("cookies=sometimes").settings.cookiePolicy, CookiePolicy::NoThirdParty);
}

TEST(Settings, UnknownLinesAreKeptThroughASave)
{
    test::TempDir dir;
    // The future_key line holds a backslash followed by the letter n, not a line break. It must be
    // written back in that form, not unescaped.
    test::writeFile(dir / "settings", "# my notes\nfuture_key=x\\ny\njavascript=off\nnot a setting\n");
    SettingsFile file(dir.path());
    Settings s = file.load();
    EXPECT_FALSE(s.javascriptEnabled);
    s.textSizeLevel = 3;
    ASSERT_EQ(file.save(s).error(), "");
    const std::string saved = test::readFile(dir / "settings");
    // The three unknown lines end up next to each other in their old order, because the known
    // javascript line that stood between them is written separately.
    EXPECT_NE(saved.find("# my notes\nfuture_key=x\\ny\nnot a setting\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("text_size=3\n"), std::string::npos);
}

TEST(Settings, AValueCannotInjectAnotherKey)
{
    SettingsText text;
    // The value mixes real line breaks with a literal backslash and n at its end. Escaping has to
    // keep the two apart, or the value would change on reading or spill over into new lines.
    text.settings.homePage = "http://127.0.0.1/\njavascript=off\r\ncookies=always\\n";
    text.otherLines = {"extra\njavascript=off"};
    const std::string written = formatSettings(text);
    const SettingsText back = parseSettings(written);
    EXPECT_EQ(back.settings.homePage, text.settings.homePage);
    EXPECT_TRUE(back.settings.javascriptEnabled);
    EXPECT_EQ(back.settings.cookiePolicy, CookiePolicy::NoThirdParty);
    // A kept line is written without escaping, so its line break is removed instead. The pieces
    // join into one unknown line, and javascript stays on.
    EXPECT_EQ(back.otherLines, std::vector<std::string>{"extrajavascript=off"});
}

TEST(Settings, GarbageFileGivesDefaults)
{
    test::TempDir dir;
    constexpr char garbage[] = "\0\xFF\xFEhome_page=\\q\ntext_size=\0";
    // The explicit length is needed because the array starts with a zero byte, which would
    // otherwise end the string at once; the minus one drops the literal's own terminator. The
    // mebibyte of filler adds one huge line without a break.
    test::writeFile(dir / "settings", std::string(garbage, sizeof garbage - 1) + std::string(1u << 20, 'z'));
    EXPECT_EQ(SettingsFile(dir.path()).load(), Settings{});
}

TEST(Settings, NewsFeedAddressesRoundTripAndOnlyChosenOnesAreWritten)
{
    test::TempDir dir;
    Settings s;
    // Array positions count from 0 and file keys from 1, so positions 0 and 11 become news_feed_1
    // and news_feed_12.
    s.newsFeeds[0] = "https://127.0.0.1:8443/top.atom";
    s.newsFeeds[11] = "http://127.0.0.1/oped?x=1&y=2";
    SettingsFile file(dir.path());
    ASSERT_EQ(file.save(s).error(), "");
    const std::string saved = test::readFile(dir / "settings");
    EXPECT_NE(saved.find("news_feed_1=https://127.0.0.1:8443/top.atom\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("news_feed_12=http://127.0.0.1/oped?x=1&y=2\n"), std::string::npos) << saved;
    // A feed left at its default is not written at all.
    EXPECT_EQ(saved.find("news_feed_2"), std::string::npos) << saved;
    EXPECT_EQ(SettingsFile(dir.path()).load(), s);
}

// A damaged feed line gives that category its default; every other line,
// feed lines included, reads as written.
TEST(Settings, ADamagedFeedAddressFallsBackAloneToItsDefault)
{
    // Rows 2 to 6 each break in a different way: a file scheme, a script scheme, no host, a space,
    // and a stray backslash sequence. Row 7 is good because the scheme may be in capitals. Row 13
    // lies past the last feed, so it is no known key and is kept as an unknown line.
    const SettingsText parsed = parseSettings("news_feed_1=http://127.0.0.1/one\n"
                                              "news_feed_2=file:///etc/passwd\n"
                                              "news_feed_3=javascript:alert(1)\n"
                                              "news_feed_4=http://\n"
                                              "news_feed_5=http://127.0.0.1/a b\n"
                                              "news_feed_6=http://127.0.0.1/six\\q\n"
                                              "news_feed_7=HTTPS://127.0.0.1/seven\n"
                                              "news_feed_13=http://127.0.0.1/none\n"
                                              "javascript=off\n");
    const auto& feeds = parsed.settings.newsFeeds;
    EXPECT_EQ(feeds[0], "http://127.0.0.1/one");
    // An empty string marks a feed as not chosen, which is how a default is stored.
    for (int row : {2, 3, 4, 5, 6})
        EXPECT_EQ(feeds[static_cast<std::size_t>(row - 1)], "") << "row " << row;
    EXPECT_EQ(feeds[6], "HTTPS://127.0.0.1/seven");
    EXPECT_FALSE(parsed.settings.javascriptEnabled);
    EXPECT_EQ(parsed.otherLines, std::vector<std::string>{"news_feed_13=http://127.0.0.1/none"});
}

// feedAddressProblem returns an empty text for a usable address and otherwise the reason to show.
// A usable one needs http or https, two slashes and a host; a port without a host is not enough.
// Spaces, control characters and overlong addresses are refused too.
TEST(Settings, FeedAddressProblems)
{
    const std::pair<std::string, bool> cases[] = {
        {"http://127.0.0.1/rss", true},
        {"https://user@127.0.0.1:8443/feed?a=b#c", true},
        {"Http://example.org", true},
        {"", false},
        {"127.0.0.1/rss", false},
        {"ftp://127.0.0.1/rss", false},
        {"file:///home/u/feed.xml", false},
        {"zelvo-site://velmarch/start.htm", false},
        {"http:/127.0.0.1/rss", false},
        {"http://", false},
        {"https:///path", false},
        {"http://:80/x", false},
        {"http://127.0.0.1/a b", false},
        {"http://127.0.0.1/\x01", false},
        {"http://127.0.0.1/" + std::string(3000, 'a'), false},
    };
    for (const auto& [address, good] : cases)
        EXPECT_EQ(feedAddressProblem(address).empty(), good) << address;
    EXPECT_EQ(feedAddressProblem("ftp://x/"), "Only http and https addresses can be news feeds.");
}

} // namespace
} // namespace zelvo
