#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo::test {

// A fresh directory under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view content);

// The real-world feeds shared with the project (read in place, never copied).
std::filesystem::path sharedFeedsDir();

} // namespace zelvo::test
