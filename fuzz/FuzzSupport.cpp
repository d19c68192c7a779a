/*
 * Ends the process on a failed property and manages the scratch folder the targets write to. The
 * folder is made on the first call of scratchDir and its path is kept for the rest of the process.
 * clearScratchDir goes through the same call, so it may come first, and it removes only what is
 * inside.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace zelvo::fuzz {

void fail(std::string_view what, std::string_view detail)
{
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty())
        std::fprintf(stderr, "  detail: %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

namespace {

std::filesystem::path makeScratchDir()
{
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec))
        base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "zelvo-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern must be writable and holds the real path only
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        fail("cannot create a scratch folder", pattern);
    const std::filesystem::path dir = pattern;
    // Removed when the fuzzer exits normally; a crash leaves it for a look.
    static const std::filesystem::path keep = dir;
    // atexit takes a plain function, so the lambda cannot capture the path and reads the static
    // instead. That static is built before the handler is registered, so it is destroyed only
    // after the handler has run.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(keep, ignored);
    });
    return dir;
}

} // namespace

const std::filesystem::path& scratchDir()
{
    static const std::filesystem::path dir = makeScratchDir();
    return dir;
}

void clearScratchDir()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratchDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

} // namespace zelvo::fuzz
