#include "commands/UpdateCheck.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A status page with its "<P>" at the very end: the search must stay one pass.
void BM_UpdateCheckLargePage(benchmark::State& state)
{
    std::string page(static_cast<std::size_t>(state.range(0)), 'p');
    page += "<P>124</P>";
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvo::checkForUpdate(std::string_view(page)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_UpdateCheckLargePage)->Arg(1 << 16)->Arg(1 << 22);

} // namespace
