/*
 * Builds the folders, addresses and canned pages a main window needs, then creates the window on
 * request. The set-up fills the services first, since the window is constructed from them; tests
 * may still change routes or addresses before they open it. Reading a saved file goes through the
 * window first, so that its pending saves are finished.
 */
#include "support/MainWindowFixture.h"

#include "browser/engine/EngineContext.h"

namespace zelvo::test {

namespace {

// One engine context per test process, as in the program.
engine::EngineContext& sharedEngine()
{
    // Built on first use and kept until the process ends, so every test's window gets the same
    // one.
    static engine::EngineContext context;
    return context;
}

} // namespace

void MainWindowTest::SetUp()
{
    dataDir_ = home_ / "data";
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(home_ / "config");
    // Only the maker's site carries a trailing slash; the other bare addresses are the base
    // without one.
    const std::string site = server.base() + "/";
    services_.addresses.makerSite = site;
    services_.addresses.newsFeeds = server.base();
    services_.addresses.photoService = server.base();
    services_.addresses.webSearch = server.base();
    services_.addresses.encyclopedia = server.url("/encyclopedia");
    services_.addresses.dictionary = server.url("/dictionary");
    services_.addresses.donation = server.base();
    services_.addresses.paymentAddress = "tips@example.org";
    services_.addresses.submissionAddress = "links@example.org";
    services_.addresses.productPage = "www.velmarch.example";
    services_.dataDir = dataDir_;
    services_.configDir = home_ / "config";
    services_.cacheDir = home_ / "cache";
    services_.engine = &sharedEngine();
    server.route("/ZelvoStatus.htm", LoopbackServer::Response{.body = "<html><body><P>123</P></body></html>"});
    server.route("/ZelvoUses.htm", LoopbackServer::Response{.body = "<html><body>uses</body></html>"});
    server.route("/home.htm",
                 LoopbackServer::Response{.body = "<html><head><title>Home</title></head><body>home</body></html>"});
    writeFile(home_ / "config" / "settings", "home_page=" + server.url("/home.htm") + "\n");
}

void MainWindowTest::TearDown()
{
    // The window goes before the base class spins the loop, so work it left queued runs while the
    // server and folders still exist.
    window.reset();
    GuiTest::TearDown();
}

std::string MainWindowTest::savedFile(const std::string& name) const
{
    // Without a window there is nothing to wait for, and the file is read as it stands.
    if (window)
        window->finishSaves();
    return readFile(dataFile(name));
}

bool MainWindowTest::savedFileExists(const std::string& name) const
{
    if (window)
        window->finishSaves();
    return std::filesystem::exists(dataFile(name));
}

MainWindow& MainWindowTest::makeHiddenWindow()
{
    window = std::make_unique<MainWindow>(services_);
    return *window;
}

MainWindow& MainWindowTest::openWindow(bool runLoadSequence)
{
    MainWindow& w = makeHiddenWindow();
    w.set_default_size(1280, 900);
    w.show();
    // The load sequence starts only after the window has its size and is shown.
    if (runLoadSequence)
        w.RunLoadSequence();
    return w;
}

} // namespace zelvo::test
