#include "base/Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace zelvo::processes {

namespace {

std::string readProcFile(const std::string& path, std::size_t most)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    char chunk[512];
    while (text.size() < most) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, most - text.size()));
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

template <typename Number>
std::optional<Number> numberAt(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == ' ')
        ++at;
    Number value{};
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    at = static_cast<std::size_t>(end - text.data());
    return value;
}

std::string procPath(pid_t pid, const char* file)
{
    return "/proc/" + std::to_string(pid) + "/" + file;
}

void readChildren(const std::string& childrenFile, std::vector<pid_t>& into)
{
    const std::string list = readProcFile(childrenFile, 64 * 1024);
    std::size_t at = 0;
    while (const auto pid = numberAt<pid_t>(list, at))
        into.push_back(*pid);
}

} // namespace

std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    const std::string tasks = procPath(parent, "task");
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        return children;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        readChildren(tasks + "/" + entry->d_name + "/children", children);
    }
    ::closedir(dir);
    return children;
}

std::vector<pid_t> childrenOfThread(pid_t pid, pid_t thread)
{
    std::vector<pid_t> children;
    readChildren(procPath(pid, "task/") + std::to_string(thread) + "/children", children);
    return children;
}

std::string nameOf(pid_t pid)
{
    std::string name = readProcFile(procPath(pid, "comm"), 64);
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

std::optional<std::uint64_t> residentBytes(pid_t pid)
{
    // "size resident shared text lib data dt", in pages.
    const std::string statm = readProcFile(procPath(pid, "statm"), 256);
    std::size_t at = 0;
    if (!numberAt<std::uint64_t>(statm, at))
        return std::nullopt;
    const auto pages = numberAt<std::uint64_t>(statm, at);
    if (!pages)
        return std::nullopt;
    return *pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::uint64_t physicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}

} // namespace zelvo::processes
