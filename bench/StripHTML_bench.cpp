/*
 * Measures zelvo::StripHTML against the step-by-step reference from the tests on the same two
 * kinds of text: ordinary feed markup, and opening brackets that are not closed. Each benchmark
 * builds its text once, sized by the range argument, and hands it to run together with the
 * function to time.
 */
#include "sidebar/StripHTML.h"

#include "../tests/sidebar/StripHTMLReference.h"

#include <benchmark/benchmark.h>

namespace {

// Story markup as feeds carry it: many short tags and entities.
std::string tagHeavy(std::size_t size)
{
    static const std::string kChunk =
        "<p class=\"story\">Rain &amp; <b>wind</b> &#8217;s <a href=\"http://127.0.0.1/x\">here</a>&quot;</p>\n";
    std::string text;
    while (text.size() < size)
        text += kChunk;
    // The loop stops up to one chunk too far; the cut gives the exact size, even if it falls
    // inside a tag or an entity.
    text.resize(size);
    return text;
}

// Opening brackets with no closing one anywhere: the worst case for a search
// for ">" after every "<".
std::string unclosed(std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += "<a \xC3\xA9 ";
    // A piece has 6 bytes, so 1024 bytes hold 170 pieces and 4 bytes more: the text then ends
    // after the first byte of the two-byte character.
    text.resize(size);
    return text;
}

// Both versions are called through the same pointer type, so the call costs them the same.
void run(benchmark::State& state, const std::string& input, std::string (*strip)(const std::string&))
{
    for (auto _ : state)
        benchmark::DoNotOptimize(strip(input));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

void BM_StripHTML_TagHeavy(benchmark::State& state)
{
    run(state, tagHeavy(static_cast<std::size_t>(state.range(0))), zelvo::StripHTML);
}

void BM_StripHTML_Unclosed(benchmark::State& state)
{
    run(state, unclosed(static_cast<std::size_t>(state.range(0))), zelvo::StripHTML);
}

void BM_StepByStep_TagHeavy(benchmark::State& state)
{
    run(state, tagHeavy(static_cast<std::size_t>(state.range(0))), zelvo::test::stripHtmlReference);
}

void BM_StepByStep_Unclosed(benchmark::State& state)
{
    run(state, unclosed(static_cast<std::size_t>(state.range(0))), zelvo::test::stripHtmlReference);
}

} // namespace

BENCHMARK(BM_StripHTML_TagHeavy)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripHTML_Unclosed)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
// The step-by-step version is quadratic: small sizes only.
BENCHMARK(BM_StepByStep_TagHeavy)->Arg(1 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepByStep_Unclosed)->Arg(1 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
