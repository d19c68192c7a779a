#pragma once

#include "base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo {

// Replaces the file at `path` with `content` as a whole or not at all: the
// bytes go to a temporary file in the same directory, are flushed to disk,
// and the temporary file is renamed over the old one. On failure the old file
// is untouched, the temporary file is removed, and the reason is returned.
Result<> writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Reads a whole file, up to maxBytes. A file that cannot be opened, or a read
// that fails part-way, is a failure: part of a file is not the file.
Result<std::string> readFileCapped(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace zelvo
