/*
 * Writes and reads whole files with plain POSIX calls, turning a failed step into a Result whose
 * text names that step and the system's reason; the rename is reached only when write, fsync and
 * close have all succeeded.
 */
#include "base/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zelvo {

namespace {

// Reads errno, so call it before anything that may change errno, such as close or unlink.
std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take only part of the bytes, so the loop goes on with the rest.
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Result<> writeFileAtomically(const std::filesystem::path& path, std::string_view content)
{
    // "/a/notes.txt" gives "/a/.notes.txt.XXXXXX"; mkstemp then puts the real name into tmpl. The
    // shared folder keeps the rename within one file system.
    std::string tmpl = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return Failure{errnoText("create temporary file")};
    std::string error;
    if (!writeAll(fd, content))
        error = errnoText("write");
    else if (::fsync(fd) != 0)
        error = errnoText("fsync");
    // Runs after an error too, so the descriptor is released, but the first error is the one kept.
    if (::close(fd) != 0 && error.empty())
        error = errnoText("close");
    if (error.empty() && ::rename(tmpl.c_str(), path.c_str()) != 0)
        error = errnoText("rename");
    if (!error.empty()) {
        ::unlink(tmpl.c_str());
        return Failure{error};
    }
    // Make the rename itself durable.
    const int dirFd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Result<std::string> readFileCapped(const std::filesystem::path& path, std::size_t maxBytes)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure{errnoText("open")};
    char buf[65536];
    while (out.size() < maxBytes) {
        // With maxBytes 70000 and 65536 bytes read, the next read asks for 4464.
        const std::size_t want = std::min(sizeof buf, maxBytes - out.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const std::string error = errnoText("read");
            ::close(fd);
            return Failure{error};
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

} // namespace zelvo
