#include "sidebar/MemoryMeter.h"

#include <benchmark/benchmark.h>

namespace {

// One tick of the memory meter: read the system's figures and work out the view.
void BM_MemoryMeterTick(benchmark::State& state)
{
    for (auto _ : state) {
        const auto status = zelvo::readMemoryStatus();
        if (status)
            benchmark::DoNotOptimize(zelvo::memoryMeterView(*status));
    }
}
BENCHMARK(BM_MemoryMeterTick);

// The same with the file kept open, as the meter does.
void BM_MemoryMeterTickKeptOpen(benchmark::State& state)
{
    zelvo::MemoryStatusReader reader;
    for (auto _ : state) {
        const auto status = reader.read();
        if (status)
            benchmark::DoNotOptimize(zelvo::memoryMeterView(*status));
    }
}
BENCHMARK(BM_MemoryMeterTickKeptOpen);

// A tick whose counters did not move: one sysinfo() call instead of the file.
void BM_MemoryMeterCounters(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvo::readMemoryCounters());
}
BENCHMARK(BM_MemoryMeterCounters);

} // namespace
