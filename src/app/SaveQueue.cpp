#include "app/SaveQueue.h"

#include "base/ThreadName.h"

#include <optional>
#include <utility>

namespace zelvo {

SaveQueue::SaveQueue(UserDataStore store)
    : SaveQueue([store = std::move(store)](const SaveRequest& request) {
          std::optional<UserData> withNotes;
          if (request.notes) {
              withNotes = request.data;
              withNotes->Notes = *request.notes;
          }
          const UserData& data = withNotes ? *withNotes : request.data;
          // Data files fail silently: the user keeps working, and the next save
          // writes every file again.
          if (request.files == SaveFiles::All)
              (void)store.SaveUserData(data);
          else
              (void)store.SaveNotesAndZip(data);
      })
{
}

SaveQueue::SaveQueue(Writer writer) : writer_(std::move(writer)) {}

SaveQueue::~SaveQueue()
{
    finish();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SaveQueue::post(SaveRequest request)
{
    {
        const std::lock_guard lock(mutex_);
        // A waiting save never ran: the newer data supersedes it, but the
        // files it would have written must still be written.
        if (waiting_ && waiting_->files == SaveFiles::All)
            request.files = SaveFiles::All;
        waiting_ = std::move(request);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void SaveQueue::finish()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void SaveQueue::run()
{
    nameThisThread("zelvo save");
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_)
            return;
        const SaveRequest request = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        try {
            writer_(request);
        } catch (...) {
            // A save that fails keeps the old files; the program runs on.
        }
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

} // namespace zelvo
