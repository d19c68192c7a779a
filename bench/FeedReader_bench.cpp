/*
 * Times the way from feed bytes to headline list through NewsArea's begin and finish calls, for
 * feeds from a thousand items up to the size cap and one byte beyond it. The feeds are generated
 * before the timed loop, and one shared helper runs that loop and reports the byte rate and the
 * number of headlines.
 */
#include "sidebar/FeedReader.h"
#include "sidebar/NewsArea.h"

#include <benchmark/benchmark.h>

namespace {

std::string feedOf(std::size_t items)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>\n";
    for (std::size_t i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        feed += "<item><title>Storm crosses the coast, thousands without power " + n
            + " (AP)</title>"
              "<link>http://127.0.0.1/news/"
            + n
            + "</link>"
              "<description><![CDATA[<p>Rain &amp; wind <b>all night</b>; crews expect to restore service "
              "by the weekend. &#8220;We are working around the clock,&#8221; a spokesman said.</p>]]>"
              "</description><dc:date>2008-06-10T04:00:00Z</dc:date></item>\n";
    }
    return feed + "</channel></rss>\n";
}

// A feed of about `bytes` bytes, made of ordinary items.
std::string feedOfSize(std::size_t bytes)
{
    // Subtracting a one-item feed from a two-item feed cancels the header and footer and leaves
    // one item. The item number appears twice in an item, so the 8 spare bytes cover four more
    // digits, that is numbers of up to five digits.
    const std::size_t perItem = feedOf(2).size() - feedOf(1).size() + 8;
    // One item fewer leaves room for the header and footer. The count is unsigned, so bytes must
    // be at least perItem.
    return feedOf(bytes / perItem - 1);
}

// Bytes in, headline list out, as the news area does it.
void toHeadlines(benchmark::State& state, const std::string& feed)
{
    zelvo::NewsArea news("http://127.0.0.1:9", "/nonexistent/page.html");
    for (auto _ : state) {
        // The generation handed out here goes back in with the feed, which ties the result to this
        // request.
        const zelvo::FeedRequest req = news.BeginLoadHeadlines();
        news.FinishLoadHeadlines(req.generation, feed);
        benchmark::DoNotOptimize(news.Headlines().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(feed.size()));
    state.counters["items"] = static_cast<double>(news.Headlines().size());
}

void BM_FeedToHeadlines(benchmark::State& state)
{
    toHeadlines(state, feedOf(static_cast<std::size_t>(state.range(0))));
}

void BM_FeedToHeadlines_20MB(benchmark::State& state)
{
    toHeadlines(state, feedOfSize(20u << 20));
}

void BM_FeedToHeadlines_JustUnderCap(benchmark::State& state)
{
    toHeadlines(state, feedOfSize(zelvo::kMaxFeedBytes));
}

// Over the cap: how fast such a feed is turned away.
void BM_FeedToHeadlines_OverCap_Refused(benchmark::State& state)
{
    std::string feed = feedOf(1);
    // Spaces after the closing tag bring a one-item feed to exactly one byte over the cap.
    feed.resize(zelvo::kMaxFeedBytes + 1, ' ');
    toHeadlines(state, feed);
}

} // namespace

BENCHMARK(BM_FeedToHeadlines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedToHeadlines_20MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedToHeadlines_JustUnderCap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedToHeadlines_OverCap_Refused)->Unit(benchmark::kMicrosecond);
