#include "app/SaveQueue.h"
#include "app/SavedDataFiles.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zelvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFiller = "filler";

UserData state(char tag, int magicBookmarks, int notesLines)
{
    UserData data;
    for (int k = 0; k < kBookmarkSlots; ++k)
        data.TopBar[static_cast<std::size_t>(k)] = {std::string(10, tag), "http://" + std::string(30, tag) + "/"};
    for (int i = 0; i < notesLines; ++i)
        data.Notes += (i ? "\r\n" : "") + std::string(60, tag);
    data.ZipCode = std::string(5, tag);
    for (int i = 0; i < magicBookmarks; ++i)
        data.MagicBookmarks.push_back(
            {std::string(1, tag) + std::to_string(i), "http://" + std::to_string(i) + ".example/"});
    data.LastMagicBookmarkIndex = magicBookmarks - 1;
    return data;
}

// Enters a mount namespace of this process's own, where a tmpfs can be
// mounted without touching the machine. Root needs nothing more; another
// user gets a user namespace first, where the kernel allows one. Returns
// the reason when neither works.
std::string enterPrivateMountNamespace()
{
    if (::geteuid() != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare(user, mount): ") + std::strerror(errno);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid << ' ' << uid << " 1";
        std::ofstream("/proc/self/gid_map") << gid << ' ' << gid << " 1";
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("unshare(mount): ") + std::strerror(errno);
    }
    // Mounts made here must not spread back to the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("make / private: ") + std::strerror(errno);
    return {};
}

// A data directory on a tmpfs of 1 MiB and 16 inodes: small enough to fill
// at will, with nothing else on it.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = enterPrivateMountNamespace(); !why.empty())
            GTEST_SKIP() << "no mount namespace of our own: " << why;
        if (::mount("zelvo-full-disk", mountPoint.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=1m,nr_inodes=16,mode=0700")
            != 0)
            GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(mountPoint.path().c_str(), MNT_DETACH);
    }

    fs::path dir() const { return mountPoint.path(); }
    std::uint64_t freeBytes() const
    {
        struct statvfs s {};
        ::statvfs(dir().c_str(), &s);
        return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
    }
    // Takes all free space but `leave` bytes (tmpfs counts in whole pages).
    void fillLeaving(std::uint64_t leave)
    {
        const int fd = ::open((dir() / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::uint64_t free = freeBytes();
        std::uint64_t want = free > leave ? free - leave : 0;
        const std::string block(4096, 'f');
        while (want > 0) {
            const ssize_t n = ::write(fd, block.data(), std::min<std::uint64_t>(want, block.size()));
            if (n <= 0)
                break;
            want -= static_cast<std::uint64_t>(n);
        }
        ::close(fd);
    }
    void useNoInodesBut(int leave)
    {
        for (int i = 0;; ++i) {
            struct statvfs s {};
            ::statvfs(dir().c_str(), &s);
            if (s.f_favail <= static_cast<fsfilcnt_t>(leave))
                return;
            const fs::path extra = dir() / ("inode" + std::to_string(i));
            const int fd = ::open(extra.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ::close(fd);
        }
    }
    void clear()
    {
        for (const auto& entry : fs::directory_iterator(dir()))
            fs::remove(entry.path());
    }
    // Every data file holds one whole state, and nothing but the data files
    // and our own filler is there.
    void expectEachFileWholeOldOrNew(const std::map<std::string_view, std::string>& before,
                                     const std::map<std::string_view, std::string>& after, const std::string& when)
    {
        for (std::string_view name : test::kSavedFiles) {
            const std::string now = test::readFile(dir() / name);
            EXPECT_TRUE(now == before.at(name) || now == after.at(name)) << name << " torn " << when;
        }
        for (const auto& entry : fs::directory_iterator(dir())) {
            const std::string name = entry.path().filename().string();
            const bool known = name == kFiller || name.rfind("inode", 0) == 0
                || std::find(std::begin(test::kSavedFiles), std::end(test::kSavedFiles), name)
                    != std::end(test::kSavedFiles);
            EXPECT_TRUE(known) << "left behind: " << name << " " << when;
        }
    }

    test::TempDir mountPoint;
    bool mounted = false;
};

// The disk runs full at every point of a save in turn: in each file, between
// files, before the first. Saves go through the program's save thread.
TEST_F(FullDisk, EveryFileStaysWholeOldOrNewWhereverTheSpaceEnds)
{
    const UserData before = state('a', 40, 20);
    const UserData after = state('b', 2000, 600); // about 90 KB
    const auto bytesBefore = test::savedBytes(before);
    const auto bytesAfter = test::savedBytes(after);
    const UserDataStore store{DataDirectory(dir())};
    SaveQueue saves(store);

    int fullyNew = 0;
    int failedSomewhere = 0;
    for (std::uint64_t leave = 0; leave <= 160u * 1024; leave += 4096) {
        clear();
        ASSERT_TRUE(store.SaveUserData(before).ok());
        fillLeaving(leave);
        saves.post({after, SaveFiles::All, nullptr});
        saves.finish();
        const std::string when = "with " + std::to_string(leave) + " bytes free";
        expectEachFileWholeOldOrNew(bytesBefore, bytesAfter, when);
        // The counter never runs ahead of its list: what loads is one state.
        const UserData loaded = store.LoadAll();
        EXPECT_TRUE(loaded.MagicBookmarks == before.MagicBookmarks || loaded.MagicBookmarks == after.MagicBookmarks)
            << when;
        bool allNew = true;
        for (std::string_view name : test::kSavedFiles)
            allNew = allNew && test::readFile(dir() / name) == bytesAfter.at(name);
        fullyNew += allNew;
        failedSomewhere += !allNew;
    }
    EXPECT_GT(failedSomewhere, 3) << "the disk never ran full: the test checks nothing";
    EXPECT_GT(fullyNew, 0) << "no save ever fitted";

    // With room again, the next save writes everything.
    fs::remove(dir() / kFiller);
    saves.post({after, SaveFiles::All, nullptr});
    saves.finish();
    for (std::string_view name : test::kSavedFiles)
        EXPECT_EQ(test::readFile(dir() / name), bytesAfter.at(name)) << name;
}

TEST_F(FullDisk, NoInodeForATemporaryFileKeepsEveryOldFile)
{
    const UserData before = state('a', 3, 2);
    const UserData after = state('b', 5, 4);
    const auto bytesBefore = test::savedBytes(before);
    const UserDataStore store{DataDirectory(dir())};
    ASSERT_TRUE(store.SaveUserData(before).ok());
    useNoInodesBut(0);
    const SaveReport report = store.SaveUserData(after);
    EXPECT_EQ(report.failures.size(), 5u);
    expectEachFileWholeOldOrNew(bytesBefore, bytesBefore, "without inodes");
    EXPECT_EQ(store.SaveNotesAndZip(after).failures.size(), 2u);
    expectEachFileWholeOldOrNew(bytesBefore, bytesBefore, "without inodes, exit save");
}

// The exit save on a full disk: the notes and zip files stay as they were and
// the shut-down still ends (the queue's destructor returns).
TEST_F(FullDisk, ExitSaveOnAFullDiskKeepsTheOldNotesAndEnds)
{
    UserData before = state('a', 3, 2);
    const auto bytesBefore = test::savedBytes(before);
    const UserDataStore store{DataDirectory(dir())};
    ASSERT_TRUE(store.SaveUserData(before).ok());
    fillLeaving(0);
    UserData after = before;
    after.Notes = std::string(64 * 1024, 'n');
    after.ZipCode = "99999";
    {
        SaveQueue saves(store);
        saves.post({after, SaveFiles::NotesAndZip, nullptr});
    }
    EXPECT_EQ(test::readFile(dir() / UserDataStore::kNotesFile), bytesBefore.at(UserDataStore::kNotesFile));
    expectEachFileWholeOldOrNew(bytesBefore, test::savedBytes(after), "at exit");
}

} // namespace
} // namespace zelvo
