/*
 * Times zelvo::utf8::length on about a megabyte of ASCII mixed with a two-byte character, and
 * reports the byte rate.
 */
#include "base/Utf8.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LengthOfMegabyte(benchmark::State& state)
{
    std::string text;
    while (text.size() < (1u << 20))
        text += "caf\xC3\xA9 ";
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvo::utf8::length(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LengthOfMegabyte);

} // namespace
