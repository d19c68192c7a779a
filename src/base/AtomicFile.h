#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo {

// Replaces the file at `path` with `content` as a whole or not at all: the
// bytes go to a temporary file in the same directory, are flushed to disk,
// and the temporary file is renamed over the old one. On failure the old file
// is untouched, the temporary file is removed, and the reason is returned
// (empty string on success).
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Reads a whole file, up to maxBytes. Returns false (and leaves `out` empty)
// when it cannot be opened or a read fails.
bool readFileCapped(const std::filesystem::path& path, std::string& out, std::size_t maxBytes);

} // namespace zelvo
