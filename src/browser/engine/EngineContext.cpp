#include "browser/engine/EngineContext.h"

#include "base/Processes.h"
#include "browser/BundledSite.h"
#include "browser/PageMemory.h"
#include "browser/Settings.h"
#include "browser/engine/Downloads.h"
#include "browser/engine/GOwned.h"
#include "browser/engine/HttpFetcher.h"
#include "browser/engine/LocalContent.h"
#include "browser/engine/PageMemoryWatch.h"

#include <webkit2/webkit2.h>

#include <dlfcn.h>
#include <unistd.h>

#include <thread>

namespace zelvo::engine {

namespace {

// Bundled pages are small; anything bigger is a fault in the build.
constexpr std::size_t kMaxSitePage = 8 * 1024 * 1024;

bool programRuns(const char* const* argv)
{
    gint status = -1;
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, flags, nullptr, nullptr, nullptr, nullptr, &status,
                      nullptr))
        return false;
    return g_spawn_check_wait_status(status, nullptr);
}

// ENGINE-WORKAROUND(WebKitGTK 2.50): WebKit's sandbox needs bwrap with user namespaces and xdg-dbus-proxy. As
// root (typical for containers) bwrap refuses or fails in ways that kill
// every web process, so the sandbox stays off there.
bool sandboxWorks()
{
    if (geteuid() == 0 || g_getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"))
        return false;
    const bool haveProxy = OwnedString(g_find_program_in_path("xdg-dbus-proxy")) != nullptr;
    const char* const probe[] = {"bwrap", "--ro-bind", "/", "/", "--unshare-all", "true", nullptr};
    return haveProxy && programRuns(probe);
}

bool hasRenderNode()
{
    GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
    bool renderNode = false;
    if (dir) {
        while (const char* name = g_dir_read_name(dir))
            renderNode = renderNode || g_str_has_prefix(name, "renderD");
        g_dir_close(dir);
    }
    return renderNode;
}

// Without a GPU render node, hardware acceleration can only fail or crawl
// through a software GL; render in software from the start. Asked for three
// times as the program starts; the answer holds for the run.
WebKitHardwareAccelerationPolicy accelerationPolicy()
{
    static const bool renderNode = hasRenderNode();
    return renderNode ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

void onSiteSchemeRequest(WebKitURISchemeRequest* request, gpointer)
{
    const LocalContent page = readSitePage(webkit_uri_scheme_request_get_uri(request), kMaxSitePage);
    std::string body = page.bytes;
    std::string type = page.contentType;
    if (!page.error.empty()) {
        body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Not found</title></head>"
               "<body><h1>Not found</h1><p>This page is not part of Zelvo.</p></body></html>";
        type = "text/html";
    }
    const OwnedBytes bytes(g_bytes_new(body.data(), body.size()));
    const OwnedObject<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    const OwnedObject<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(body.size())));
    webkit_uri_scheme_response_set_status(response.get(), page.error.empty() ? 200 : 404, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

WebKitCookieAcceptPolicy acceptPolicy(CookiePolicy policy)
{
    switch (policy) {
    case CookiePolicy::Always: return WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS;
    case CookiePolicy::Never: return WEBKIT_COOKIE_POLICY_ACCEPT_NEVER;
    case CookiePolicy::NoThirdParty: break;
    }
    return WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY;
}

WebKitWebsiteDataTypes dataTypes(unsigned kinds)
{
    unsigned types = 0;
    if (kinds & kBrowsingHistory)
        types |= WEBKIT_WEBSITE_DATA_SESSION_STORAGE | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE
            | WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES | WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE
            | WEBKIT_WEBSITE_DATA_HSTS_CACHE | WEBKIT_WEBSITE_DATA_ITP
            | WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS | WEBKIT_WEBSITE_DATA_DOM_CACHE;
    if (kinds & kBrowsingCache)
        types |= WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE;
    if (kinds & kBrowsingCookies)
        types |= WEBKIT_WEBSITE_DATA_COOKIES;
    return static_cast<WebKitWebsiteDataTypes>(types);
}

void onDataCleared(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::function<void(bool)>> done(static_cast<std::function<void(bool)>*>(data));
    const bool ok = webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
    if (*done)
        (*done)(ok);
}

std::filesystem::path xdgDir(const char* base)
{
    return std::filesystem::path(base) / "zelvo" / "web";
}

} // namespace

EnginePaths EnginePaths::fromEnvironment()
{
    return {xdgDir(g_get_user_data_dir()), xdgDir(g_get_user_cache_dir())};
}

// WebKit sets up EGL in the window process when the context is made, and with
// no GPU Mesa's software driver comes with LLVM: about 40 of the context's
// 70 ms, on the first page's path. Loaded here, it is already there by then.
// Never unloaded: WebKit keeps it for the rest of the run anyway.
void EngineContext::preloadSoftwareRenderer()
{
    if (!rendersInSoftware() || !g_file_test(ZELVO_SOFTWARE_GL_DRIVER, G_FILE_TEST_IS_REGULAR))
        return;
    std::thread([] { (void)dlopen(ZELVO_SOFTWARE_GL_DRIVER, RTLD_NOW | RTLD_LOCAL); }).detach();
}

bool EngineContext::rendersInSoftware()
{
    return accelerationPolicy() == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

EngineContext::EngineContext() : EngineContext(EnginePaths::fromEnvironment()) {}

EngineContext::EngineContext(EnginePaths paths) : paths_(std::move(paths)), fetcher_(std::make_unique<HttpFetcher>())
{
    g_mkdir_with_parents(paths_.dataDir.c_str(), 0700);
    g_mkdir_with_parents(paths_.cacheDir.c_str(), 0700);
    createContext();
    registerSiteScheme();
    downloads_ = std::make_unique<Downloads>(context_);
    pageMemoryWatch_ = std::make_unique<PageMemoryWatch>(pageMemoryCapFor(processes::physicalMemoryBytes()));
    settings_ = webkit_settings_new_with_settings("zoom-text-only", TRUE, "javascript-can-open-windows-automatically",
                                                  FALSE, "enable-developer-extras", FALSE,
                                                  "hardware-acceleration-policy", accelerationPolicy(), nullptr);
}

EngineContext::~EngineContext()
{
    pageMemoryWatch_.reset();
    downloads_.reset();
    g_clear_object(&settings_);
    g_clear_object(&context_);
}

namespace {

// By default a page's process lets its caches and freed memory grow to a third
// of the machine's memory (at most 1 GB) before it gives any back, checking
// every 30 s: over a day of heavy pages a pane's process reached 400-600 MB and
// the whole program twice what it held after its first pages. Giving back
// what is not needed from 256 MB on, and everything it can from 512 MB,
// still checked every 30 s, keeps it near its first size. Giving back means
// dropping caches, collecting garbage and returning freed memory; what is on
// show stays. Each check reads the process's whole memory map (10-15 ms): a
// shorter interval costs an idle window, a longer one let a busy session grow.
// A lower limit grew faster, not slower: the process then crosses its
// thresholds at every check (2.8 times its early size over a long session).
Owned<WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free> webPageMemoryLimits()
{
    Owned<WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free> limits(
        webkit_memory_pressure_settings_new());
    webkit_memory_pressure_settings_set_memory_limit(limits.get(), 1024); // MB
    webkit_memory_pressure_settings_set_conservative_threshold(limits.get(), 0.25);
    webkit_memory_pressure_settings_set_strict_threshold(limits.get(), 0.5);
    webkit_memory_pressure_settings_set_poll_interval(limits.get(), 30); // seconds
    return limits;
}

} // namespace

void EngineContext::createContext()
{
    const OwnedObject<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
        "base-data-directory", paths_.dataDir.c_str(), "base-cache-directory", paths_.cacheDir.c_str(), nullptr));
    webkit_website_data_manager_set_tls_errors_policy(manager.get(), WEBKIT_TLS_ERRORS_POLICY_FAIL);
    webkit_website_data_manager_set_persistent_credential_storage_enabled(manager.get(), FALSE);
    context_ = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                                               "memory-pressure-settings", webPageMemoryLimits().get(), nullptr));
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(manager.get());
    const std::string cookieFile = (paths_.dataDir / "cookies.sqlite").string();
    webkit_cookie_manager_set_persistent_storage(cookies, cookieFile.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    // Must happen before the first web process starts.
    sandboxed_ = sandboxWorks();
    if (sandboxed_) {
        webkit_web_context_set_sandbox_enabled(context_, TRUE);
        webkit_web_context_add_path_to_sandbox(context_, paths_.dataDir.c_str(), FALSE);
        webkit_web_context_add_path_to_sandbox(context_, paths_.cacheDir.c_str(), FALSE);
    }
}

void EngineContext::registerSiteScheme()
{
    const std::string scheme(kSiteScheme);
    webkit_web_context_register_uri_scheme(context_, scheme.c_str(), onSiteSchemeRequest, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_local(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
}

void EngineContext::applySettings(const Settings& settings)
{
    webkit_settings_set_enable_javascript(settings_, settings.javascriptEnabled);
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context_);
    webkit_cookie_manager_set_accept_policy(webkit_website_data_manager_get_cookie_manager(manager),
                                            acceptPolicy(settings.cookiePolicy));
}

bool EngineContext::javascriptEnabled() const
{
    return webkit_settings_get_enable_javascript(settings_);
}

void EngineContext::clearBrowsingData(unsigned kinds, std::function<void(bool ok)> done)
{
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context_);
    // Earlier builds kept the icons of visited sites there; nothing shows them now.
    if (kinds & kBrowsingHistory) {
        std::error_code ignored;
        std::filesystem::remove_all(paths_.cacheDir / "icondatabase", ignored);
    }
    auto* callback = new std::function<void(bool)>(std::move(done));
    webkit_website_data_manager_clear(manager, dataTypes(kinds), 0, nullptr, onDataCleared, callback);
}

} // namespace zelvo::engine
