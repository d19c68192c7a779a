/*
 * Times layout passes of MainWindowLayout at two window sizes, working on the layout object alone.
 * The set-up keeps a fixed order of size, start-up placement, a first pass and then the
 * arrangement, so the timed loop starts from a layout that has already been through a pass.
 */
#include "browser/MainWindowLayout.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kTwipsPerPixel = 15;

// One layout pass, as every Resize runs it, in each arrangement.
void BM_LayoutPass(benchmark::State& state)
{
    // The layout is given its size in twips: 1024 pixels become 15360.
    const double w = static_cast<double>(state.range(0)) * kTwipsPerPixel;
    const double h = static_cast<double>(state.range(1)) * kTwipsPerPixel;
    zelvo::MainWindowLayout layout;
    layout.setWindowSize(w, h);
    layout.PlaceAtStartup();
    layout.LayoutMainWindow();
    layout.OpenSidebar();
    // 0 clicks nothing, 1 clicks split, and 2 clicks merge up after the split, so that the merge
    // has two panes to work on.
    if (state.range(2) > 0)
        layout.ClickSplit();
    if (state.range(2) > 1)
        layout.ClickMergeUp();
    for (auto _ : state) {
        layout.LayoutMainWindow();
        benchmark::DoNotOptimize(layout.controls());
    }
}
BENCHMARK(BM_LayoutPass)
    ->ArgNames({"px_w", "px_h", "panes"})
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 1})
    ->Args({1024, 768, 2})
    ->Args({2560, 1440, 0})
    ->Args({2560, 1440, 1})
    ->Args({2560, 1440, 2});

// A split and a merge back, with their layout passes.
void BM_SplitAndMerge(benchmark::State& state)
{
    zelvo::MainWindowLayout layout;
    layout.setWindowSize(2560 * kTwipsPerPixel, 1440 * kTwipsPerPixel);
    layout.PlaceAtStartup();
    layout.LayoutMainWindow();
    for (auto _ : state) {
        layout.ClickSplit();
        layout.ClickSplit();
        benchmark::DoNotOptimize(layout.controls());
    }
}
BENCHMARK(BM_SplitAndMerge);

} // namespace
