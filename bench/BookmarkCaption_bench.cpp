/*
 * Times MakeBookmarkCaption on short everyday addresses and on addresses of about a megabyte. The
 * first benchmark loops over a fixed list and counts items; the second builds one address before
 * the timed loop, picked by the range argument, and counts bytes.
 */
#include "bookmarks/BookmarkCaption.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_OrdinaryAddresses(benchmark::State& state)
{
    const std::vector<std::string> addresses = {
        "http://www.example.org/index.html",
        "http://example.org/page",
        "file:///C:/Docs/quarterly%20summary%20notes",
        "http://localhost/test/",
        "http://www.example/x",
        "https://m\xC3\xBCnchen.de/stadt/rathaus",
    };
    for (auto _ : state)
        for (const auto& address : addresses)
            benchmark::DoNotOptimize(zelvo::MakeBookmarkCaption(address));
    // One iteration captions the whole list, so the rate comes out per address and not per pass.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * addresses.size()));
}
BENCHMARK(BM_OrdinaryAddresses);

// Megabyte addresses that reach each step: no dot (the path step), the
// scheme step with a long host, a long path, and damaged UTF-8.
std::string megabyteAddress(int kind)
{
    const std::size_t mb = 1u << 20;
    switch (kind) {
    case 0: return std::string(mb, 'a');
    case 1: return "http://www." + std::string(mb, 'a') + ".com/";
    case 2: return "file:///" + std::string(mb, '/') + "x%20y";
    // 0xC3 opens a two-byte UTF-8 sequence and needs a continuation byte next, so each one here is
    // malformed.
    default: return "www." + std::string(mb, '\xC3') + ".org";
    }
}

void BM_MegabyteAddress(benchmark::State& state)
{
    const std::string address = megabyteAddress(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvo::MakeBookmarkCaption(address));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(address.size()));
}
// DenseRange includes both ends: kinds 0 to 3 run, and 3 lands in the default case.
BENCHMARK(BM_MegabyteAddress)->DenseRange(0, 3);

} // namespace
