#pragma once

#include "browser/Permissions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;

namespace zelvo {
struct Settings;
}

namespace zelvo::engine {

class Downloads;
class HttpFetcher;
class PageMemoryWatch;

// What the Internet Options can delete; combine with |.
enum BrowsingData : unsigned {
    kBrowsingHistory = 1u, // what sites stored and the engine remembers of them: storage, HSTS, icons
    kBrowsingCache = 2u,
    kBrowsingCookies = 4u,
};

// Where the engine keeps cookies, cache and site data. Kept apart from the
// user's own data files.
struct EnginePaths {
    std::filesystem::path dataDir; // $XDG_DATA_HOME/zelvo/web: cookies.sqlite, local storage
    std::filesystem::path cacheDir; // $XDG_CACHE_HOME/zelvo/web: HTTP cache
    static EnginePaths fromEnvironment();
};

// The one web engine context of the program. The app object creates it
// before the first web view and hands it to every control; the panes and the
// help window share its cookies, cache, settings and web processes. It also
// owns the one HTTP session (fetcher()) of the hidden controls and the feeds.
class EngineContext {
public:
    // Starts loading the graphics driver WebKit will load when the context is
    // made, on a thread of its own, so that it loads while the toolkit starts
    // and the splash shows. Only where pages render in software, the one case
    // where the driver is known in advance. Call it first thing.
    static void preloadSoftwareRenderer();
    // No GPU to render pages with: they are drawn in software, and the window
    // needs no OpenGL of its own.
    static bool rendersInSoftware();

    EngineContext(); // paths from the environment
    explicit EngineContext(EnginePaths paths);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    WebKitWebContext* webContext() const { return context_; }
    WebKitSettings* settings() const { return settings_; } // shared by every view
    HttpFetcher& fetcher() { return *fetcher_; }
    const EnginePaths& paths() const { return paths_; }
    // Every download of every view and of the program itself.
    Downloads& downloads() { return *downloads_; }
    // Ends a page's process that takes more memory than a page may.
    PageMemoryWatch& pageMemoryWatch() { return *pageMemoryWatch_; }
    // What the user allowed or refused sites in this run; shared by all views.
    PermissionAnswers& permissionAnswers() { return permissionAnswers_; }

    // Whether web processes run in bubblewrap. Off when running as root or
    // where bwrap cannot start (containers without user namespaces).
    bool sandboxEnabled() const { return sandboxed_; }

    // JavaScript and the cookie policy of every view. The home page and the
    // text size belong to the panes.
    void applySettings(const Settings& settings);
    bool javascriptEnabled() const;
    // Deletes the given BrowsingData kinds of every site; `done(ok)` runs
    // once on the main loop when the engine has finished.
    void clearBrowsingData(unsigned kinds, std::function<void(bool ok)> done);

private:
    void createContext();
    void registerSiteScheme();

    EnginePaths paths_;
    WebKitWebContext* context_ = nullptr;
    WebKitSettings* settings_ = nullptr;
    std::unique_ptr<HttpFetcher> fetcher_;
    std::unique_ptr<Downloads> downloads_;
    std::unique_ptr<PageMemoryWatch> pageMemoryWatch_;
    PermissionAnswers permissionAnswers_;
    bool sandboxed_ = false;
};

} // namespace zelvo::engine
