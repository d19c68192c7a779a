#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Helpers shared by the fuzz targets.
namespace zelvo::fuzz {

// Stops the run with the message; libFuzzer then saves the input as a crash.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

inline void check(bool ok, std::string_view what, std::string_view detail = {})
{
    if (!ok)
        fail(what, detail);
}

inline std::string_view bytesOf(const uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// One private folder per process, on a memory file system where there is one
// (the data files are flushed to disk on every save), emptied between inputs.
const std::filesystem::path& scratchDir();
void clearScratchDir();

} // namespace zelvo::fuzz
