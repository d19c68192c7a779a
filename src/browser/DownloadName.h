#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zelvo {

// Longest file name, in bytes, a download is saved under. Leaves room below
// the usual 255-byte limit for " (n)" and the engine's ".wkdownload" suffix.
inline constexpr std::size_t kMaxDownloadNameBytes = 200;

// A file name from a server made safe to save in the download folder: no
// path separators, control characters or leading dots, valid UTF-8, at most
// kMaxDownloadNameBytes long with its extension kept and no character cut.
// "download" when nothing usable is left.
std::string sanitizeDownloadName(std::string_view suggested);

// "a.tar.gz" -> ".tar.gz", "a.txt" -> ".txt", ".hidden"/"noext" -> "".
std::string_view downloadExtension(std::string_view name);

// The sanitised name, numbered ("name (1).ext") until `exists` says the
// name is free, so nothing already in the folder is ever overwritten.
// Empty when no free name is left.
std::string uniqueDownloadName(const std::function<bool(const std::string&)>& exists, std::string_view suggested);

} // namespace zelvo
