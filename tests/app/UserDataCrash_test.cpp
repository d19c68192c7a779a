/*
 * Forks a child that saves two known states in turn without end, kills it after a random delay,
 * and then reads the directory from the parent. The directory is kept between rounds, so each save
 * starts from whatever the previous kill left there. A file passes when its bytes equal those of
 * one state or the other.
 */
#include "app/SavedDataFiles.h"
#include "app/UserDataStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace zelvo {
namespace {

namespace fs = std::filesystem;

UserData state(char tag, int magicBookmarks, int notesLines)
{
    UserData data;
    for (int k = 0; k < kBookmarkSlots; ++k)
        data.TopBar[static_cast<std::size_t>(k)] = {std::string(10, tag), "http://" + std::string(30, tag) + "/"};
    for (int i = 0; i < notesLines; ++i)
        data.Notes += (i ? "\r\n" : "") + std::string(60, tag);
    data.ZipCode = std::string(5, tag);
    // The same entries in both states, so one state's list starts with the
    // other's, as after adding entries or removing the last ones.
    for (int i = 0; i < magicBookmarks; ++i)
        data.MagicBookmarks.push_back({"entry " + std::to_string(i), "http://" + std::to_string(i) + ".example/"});
    data.LastMagicBookmarkIndex = magicBookmarks - 1;
    return data;
}

// A temporary name is a dot, the data file's name, a dot and six more characters, hence the 8:
// ".MBQV.dll.Ab12Cd" is 16 long for the 8 of "MBQV.dll".
bool isTemporaryName(const std::string& name)
{
    for (std::string_view file : test::kSavedFiles)
        if (name.size() == file.size() + 8 && name.rfind("." + std::string(file) + ".", 0) == 0)
            return true;
    return false;
}

// Must not return: the forked child would otherwise go on through the test body as a second copy
// of the test.
[[noreturn]] void saveForever(const UserDataStore& store, const UserData& first, const UserData& second)
{
    for (bool useFirst = true;; useFirst = !useFirst)
        (void)store.SaveUserData(useFirst ? first : second); // this process is killed mid-save; nobody reads it
}

// A save killed at any moment leaves every file holding one whole state.
TEST(UserDataCrash, KilledSavesLeaveEveryFileWholeOldOrNew)
{
    const UserData a = state('a', 300, 400);
    const UserData b = state('b', 700, 50);
    const auto bytesA = test::savedBytes(a);
    const auto bytesB = test::savedBytes(b);
    test::TempDir dir;
    const UserDataStore store{DataDirectory(dir.path())};
    // This first save puts every file in place, so even a kill before the child's first write
    // leaves something whole to compare.
    ASSERT_TRUE(store.SaveUserData(a).ok());

    std::mt19937 rng(12345);
    int newContentSeen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int round = 0; round < 200 && std::chrono::steady_clock::now() < deadline; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveForever(store, round % 2 ? a : b, round % 2 ? b : a);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
        ::kill(child, SIGKILL);
        // Waiting for the child to be gone means that nothing is still writing while the files are
        // read.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        for (std::string_view name : test::kSavedFiles) {
            const std::string now = test::readFile(dir / name);
            ASSERT_TRUE(now == bytesA.at(name) || now == bytesB.at(name)) << name << " torn in round " << round;
            // Counts files seen with b's content. If it stayed at 0, the rounds would only have
            // compared the untouched first save with itself.
            newContentSeen += now == bytesB.at(name);
        }
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // Temporary files are allowed to remain here, since SIGKILL gives the child no chance
            // to remove them.
            const bool dataFile = std::find(std::begin(test::kSavedFiles), std::end(test::kSavedFiles), name)
                != std::end(test::kSavedFiles);
            ASSERT_TRUE(dataFile || isTemporaryName(name)) << "unexpected file " << name;
        }
    }
    EXPECT_GT(newContentSeen, 0) << "no save ever completed before the kill";

    // Whatever the last kill left, the next start reads one whole state per file.
    const UserData loaded = store.LoadAll();
    // Wholeness holds for each file, not across them: a's notes beside b's list is a valid
    // outcome.
    EXPECT_TRUE(loaded.MagicBookmarks == a.MagicBookmarks || loaded.MagicBookmarks == b.MagicBookmarks);
    EXPECT_TRUE(loaded.Notes == a.Notes || loaded.Notes == b.Notes);
}

} // namespace
} // namespace zelvo
