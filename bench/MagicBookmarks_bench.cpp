/*
 * Times adding and deleting in MagicBookmarks at its capacity, and filling an empty table up to
 * it. The first two benchmarks load a full table before the timed loop; the third makes a new
 * object in each iteration, so its figure includes construction and growth.
 */
#include "bookmarks/MagicBookmarks.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

zelvo::MagicBookmarkTable fullTable()
{
    zelvo::MagicBookmarkTable table;
    for (int i = 0; i < zelvo::kMagicBookmarkCapacity; ++i)
        table.push_back({"Site", "http://www.site" + std::to_string(i) + ".org/"});
    return table;
}

// Deleting the first entry of a full table moves every other one: the worst case.
void BM_DeleteFirstThenAddAtCapacity(benchmark::State& state)
{
    zelvo::MagicBookmarks magic;
    // The second argument is the index of the last entry, counted from 0, hence capacity minus 1.
    magic.Load(fullTable(), zelvo::kMagicBookmarkCapacity - 1);
    magic.Select(0);
    for (auto _ : state) {
        // The deletion has to come first, as it frees the place that the addition then takes.
        benchmark::DoNotOptimize(magic.Delete());
        benchmark::DoNotOptimize(magic.Add("http://www.example.org/index.html"));
    }
}
BENCHMARK(BM_DeleteFirstThenAddAtCapacity);

void BM_AddRefusedWhenFull(benchmark::State& state)
{
    zelvo::MagicBookmarks magic;
    magic.Load(fullTable(), zelvo::kMagicBookmarkCapacity - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(magic.Add("http://www.example.org/index.html"));
}
BENCHMARK(BM_AddRefusedWhenFull);

void BM_FillFromEmpty(benchmark::State& state)
{
    for (auto _ : state) {
        zelvo::MagicBookmarks magic;
        for (int i = 0; i < zelvo::kMagicBookmarkCapacity; ++i)
            magic.Add("http://www.example.org/index.html");
        benchmark::DoNotOptimize(magic.Table().size());
    }
    state.SetItemsProcessed(state.iterations() * zelvo::kMagicBookmarkCapacity);
}
BENCHMARK(BM_FillFromEmpty);

} // namespace
