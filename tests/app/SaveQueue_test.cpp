/*
 * Tests that a queue writes saves on another thread, merges those that pile up during a running
 * save, and loses nothing when it is destroyed. Most tests hand the queue a writer that blocks its
 * first save, post more requests, then release it and compare what was written. The last one runs
 * through the real store and reads the files back. Results are read only after finish() or the
 * queue's destructor has returned, since both wait for outstanding saves.
 */
#include "app/SaveQueue.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelvo {
namespace {

using namespace std::chrono_literals;

// The zip code serves as the label by which a test recognises a request after it has been written.
SaveRequest tagged(const std::string& tag, SaveFiles files = SaveFiles::All)
{
    SaveRequest request;
    request.data.ZipCode = tag;
    request.files = files;
    return request;
}

// A writer that records what it writes and holds the first save until the
// test lets it go, so the test decides what arrives while a save runs.
class HeldWriter {
public:
    // The write is recorded before the wait, so a test can see that a save has begun while it is
    // still held. Waiting gives up the mutex, which lets release() and writes() in. The limit of
    // ten seconds keeps a failing test from hanging.
    void operator()(const SaveRequest& request)
    {
        std::unique_lock lock(mutex_);
        writes_.push_back({request.data.ZipCode, request.files, std::this_thread::get_id()});
        changed_.notify_all();
        changed_.wait_for(lock, 10s, [this] { return released_; });
    }
    // Returns false if fewer than `n` saves have begun within ten seconds.
    bool waitForWrites(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return writes_.size() >= n; });
    }
    void release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    struct Write {
        std::string tag;
        SaveFiles files;
        std::thread::id thread;
    };
    // Returns a copy made under the lock, so the caller can walk it while the save thread goes on.
    std::vector<Write> writes()
    {
        const std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Write> writes_;
    // Stays true once set, so saves after the first release pass straight through.
    bool released_ = false;
};

std::vector<std::string> tags(const std::vector<HeldWriter::Write>& writes)
{
    std::vector<std::string> out;
    for (const auto& w : writes)
        out.push_back(w.tag);
    return out;
}

TEST(SaveQueue, SavesAskedForDuringASaveBecomeExactlyOneMoreWithTheNewestData)
{
    // Declared before the queue, and so destroyed after it: the queue's thread may use the writer
    // until the queue is gone.
    HeldWriter writer;
    SaveQueue queue([&](const SaveRequest& r) { writer(r); });
    queue.post(tagged("first"));
    // Without this wait the first request might still be queued when the next arrives and be
    // replaced by it, and "first" would never be written.
    ASSERT_TRUE(writer.waitForWrites(1));
    for (const char* tag : {"second", "third", "fourth"})
        queue.post(tagged(tag)); // returns at once although the first save is held
    writer.release();
    queue.finish();
    const auto writes = writer.writes();
    // While "first" is held, "second" waits, "third" takes its place and "fourth" takes that one,
    // so two writes remain out of four requests.
    EXPECT_EQ(tags(writes), (std::vector<std::string>{"first", "fourth"}));
    for (const auto& w : writes)
        EXPECT_NE(w.thread, std::this_thread::get_id()) << "a save ran on the asking thread";

    queue.post(tagged("later")); // an idle queue saves again
    queue.finish();
    EXPECT_EQ(tags(writer.writes()).back(), "later");
}

// The exit save writes only the notes and zip files; merged with a waiting
// full save it must not drop the bars and Magic Bookmarks that save carried.
TEST(SaveQueue, AWaitingSaveOfAllFilesStaysOneOfAllFiles)
{
    struct Case {
        SaveFiles waiting;
        SaveFiles newer;
        SaveFiles written;
    };
    // The middle row is the reverse order: a newer full save widens a waiting partial one. The
    // last shows that two partial saves do not grow into a full one.
    const Case cases[] = {
        {SaveFiles::All, SaveFiles::NotesAndZip, SaveFiles::All},
        {SaveFiles::NotesAndZip, SaveFiles::All, SaveFiles::All},
        {SaveFiles::NotesAndZip, SaveFiles::NotesAndZip, SaveFiles::NotesAndZip},
    };
    for (const Case& c : cases) {
        HeldWriter writer;
        SaveQueue queue([&](const SaveRequest& r) { writer(r); });
        queue.post(tagged("running"));
        ASSERT_TRUE(writer.waitForWrites(1));
        queue.post(tagged("waiting", c.waiting));
        queue.post(tagged("newest", c.newer));
        writer.release();
        queue.finish();
        const auto writes = writer.writes();
        // Stops the test here on a wrong count, because the next lines index the second write.
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[1].tag, "newest");
        EXPECT_EQ(writes[1].files, c.written);
    }
}

TEST(SaveQueue, ShutDownWaitsForTheRunningAndTheWaitingSave)
{
    HeldWriter writer;
    // Lives outside the inner block because the queue's destructor at the end of that block waits
    // for the held save, and this thread must be running then to release it.
    std::thread letGo;
    {
        SaveQueue queue([&](const SaveRequest& r) { writer(r); });
        queue.post(tagged("running"));
        ASSERT_TRUE(writer.waitForWrites(1));
        queue.post(tagged("waiting"));
        letGo = std::thread([&] {
            std::this_thread::sleep_for(50ms);
            writer.release();
        });
    }
    letGo.join();
    EXPECT_EQ(tags(writer.writes()), (std::vector<std::string>{"running", "waiting"}));
}

TEST(SaveQueue, AWriterThatThrowsLeavesTheQueueWorking)
{
    // Filled on the queue's thread without a lock; the test reads it only after finish() has
    // returned.
    std::vector<std::string> written;
    SaveQueue queue([&](const SaveRequest& r) {
        if (r.data.ZipCode == "bad")
            throw std::runtime_error("disk gone");
        written.push_back(r.data.ZipCode);
    });
    queue.post(tagged("bad"));
    // Lets the failing save run to its end first; otherwise "good" could replace "bad" while it
    // waits and nothing would throw.
    queue.finish();
    queue.post(tagged("good"));
    queue.finish();
    EXPECT_EQ(written, std::vector<std::string>{"good"});
}

// Through the real store: a burst of changes, then the program ends at once.
// The notes come shared, as the window hands them over, and win over the
// data's own.
TEST(SaveQueue, ShutDownLeavesTheNewestDataOnDiskAndNoTemporaryFile)
{
    test::TempDir dir;
    const UserDataStore store{DataDirectory(dir.path())};
    UserData data;
    {
        SaveQueue queue(store);
        // Data grows with every post, so a lost or outdated final save shows: the bookmarks end at
        // 200 entries with last index 199, and the bar slots, reused in turn, hold their latest
        // titles.
        for (int i = 0; i < 200; ++i) {
            data.MagicBookmarks.push_back({"Entry " + std::to_string(i), "http://" + std::to_string(i) + ".example/"});
            data.LastMagicBookmarkIndex = i;
            data.TopBar[static_cast<std::size_t>(i % kBookmarkSlots)] = {"slot " + std::to_string(i),
                                                                         "http://bar.example/"};
            queue.post({data, SaveFiles::All, std::make_shared<const std::string>("notes " + std::to_string(i))});
        }
        data.Notes = "not these";
        data.ZipCode = "99999";
        // A partial save posted last may merge with a waiting full one. The bars and bookmarks of
        // the loop must still reach the disk, with these notes and zip code beside them.
        queue.post({data, SaveFiles::NotesAndZip, std::make_shared<const std::string>("last words")});
    }
    const UserData loaded = store.LoadAll();
    EXPECT_EQ(loaded.MagicBookmarks, data.MagicBookmarks);
    EXPECT_EQ(loaded.LastMagicBookmarkIndex, 199);
    EXPECT_EQ(loaded.TopBar, data.TopBar);
    EXPECT_EQ(loaded.Notes, "last words");
    EXPECT_EQ(loaded.ZipCode, "99999");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // A name that starts with a dot would be a temporary file left behind by a save.
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 5u);
}

} // namespace
} // namespace zelvo
