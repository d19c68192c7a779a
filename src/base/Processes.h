#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the kernel tells of running processes (/proc): enough for the program
// to keep an eye on the processes it started.
namespace zelvo::processes {

// The processes `parent` started and that still run or have not been waited
// for, from every one of its threads (the children of a thread that ended
// pass to one that goes on).
std::vector<pid_t> childrenOf(pid_t parent);

// The processes one thread of `pid` started (`thread` == `pid`: its first
// thread): one read where childrenOf() makes one for each thread.
std::vector<pid_t> childrenOfThread(pid_t pid, pid_t thread);

// The name the kernel keeps for it: its program's file name, cut to 15 bytes.
// Empty once it is gone.
std::string nameOf(pid_t pid);

// The memory it holds in RAM now, pages shared with others included. None
// once it is gone.
std::optional<std::uint64_t> residentBytes(pid_t pid);

std::uint64_t physicalMemoryBytes();

} // namespace zelvo::processes
