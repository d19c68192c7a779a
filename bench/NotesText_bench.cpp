#include "base/Utf8.h"
#include "sidebar/NotesText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Notes at the reader's 8 MiB cap: CR LF lines with a lone LF now and then
// and a character outside ASCII on each line.
std::string fullNotes()
{
    std::string notes;
    for (int i = 0; notes.size() < (8u << 20) - 64; ++i)
        notes += "Line " + std::to_string(i) + " of the notes, caf\xC3\xA9 au lait" + (i % 7 ? "\r\n" : "\n");
    return notes;
}

const zelvo::NotesText& loaded()
{
    static const zelvo::NotesText notes(fullNotes());
    return notes;
}

// Characters in the loaded notes: the box's positions run from 0 to this.
std::size_t loadedLength()
{
    static const std::size_t length = zelvo::utf8::length(loaded().display());
    return length;
}

// How each keystroke was taken before: the box's whole text copied out (a
// plain copy here; GTK's own is slower) and the notes made anew from it.
void BM_KeystrokeInTheMiddleAsAWhole(benchmark::State& state)
{
    zelvo::NotesText notes = loaded();
    const std::size_t middle = notes.display().size() / 2;
    bool typed = false;
    for (auto _ : state) {
        std::string shown = notes.display();
        if (typed)
            shown.erase(middle, 1);
        else
            shown.insert(middle, "x");
        typed = !typed;
        notes = zelvo::NotesText(notes.stored(shown));
    }
}
BENCHMARK(BM_KeystrokeInTheMiddleAsAWhole)->Unit(benchmark::kMillisecond);

// A letter typed and erased again, the way the box reports them now.
void keystrokes(benchmark::State& state, std::size_t at, std::string_view key)
{
    zelvo::NotesText notes = loaded();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            notes.erased(at, at + 1);
        else
            notes.inserted(at, key);
        typed = !typed;
    }
}

void BM_KeystrokeInTheMiddle(benchmark::State& state)
{
    keystrokes(state, loadedLength() / 2, "x");
}
BENCHMARK(BM_KeystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);

// The whole text moves up by a byte: the most a keystroke costs now.
void BM_KeystrokeAtTheTop(benchmark::State& state)
{
    keystrokes(state, 0, "x");
}
BENCHMARK(BM_KeystrokeAtTheTop)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeAtTheEnd(benchmark::State& state)
{
    keystrokes(state, loadedLength(), "x");
}
BENCHMARK(BM_KeystrokeAtTheEnd)->Unit(benchmark::kMicrosecond);

// A new line break also moves the flags of every later break.
void BM_EnterInTheMiddle(benchmark::State& state)
{
    keystrokes(state, loadedLength() / 2, "\n");
}
BENCHMARK(BM_EnterInTheMiddle)->Unit(benchmark::kMicrosecond);

// A keystroke in the middle right after one at the end: the middle is
// found by walking half of the notes from the nearest place known (the end).
// Less the figure for keystrokes in the middle alone, that is the walk.
void BM_KeystrokeInTheMiddleAfterOneAtTheEnd(benchmark::State& state)
{
    zelvo::NotesText notes = loaded();
    const std::size_t end = loadedLength();
    for (auto _ : state) {
        notes.inserted(end, "x");
        notes.erased(end, end + 1);
        notes.inserted(end / 2, "x");
        notes.erased(end / 2, end / 2 + 1);
    }
}
BENCHMARK(BM_KeystrokeInTheMiddleAfterOneAtTheEnd)->Unit(benchmark::kMillisecond);

// What a save asks for after an edit.
void BM_StoredAfterAnEdit(benchmark::State& state)
{
    zelvo::NotesText notes = loaded();
    notes.inserted(loadedLength() / 2, "x");
    for (auto _ : state)
        benchmark::DoNotOptimize(notes.stored());
}
BENCHMARK(BM_StoredAfterAnEdit)->Unit(benchmark::kMillisecond);

// Loading 8 MiB of notes on the start-up worker: short lines, against lines
// as long as the reader keeps (1 MiB), of words or with no place to wrap,
// which are shown broken where a line may wrap.
void BM_Load(benchmark::State& state)
{
    std::string notes;
    if (state.range(0) == 0) {
        notes = fullNotes();
    } else {
        const std::string line = state.range(0) == 1 ? std::string("lorem ipsum dolor sit amet ") : std::string("Qk9X");
        while (notes.size() < (8u << 20) - (1u << 20)) {
            for (std::size_t lineStart = notes.size(); notes.size() - lineStart < (1u << 20) - 64;)
                notes += line;
            notes += "\r\n";
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvo::NotesText(notes));
    state.SetLabel(state.range(0) == 0       ? "short lines"
                       : state.range(0) == 1 ? "1 MiB lines of words"
                                             : "1 MiB lines, no place to wrap");
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
