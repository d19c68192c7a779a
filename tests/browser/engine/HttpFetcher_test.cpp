/*
 * Exercises HttpFetcher against a loopback server, local files, bundled pages and about:blank.
 * fetchNow() makes the asynchronous call look like a blocking one: it starts a fetch, runs the
 * main loop until the callback brings a Result and returns that. Failures come through the same
 * callback as successes, with ok set to false. Cancelling is different: after cancel() or the end
 * of the handle, the callback must not run at all.
 */
#include "browser/engine/HttpFetcher.h"

#include "browser/engine/EngineTestSupport.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <optional>

namespace zelvo::engine {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

class HttpFetcherTest : public test::GuiTest {
protected:
    // Returns nullopt if the callback never ran. The wait is 5 s longer than the fetch's own
    // timeout, so a timeout is reported by the fetcher before the wait gives up. The callback must
    // not run inside fetch(), because the caller does not hold the handle yet at that point.
    std::optional<HttpFetcher::Result> fetchNow(const std::string& url, std::chrono::milliseconds timeout = 5s,
                                                std::size_t maxBytes = 1 << 20, HttpFetcher::HeaderCheck check = {})
    {
        // Declared before the handle so that it outlives it: if the wait gives up, destroying the
        // handle cancels the fetch while `got` still exists.
        std::optional<HttpFetcher::Result> got;
        auto handle = fetcher.fetch(
            url, timeout, maxBytes, [&](HttpFetcher::Result r) { got = std::move(r); }, std::move(check));
        EXPECT_FALSE(got) << "the callback ran inside fetch()";
        test::waitFor([&] { return got.has_value(); }, timeout + 5s);
        EXPECT_FALSE(handle->active());
        return got;
    }

    HttpFetcher fetcher;
    LoopbackServer server;
};

TEST_F(HttpFetcherTest, ReadsAnAnswerAndReportsHttpErrors)
{
    server.route("/feed", test::answer("<rss>ok</rss>", "application/rss+xml"));
    auto r = fetchNow(server.url("/feed"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->bytes, "<rss>ok</rss>");
    EXPECT_EQ(r->contentType, "application/rss+xml");
    EXPECT_EQ(r->finalUrl, server.url("/feed"));

    // An HTTP error keeps its status but delivers no body.
    r = fetchNow(server.url("/missing"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->status, 404);
    EXPECT_TRUE(r->bytes.empty());
}

TEST_F(HttpFetcherTest, FollowsRedirects)
{
    server.route("/new", test::answer("moved here"));
    // The Location is relative, and the final address is expected in full, resolved against the
    // server.
    server.route("/old", test::answer("", "text/html", 302, {{"Location", "/new"}}));
    const auto r = fetchNow(server.url("/old"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->bytes, "moved here");
    EXPECT_EQ(r->finalUrl, server.url("/new"));
}

TEST_F(HttpFetcherTest, GivesUpOnServersThatNeverAnswerOrCannotBeReached)
{
    server.route("/never", test::neverAnswer());
    const auto start = std::chrono::steady_clock::now();
    // The 3 s bound shows that the 300 ms limit ended the fetch, and not the helper's own wait of
    // 5.3 s.
    auto r = fetchNow(server.url("/never"), 300ms);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->error, "timed out");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

    // The inner scope destroys the server before its address is used, so the fetch fails at
    // connecting. That must be told apart from a timeout.
    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.url("/page");
    }
    r = fetchNow(closed);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error, "timed out");
}

TEST_F(HttpFetcherTest, RefusesAnswersOverTheSizeCap)
{
    server.route("/big", test::answer(std::string(10000, 'x')));
    // The cap is inclusive: a body of 10000 bytes fails at 9999 and passes at 10000. Over the cap,
    // no partial body is handed out.
    auto r = fetchNow(server.url("/big"), 5s, 9999);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_TRUE(r->bytes.empty());
    EXPECT_NE(r->error.find("larger"), std::string::npos) << r->error;

    r = fetchNow(server.url("/big"), 5s, 10000);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->bytes.size(), 10000u);
}

TEST_F(HttpFetcherTest, HeaderCheckStopsBeforeTheBody)
{
    server.route("/ZelvoQV.zip", test::answer(std::string(5000, 'z'), "application/zip"));
    // The check gets the content type and returns false to refuse. The result still carries that
    // type, so a caller can see what was turned down.
    const auto r = fetchNow(server.url("/ZelvoQV.zip"), 5s, 1 << 20,
                            [](const std::string& type) { return type.starts_with("text/"); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->error, "refused");
    EXPECT_EQ(r->contentType, "application/zip");
}

TEST_F(HttpFetcherTest, DestroyingTheHandleCancels)
{
    server.route("/never", test::neverAnswer());
    server.route("/slow", test::lateAnswer("late", 200ms));
    bool called = false;
    // Both handles are dropped after 50 ms with the request under way, once with no answer ever
    // coming and once with an answer due about 150 ms later.
    for (const char* path : {"/never", "/slow"}) {
        auto handle = fetcher.fetch(server.url(path), 2s, 1000, [&](HttpFetcher::Result) { called = true; });
        test::spinFor(50ms);
        EXPECT_TRUE(handle->active());
        handle.reset();
    }
    // about:blank needs no network, so this covers a cancel right after fetch(), before the main
    // loop has run.
    auto local = fetcher.fetch("about:blank", 2s, 1000, [&](HttpFetcher::Result) { called = true; });
    local->cancel();
    // Longer than the 200 ms delay of /slow, so a late answer would still be noticed.
    test::spinFor(500ms);
    EXPECT_FALSE(called);
}

TEST_F(HttpFetcherTest, ReadsFilesBundledPagesAndBlank)
{
    test::TempDir dir;
    test::writeFile(dir / "my page.htm", "<title>Local</title>");
    struct Case {
        std::string url;
        bool ok;
        int status;
        std::string contains;
    };
    const Case cases[] = {
        {(dir / "my page.htm").string(), true, 200, "<title>Local</title>"},
        {"file://" + dir.path().string() + "/my%20page.htm", true, 200, "Local"},
        {(dir / "absent.htm").string(), false, 404, ""},
        {dir.path().string(), false, 404, ""},
        {"zelvo-site://velmarch/ZelvoStatus.htm", true, 200, "<P>123"},
        {"zelvo-site://velmarch/absent.htm", false, 404, ""},
        {"zelvo-site://velmarch/../icons/zelvo.svg", false, 404, ""},
        {"about:blank", true, 200, ""},
        {"ftp://127.0.0.1/x", false, 0, ""},
        {"http://", false, 0, ""},
    };
    for (const auto& c : cases) {
        const auto r = fetchNow(c.url);
        ASSERT_TRUE(r) << c.url;
        EXPECT_EQ(r->ok, c.ok) << c.url << ": " << r->error;
        EXPECT_EQ(r->status, c.status) << c.url;
        // An empty `contains` is found in whatever was read, so those rows check ok and status
        // alone.
        EXPECT_NE(r->bytes.find(c.contains), std::string::npos) << c.url;
    }
    const auto page = fetchNow("zelvo-site://velmarch/start.htm");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->contentType, "text/html");
    // The size cap holds for local files too: this one has 20 bytes and the cap is 5.
    EXPECT_FALSE(fetchNow((dir / "my page.htm").string(), 5s, 5)->ok);
}

} // namespace
} // namespace zelvo::engine
