#pragma once

#include "app/UserDataStore.h"
#include "base/DataDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace zelvo::test {

// The five data files a complete save writes.
inline constexpr std::string_view kSavedFiles[] = {UserDataStore::kCaptionsFile, UserDataStore::kNotesFile,
                                                   UserDataStore::kZipFile, UserDataStore::kCounterFile,
                                                   UserDataStore::kMagicBookmarksFile};

// The bytes each file holds after a complete save of `data`.
inline std::map<std::string_view, std::string> savedBytes(const UserData& data)
{
    TempDir dir;
    EXPECT_TRUE(UserDataStore(DataDirectory(dir.path())).SaveUserData(data).ok());
    std::map<std::string_view, std::string> bytes;
    for (std::string_view name : kSavedFiles)
        bytes[name] = readFile(dir / name);
    return bytes;
}

} // namespace zelvo::test
