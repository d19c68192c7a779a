#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitDownload WebKitDownload;

namespace zelvo::engine {

// Every download of the engine context: links and responses the panes hand
// over, and addresses the program asks for (the update archive). Files go
// into one folder under a cleaned, never-clashing name; while a download runs
// it is written to "<name>.wkdownload" and renamed when complete. A failed or
// cancelled download leaves no file behind. Nothing downloaded is ever opened.
class Downloads {
public:
    using Id = std::uint64_t;
    enum class State { Running, Finished, Failed, Cancelled };

    struct Item {
        Id id = 0;
        std::string uri;
        std::string name; // empty until the name is chosen
        std::filesystem::path destination; // empty until the name is chosen
        std::uint64_t received = 0;
        std::uint64_t total = 0; // 0 when the server did not say
        double progress = 0; // 0..1
        State state = State::Running;
        std::string error; // why it failed
        const void* view = nullptr; // the web view it came from; null for the program's own
    };

    explicit Downloads(WebKitWebContext* context);
    ~Downloads();
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

    // The user's download folder (XDG), or ~/Downloads when there is none.
    static std::filesystem::path defaultFolder();
    const std::filesystem::path& folder() const { return folder_; }
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    // Downloads an address with the context's cookies; 0 when it cannot start.
    Id start(const std::string& uri);
    void cancel(Id id);
    const Item* find(Id id) const;
    std::vector<Item> items() const;

    // Asked whether a download a web view started may go on. One refused is
    // cancelled before it names a file, and is not listed.
    void setGate(const void* view, std::function<bool()> gate) { gates_[view] = std::move(gate); }
    void clearGate(const void* view) { gates_.erase(view); }

    // Raised for every change of an item: added, named, progress, ended.
    using Listener = std::function<void(const Item&)>;
    int subscribe(Listener listener);
    void unsubscribe(int token);

private:
    struct Entry;

    void adopt(WebKitDownload* download);
    void notify(Id id);
    Entry* entryFor(WebKitDownload* download);
    bool nameTaken(const std::string& name) const;
    bool chooseDestination(Entry& entry, const std::string& suggested);
    void ended(Entry& entry, State state, std::string error);

    static void onDownloadStarted(WebKitWebContext* context, WebKitDownload* download, void* self);
    static int onDecideDestination(WebKitDownload* download, const char* suggested, void* self);
    static void onCreatedDestination(WebKitDownload* download, const char* destination, void* self);
    static void onReceivedData(WebKitDownload* download, std::uint64_t length, void* self);
    static void onFailed(WebKitDownload* download, void* error, void* self);
    static void onFinished(WebKitDownload* download, void* self);

    WebKitWebContext* context_;
    std::filesystem::path folder_;
    std::map<Id, std::unique_ptr<Entry>> entries_;
    std::map<const void*, std::function<bool()>> gates_;
    Id nextId_ = 1;
    std::map<int, Listener> listeners_;
    int nextToken_ = 1;
};

} // namespace zelvo::engine
