#pragma once

#include "app/UserDataStore.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zelvo {

// Which files a save rewrites: all five, or the exit save's notes and zip.
enum class SaveFiles { NotesAndZip, All };

struct SaveRequest {
    UserData data;
    SaveFiles files = SaveFiles::All;
    // When set, the notes to write instead of data.Notes: shared, so that
    // handing megabytes of notes to the save thread copies nothing on the
    // window's.
    std::shared_ptr<const std::string> notes;
};

// Writes the data files on a thread of its own, so the window never waits
// for a disk (ten thousand Magic Bookmarks and five fsyncs take tens of ms).
// One save runs at a time. A save asked for while one runs waits; a newer one
// replaces it, so however many arrive meanwhile, exactly one more save
// follows, with the newest data. The thread starts with the first save.
class SaveQueue {
public:
    using Writer = std::function<void(const SaveRequest&)>;

    // Saves through `store`.
    explicit SaveQueue(UserDataStore store);
    // Saves through `writer`, which runs on the queue's thread.
    explicit SaveQueue(Writer writer);
    // Waits for the last save to reach the disk.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    void post(SaveRequest request);
    // Returns once every save asked for so far has been written.
    void finish();

private:
    void run();

    const Writer writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<SaveRequest> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace zelvo
