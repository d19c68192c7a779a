/*
 * Times saving and loading a user's data through UserDataStore, with real files in a scratch
 * directory. Each benchmark makes its own ScratchDir before the store that points into it, and the
 * directory goes away when the benchmark returns. The legacy load first saves to get a counter
 * file, then replaces the bookmarks file with bytes of its own.
 */
#include "app/UserDataStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A full store: both bars, 10000 Magic Bookmarks and 10000 notes lines.
zelvo::UserData fullData()
{
    zelvo::UserData data;
    for (int k = 0; k < zelvo::kBookmarkSlots; ++k)
        data.TopBar[static_cast<std::size_t>(k)] = {"example.com " + std::to_string(k),
                                                    "http://www.example.com/" + std::to_string(k)};
    for (int i = 0; i < 10000; ++i) {
        // The break goes in front of each line but the first, so the notes do not end with one.
        data.Notes += (i ? "\r\n" : "") + std::string("Note line number ") + std::to_string(i) + " caf\xC3\xA9";
        data.MagicBookmarks.push_back(
            {"Bookmark " + std::to_string(i), "http://site" + std::to_string(i) + ".example/page"});
    }
    // Index of the last of the 10,000 entries, counted from 0.
    data.LastMagicBookmarkIndex = 9999;
    return data;
}

class ScratchDir {
public:
    ScratchDir()
    {
        // mkdtemp writes the final name over the six X characters, so it needs a writable buffer.
        // If it fails, path stays empty.
        std::string tmpl = (fs::temp_directory_path() / "zelvo-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()))
            path = tmpl;
    }
    ~ScratchDir()
    {
        // The overload with an error code reports a failure without throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_SaveUserData(benchmark::State& state)
{
    ScratchDir dir;
    const zelvo::UserDataStore store{zelvo::DataDirectory(dir.path)};
    const zelvo::UserData data = fullData();
    for (auto _ : state)
        if (!store.SaveUserData(data).ok())
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMillisecond);

void BM_LoadAll(benchmark::State& state)
{
    ScratchDir dir;
    const zelvo::UserDataStore store{zelvo::DataDirectory(dir.path)};
    if (!store.SaveUserData(fullData()).ok())
        state.SkipWithError("save failed");
    for (auto _ : state) {
        const zelvo::UserData data = store.LoadAll();
        benchmark::DoNotOptimize(data.MagicBookmarks.data());
    }
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

void BM_LoadLegacyWindows1252(benchmark::State& state)
{
    ScratchDir dir;
    std::string mb;
    // 0xE9 followed by a space is not valid UTF-8, while in Windows-1252 it is an accented e.
    for (int i = 0; i < 10000; ++i)
        mb += "Caf\xE9 " + std::to_string(i) + "\r\nhttp://x.example/\r\n";
    const zelvo::UserDataStore store{zelvo::DataDirectory(dir.path)};
    zelvo::UserData counter;
    counter.LastMagicBookmarkIndex = 9999;
    (void)store.SaveUserData(counter); // the file is overwritten next; only the counter matters
    std::FILE* f = std::fopen((dir.path / "MBQV.dll").c_str(), "wb");
    if (f) {
        std::fwrite(mb.data(), 1, mb.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        zelvo::UserData data;
        // LoadMagicBookmarks is called by itself here, so the index is set by hand to fit the
        // 10,000 entries.
        data.LastMagicBookmarkIndex = 9999;
        store.LoadMagicBookmarks(data);
        benchmark::DoNotOptimize(data.MagicBookmarks.data());
    }
}
BENCHMARK(BM_LoadLegacyWindows1252)->Unit(benchmark::kMillisecond);

} // namespace
