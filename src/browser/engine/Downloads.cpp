#include "browser/engine/Downloads.h"

#include "browser/DownloadName.h"
#include "browser/engine/GOwned.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <system_error>
#include <utility>

namespace zelvo::engine {

namespace {

// The ending of the file WebKit writes to while a download runs. It is needed both to clean up
// after a broken download and to see that a name is in use.
constexpr char kPartialSuffix[] = ".wkdownload";
// At least this much time lies between two progress notices of one download, so at most about ten
// a second.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// symlink_status looks at the link itself, not its target. If the path cannot be examined, the
// type is something other than not_found, so an unclear case counts as taken too.
bool pathTaken(const std::filesystem::path& path)
{
    std::error_code ec;
    // A dangling link counts as taken: writing through it would land elsewhere.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// The error_code form does not throw, and a file that is already gone is no problem.
void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

// download is set while the transfer runs and null after ended, so it also tells whether there is
// still something to cancel.
struct Downloads::Entry {
    Item item;
    OwnedObject<WebKitDownload> download;
    bool createdDestination = false; // the engine made the file, so it is ours to remove
    std::chrono::steady_clock::time_point lastNotice;
};

Downloads::Downloads(WebKitWebContext* context) : context_(context), folder_(defaultFolder())
{
    g_signal_connect(context_, "download-started", G_CALLBACK(onDownloadStarted), this);
}

Downloads::~Downloads()
{
    // The handlers go before the downloads are cancelled, so that no signal raised by cancelling
    // reaches an object that is being destroyed.
    g_signal_handlers_disconnect_by_data(context_, this);
    for (auto& [id, entry] : entries_) {
        // An entry without a WebKit object has already ended, and its finished file has to stay.
        if (!entry->download)
            continue;
        g_signal_handlers_disconnect_by_data(entry->download.get(), this);
        // Quitting ends a download; what it wrote so far is of no use.
        webkit_download_cancel(entry->download.get());
        removeQuietly(entry->item.destination.string() + kPartialSuffix);
        if (entry->createdDestination)
            removeQuietly(entry->item.destination);
    }
}

std::filesystem::path Downloads::defaultFolder()
{
    // GLib returns null when no download folder is configured for the user; the fallback is
    // Downloads in the home directory.
    if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        return dir;
    return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

// Returns 0 when there is no download to follow, otherwise the id used by find and cancel.
Downloads::Id Downloads::start(const std::string& uri)
{
    const OwnedObject<WebKitDownload> download(webkit_web_context_download_uri(context_, uri.c_str()));
    if (!download)
        return 0;
    // WebKit announces it through download-started; adopt it here if not yet.
    Entry* entry = entryFor(download.get());
    // The signal may arrive before or after this point. Both this function and onDownloadStarted
    // look for an entry first, so one download does not get two.
    if (!entry) {
        adopt(download.get());
        entry = entryFor(download.get());
    }
    return entry ? entry->item.id : 0;
}

// Only asks WebKit to stop. The state changes when onFailed receives the cancellation error; an
// unknown id or an ended download is ignored.
void Downloads::cancel(Id id)
{
    const auto it = entries_.find(id);
    if (it != entries_.end() && it->second->download && it->second->item.state == State::Running)
        webkit_download_cancel(it->second->download.get());
}

const Downloads::Item* Downloads::find(Id id) const
{
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second->item;
}

std::vector<Downloads::Item> Downloads::items() const
{
    std::vector<Item> out;
    for (const auto& [id, entry] : entries_)
        out.push_back(entry->item);
    return out;
}

int Downloads::subscribe(Listener listener)
{
    listeners_[nextToken_] = std::move(listener);
    // The postfix increment returns the token just used as the key, the one unsubscribe expects.
    return nextToken_++;
}

void Downloads::unsubscribe(int token)
{
    listeners_.erase(token);
}

void Downloads::notify(Id id)
{
    const Item* item = find(id);
    if (!item)
        return;
    // Listeners get a copy, so the item they see does not change if one of them cancels the
    // download. As the listener list is copied too, one removed during a round may still be called
    // in that round.
    const Item copy = *item;
    // A listener may subscribe or unsubscribe while it runs.
    const auto listeners = listeners_;
    for (const auto& [token, listener] : listeners)
        if (listener)
            listener(copy);
}

// Ended entries hold null and so cannot match a live download; this is what makes late signals
// harmless to them.
Downloads::Entry* Downloads::entryFor(WebKitDownload* download)
{
    for (auto& [id, entry] : entries_)
        if (entry->download.get() == download)
            return entry.get();
    return nullptr;
}

void Downloads::adopt(WebKitDownload* download)
{
    auto entry = std::make_unique<Entry>();
    // Takes a reference of its own, so the object outlives the caller's pointer until ended or the
    // destructor lets go.
    entry->download = addRef(download);
    entry->item.id = nextId_++;
    if (WebKitURIRequest* request = webkit_download_get_request(download))
        entry->item.uri = webkit_uri_request_get_uri(request);
    entry->item.view = webkit_download_get_web_view(download);
    // If a file appears under the chosen name after nameTaken looked, WebKit fails the download
    // rather than replacing that file.
    webkit_download_set_allow_overwrite(download, FALSE);
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), this);
    g_signal_connect(download, "created-destination", G_CALLBACK(onCreatedDestination), this);
    g_signal_connect(download, "received-data", G_CALLBACK(onReceivedData), this);
    g_signal_connect(download, "failed", G_CALLBACK(onFailed), this);
    g_signal_connect(download, "finished", G_CALLBACK(onFinished), this);
    const Id id = entry->item.id;
    // The entry has to be stored before notify, which looks the item up by id and stays silent
    // when it finds none.
    entries_[id] = std::move(entry);
    notify(id);
}

// For "a.zip" this checks "a.zip" and "a.zip.wkdownload" on disk, then the running downloads,
// whose files may not exist yet.
bool Downloads::nameTaken(const std::string& name) const
{
    if (pathTaken(folder_ / name) || pathTaken(folder_ / (name + kPartialSuffix)))
        return true;
    // Two downloads of one name at once must not pick the same file.
    for (const auto& [id, entry] : entries_)
        if (entry->item.state == State::Running && entry->item.name == name)
            return true;
    return false;
}

// Returns false when no name is free or the path cannot be turned into a URI; the caller then has
// to end the download.
bool Downloads::chooseDestination(Entry& entry, const std::string& suggested)
{
    g_mkdir_with_parents(folder_.c_str(), 0700);
    const std::string name = uniqueDownloadName([this](const std::string& n) { return nameTaken(n); }, suggested);
    if (name.empty())
        return false;
    entry.item.name = name;
    entry.item.destination = folder_ / name;
    // This WebKit API version takes a file URI here, not a path.
    const OwnedString uri(g_filename_to_uri(entry.item.destination.c_str(), nullptr, nullptr));
    if (!uri)
        return false;
    // Listeners are told only after WebKit has its destination, so the name they see is the one in
    // use.
    webkit_download_set_destination(entry.download.get(), uri.get());
    notify(entry.item.id);
    return true;
}

void Downloads::ended(Entry& entry, State state, std::string error)
{
    // The first ending wins; a later one changes neither the state nor the error text.
    if (entry.item.state != State::Running)
        return;
    entry.item.state = state;
    entry.item.error = std::move(error);
    // A failed or cancelled download leaves nothing behind, but the final file is removed only if
    // this download created it.
    if (state != State::Finished) {
        removeQuietly(entry.item.destination.string() + kPartialSuffix);
        if (entry.createdDestination)
            removeQuietly(entry.item.destination);
    }
    // Disconnecting needs the object, so it comes before the reset. From here on entryFor no
    // longer finds this download, and callers must not use entry.download.
    g_signal_handlers_disconnect_by_data(entry.download.get(), this);
    entry.download.reset();
    notify(entry.item.id);
}

void Downloads::onDownloadStarted(WebKitWebContext*, WebKitDownload* download, void* self)
{
    auto* downloads = static_cast<Downloads*>(self);
    if (downloads->entryFor(download))
        return;
    const auto gate = downloads->gates_.find(webkit_download_get_web_view(download));
    if (gate != downloads->gates_.end() && gate->second && !gate->second()) {
        webkit_download_cancel(download);
        return;
    }
    downloads->adopt(download);
}

int Downloads::onDecideDestination(WebKitDownload* download, const char* suggested, void* self)
{
    auto* downloads = static_cast<Downloads*>(self);
    Entry* entry = downloads->entryFor(download);
    if (!entry)
        return FALSE;
    if (!downloads->chooseDestination(*entry, suggested ? suggested : "")) {
        // Ending comes before cancelling: the other way round, the cancellation could be reported
        // first and this message would be lost.
        downloads->ended(*entry, State::Failed, "There is no free file name for this download.");
        webkit_download_cancel(download);
    }
    // TRUE tells WebKit that the destination has been dealt with, so its default handling does not
    // run.
    return TRUE;
}

void Downloads::onCreatedDestination(WebKitDownload* download, const char*, void* self)
{
    // Without this mark, cleaning up could delete a file that was there before the download.
    if (Entry* entry = static_cast<Downloads*>(self)->entryFor(download))
        entry->createdDestination = true;
}

void Downloads::onReceivedData(WebKitDownload* download, std::uint64_t length, void* self)
{
    auto* downloads = static_cast<Downloads*>(self);
    Entry* entry = downloads->entryFor(download);
    if (!entry)
        return;
    // length is the size of this piece, not the total so far: pieces of 4096 and 1000 bytes make
    // 5096.
    entry->item.received += length;
    if (WebKitURIResponse* response = webkit_download_get_response(download))
        entry->item.total = webkit_uri_response_get_content_length(response);
    entry->item.progress = webkit_download_get_estimated_progress(download);
    const auto now = std::chrono::steady_clock::now();
    // Counts from a skipped notice are not lost, since the item is already updated and the next
    // notice or the one in ended carries them.
    if (now - entry->lastNotice >= kProgressInterval) {
        entry->lastNotice = now;
        downloads->notify(entry->item.id);
    }
}

void Downloads::onFailed(WebKitDownload* download, void* error, void* self)
{
    auto* downloads = static_cast<Downloads*>(self);
    Entry* entry = downloads->entryFor(download);
    if (!entry)
        return;
    auto* gerror = static_cast<GError*>(error);
    // g_error_matches is false for a null error, which therefore ends as a failure with the
    // general text.
    if (g_error_matches(gerror, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
        downloads->ended(*entry, State::Cancelled, {});
    else
        downloads->ended(*entry, State::Failed, gerror && gerror->message ? gerror->message : "The download failed.");
}

void Downloads::onFinished(WebKitDownload* download, void* self)
{
    auto* downloads = static_cast<Downloads*>(self);
    Entry* entry = downloads->entryFor(download);
    // "finished" also follows "failed"; by then the entry has let go of it.
    if (!entry)
        return;
    // Set before ended, because the notice sent there carries a copy of the item.
    entry->item.progress = 1;
    // The end signal alone is not taken as proof: without a file at the destination the download
    // counts as failed.
    if (pathTaken(entry->item.destination))
        downloads->ended(*entry, State::Finished, {});
    else
        downloads->ended(*entry, State::Failed, "The file was not saved.");
}

} // namespace zelvo::engine
