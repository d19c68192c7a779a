/*
 * Runs a news cache against a temporary folder and checks what reaches the disk and what comes
 * back. The helpers build a feed body and a complete copy; tests store that copy, then damage, age
 * or replace the file behind it and load again. One table drives SettleFeedAnswer, which takes an
 * answer and the present time as plain values and decides both what to show and what stays stored.
 * Time is passed in as seconds, except in the clean-up test, which goes by the files' own write
 * times.
 */
#include "sidebar/NewsCache.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zelvo {
namespace {

constexpr const char* kAddress = "http://127.0.0.1:9/rss/topstories";
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 24 * 60 * 60;

std::string feed(const std::string& title)
{
    return "<rss><channel><item><title>" + title + "</title></item></channel></rss>";
}

class NewsCacheTest : public ::testing::Test {
protected:
    test::TempDir home;
    // Must stay declared after home, since members are built in order and this path is made from
    // it.
    NewsCache cache{home / "cache" / "zelvo" / "news"};

    CachedFeed copy(const std::string& title, std::int64_t storedAt = kNow)
    {
        // The quotes belong to the tag: they are stored and sent back as part of the value.
        return {kAddress, "\"v1\"", "Mon, 01 Jan 2024 10:00:00 GMT", storedAt, feed(title)};
    }
};

TEST_F(NewsCacheTest, ACopyReadsBackInAPrivateFolderUnderItsOwnAddressOnly)
{
    EXPECT_FALSE(cache.load(kAddress));
    ASSERT_EQ(cache.store(copy("One")).error(), "");
    EXPECT_EQ(cache.load(kAddress), copy("One"));
    EXPECT_FALSE(cache.load("http://127.0.0.1:9/rss/world"));
    // The word struct is needed, because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat(cache.dir().c_str(), &info), 0);
    // The mask drops the file type bits: a folder's 040700 becomes 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A file that holds another address (as a hash collision would) is no copy.
    test::writeFile(cache.fileFor("http://127.0.0.1:9/other"), test::readFile(cache.fileFor(kAddress)));
    EXPECT_FALSE(cache.load("http://127.0.0.1:9/other"));
}

TEST_F(NewsCacheTest, DamagedOrOversizedCopiesCountAsNone)
{
    ASSERT_EQ(cache.store(copy("One")).error(), "");
    const std::string good = test::readFile(cache.fileFor(kAddress));
    // In order: empty, no known form, cut before the time, a time with its first digit made a
    // letter ("stored 1800000000" becomes "stored x800000000"), and cut before the blank line that
    // leads to the body.
    const std::string damaged[] = {
        "",
        "not a copy",
        good.substr(0, good.find("stored")),
        std::string(good).replace(good.find("stored ") + 7, 1, "x"),
        good.substr(0, good.find("\n\n")),
    };
    for (const std::string& text : damaged) {
        test::writeFile(cache.fileFor(kAddress), text);
        EXPECT_FALSE(cache.load(kAddress)) << text;
    }
    // Too large to keep: refused, and the copy before stays.
    ASSERT_EQ(cache.store(copy("Kept")).error(), "");
    CachedFeed huge = copy("Huge");
    // The padding alone fills the limit, so with the feed text in front the body is over it.
    huge.body.append(kMaxCachedFeedBytes, ' ');
    EXPECT_FALSE(cache.store(huge).ok());
    EXPECT_EQ(cache.load(kAddress)->body, feed("Kept"));
    // Header values that would break a line are not kept.
    CachedFeed odd = copy("Odd");
    odd.etag = "\"a\"\nstored 1";
    ASSERT_EQ(cache.store(odd).error(), "");
    EXPECT_EQ(cache.load(kAddress)->etag, "");
    // Had the tag's second line been written as it came, it could be read as a stored time of 1.
    EXPECT_EQ(cache.load(kAddress)->storedAt, kNow);
}

TEST_F(NewsCacheTest, ConditionalHeadersComeFromTheCopy)
{
    EXPECT_EQ(ConditionalHeaders(copy("x")),
              (HeaderList{{"If-None-Match", "\"v1\""}, {"If-Modified-Since", "Mon, 01 Jan 2024 10:00:00 GMT"}}));
    // Empty values give no header at all, not a header with an empty value.
    EXPECT_TRUE(ConditionalHeaders(CachedFeed{kAddress, "", "", kNow, "b"}).empty());
}

TEST_F(NewsCacheTest, SettlingAnAnswer)
{
    struct Case {
        const char* what;
        std::optional<CachedFeed> before;
        FeedAnswer answer;
        std::optional<std::string> shown;
        std::optional<std::int64_t> storedAfter; // the copy's time afterwards, nullopt: no copy
        std::optional<std::string> bodyAfter;
    };
    // The leading flag is true only with status 200 in this table. A 304 carries false just like a
    // 500 or no answer (status 0), so the status has to tell "not modified" from a failure.
    const FeedAnswer fresh{true, 200, feed("New"), "\"v2\"", ""};
    // The week's edge is inclusive: a copy 604800 seconds old is still shown after an error, one
    // second more and nothing is shown, though the file stays. A 304 sets the stored time to now
    // whatever the copy's age, while errors and pages that are no feed leave it alone.
    const Case cases[] = {
        {"a good feed is kept", std::nullopt, fresh, feed("New"), kNow, feed("New")},
        {"a changed feed replaces the copy", copy("Old", kNow - 3 * kDay), fresh, feed("New"), kNow, feed("New")},
        {"not modified confirms even an old copy",
         copy("Old", kNow - 30 * kDay),
         {false, 304, "", "", ""},
         feed("Old"),
         kNow,
         feed("Old")},
        {"not modified without a copy",
         std::nullopt,
         {false, 304, "", "", ""},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"an error shows a fresh copy",
         copy("Old", kNow - 7 * kDay),
         {false, 500, "", "", ""},
         feed("Old"),
         kNow - 7 * kDay,
         feed("Old")},
        {"no answer and a copy over a week old",
         copy("Old", kNow - 7 * kDay - 1),
         {false, 0, "", "", ""},
         std::nullopt,
         kNow - 7 * kDay - 1,
         feed("Old")},
        {"a page that is no feed shows the copy",
         copy("Old"),
         {true, 200, "<html>moved</html>", "", ""},
         feed("Old"),
         kNow,
         feed("Old")},
        {"a feed without stories is not kept",
         std::nullopt,
         {true, 200, "<rss><channel/></rss>", "", ""},
         "<rss><channel/></rss>",
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps one case's copy from reaching the next. Removing a file that does not exist is no
        // error, as in the first case.
        std::filesystem::remove(cache.fileFor(kAddress));
        if (c.before) {
            ASSERT_EQ(cache.store(*c.before).error(), "");
        }
        EXPECT_EQ(SettleFeedAnswer(cache, kAddress, c.answer, kNow), c.shown);
        // Loading has no age limit of its own: the copy over a week old is still expected here.
        const std::optional<CachedFeed> after = cache.load(kAddress);
        // Has to stop the test on a mismatch, since the optionals below are read without a further
        // check.
        ASSERT_EQ(after.has_value(), c.storedAfter.has_value());
        if (after) {
            EXPECT_EQ(after->storedAt, *c.storedAfter);
            EXPECT_EQ(after->body, *c.bodyAfter);
        }
    }
}

TEST_F(NewsCacheTest, CopiesOfForgottenAddressesGoOnceTooOld)
{
    // Makes the folder, so the files below can be written straight into it.
    ASSERT_EQ(cache.store(copy("One")).error(), "");
    const std::filesystem::path forgotten = cache.fileFor("http://127.0.0.1:9/old");
    const std::filesystem::path recent = cache.fileFor("http://127.0.0.1:9/recent");
    test::writeFile(forgotten, "x");
    test::writeFile(recent, "y");
    test::writeFile(cache.dir() / "notes.txt", "z");
    // Set from the file clock, not kNow, because write times are measured on that clock.
    std::filesystem::last_write_time(forgotten,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 8));
    // Storing is what triggers the clean-up. Neither planted file holds a readable copy, so it is
    // age and not content that parts them.
    ASSERT_EQ(cache.store(copy("Two")).error(), "");
    EXPECT_FALSE(std::filesystem::exists(forgotten));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(cache.dir() / "notes.txt"));
}

} // namespace
} // namespace zelvo
