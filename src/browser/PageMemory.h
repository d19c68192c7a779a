#pragma once

#include <cstdint>
#include <string>

namespace zelvo {

// A page can take memory without end (a script that fills array after
// array), and the engine only looks at its own every 30 s: a page's process
// reached 12 GB in 20 s. Long before the kernel ends a process for it, the
// whole desktop is swapping, and a session manager may end the whole program
// with the user's unsaved notes. Zelvo stops a page's process that holds
// more than this: half the machine's memory, and never more than 4 GB, room
// for heavy web applications. 4 GB where the machine's memory is not known.
std::uint64_t pageMemoryCapFor(std::uint64_t physicalBytes);

// "4 GB", "1.5 GB", "300 MB": as a person reads it, rounded down.
std::string memoryAmountText(std::uint64_t bytes);

} // namespace zelvo
