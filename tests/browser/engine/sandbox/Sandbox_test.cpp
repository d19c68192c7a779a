// The web process sandbox, as an ordinary user runs Zelvo. Root gets no
// sandbox (bubblewrap refuses it), so as root run-as-user.sh starts this as
// an unprivileged user.
#include "browser/BrowsingPages.h"
#include "browser/Settings.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/EngineTestSupport.h"
#include "browser/engine/PageMemoryWatch.h"
#include "browser/engine/WebViewControl.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zelvo::test {
namespace {

// What the sandbox check needs from one /proc/<pid>/status file. The defaults stay in place if the
// process ends before its file is read.
struct ProcessInfo {
    std::string name;
    int parent = 0;
    int pidLevels = 0; // 1 outside any PID namespace of its own
};

std::map<int, ProcessInfo> allProcesses()
{
    std::map<int, ProcessInfo> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Process folders in /proc have purely numeric names; the rest is skipped, which also
        // keeps std::stoi below from throwing.
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream status(entry.path() / "status");
        ProcessInfo info;
        for (std::string line; std::getline(status, line);) {
            // Takes the text after the colon. NSpid lists one id per nested PID namespace, so
            // "NSpid: 4711 2" counts as 2 levels and a single id as 1.
            std::istringstream fields(line.substr(line.find(':') + 1));
            if (line.starts_with("Name:"))
                fields >> info.name;
            else if (line.starts_with("PPid:"))
                fields >> info.parent;
            else if (line.starts_with("NSpid:"))
                for (int pid; fields >> pid;)
                    ++info.pidLevels;
        }
        out[std::stoi(name)] = info;
    }
    return out;
}

// Collects all descendants of root, not just its children, since a sandbox launcher can stand
// between the two.
std::vector<ProcessInfo> webProcessesBelow(int root)
{
    const auto processes = allProcesses();
    std::set<int> below{root};
    // Repeats until a round adds nothing, because the map is ordered by pid and a child can have a
    // lower pid than its parent. With 100 > 250 > 200, the first round adds 250 and only the
    // second adds 200.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, info] : processes)
            if (below.contains(info.parent) && below.insert(pid).second)
                grew = true;
    }
    std::vector<ProcessInfo> out;
    // The kernel cuts process names to 15 characters, so the final "s" of WebKitWebProcess is
    // missing here.
    for (const auto& [pid, info] : processes)
        if (below.contains(pid) && info.name.starts_with("WebKitWebProces"))
            out.push_back(info);
    return out;
}

// Whether this machine lets an ordinary user make the namespaces the sandbox needs.
bool bubblewrapWorks()
{
    // Tries the real thing once. A missing bwrap also gives a non-zero status and so counts as not
    // working.
    return std::system("bwrap --ro-bind / / --unshare-all true >/dev/null 2>&1") == 0;
}

// A view in a shown window, on an engine of its own with the sandbox on.
class Sandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "bubblewrap gives root no sandbox; run-as-user.sh runs this as an ordinary user";
        if (!bubblewrapWorks())
            GTEST_SKIP() << "this machine does not let bubblewrap make namespaces, so pages run unsandboxed";
        engine = std::make_unique<engine::EngineContext>();
        ASSERT_TRUE(engine->sandboxEnabled());
        view = std::make_unique<engine::WebViewControl>(*engine);
        window.set_default_size(400, 300);
        window.add(*Glib::wrap(view->widget()));
        window.show_all();
    }
    void TearDown() override
    {
        if (view)
            window.remove();
    }
    bool loaded(const std::string& title)
    {
        return waitFor([&] { return !view->Busy() && view->LocationName() == title; });
    }

    std::unique_ptr<engine::EngineContext> engine;
    std::unique_ptr<engine::WebViewControl> view;
    Gtk::Window window;
    LoopbackServer server;
};

TEST_F(Sandbox, PagesLoadInWebProcessesOfTheirOwnNamespace)
{
    server.route("/page",
                 {200, "text/html; charset=utf-8",
                  "<title>outside</title><script>document.title = 'ran'"
                  "</script>"});
    view->Navigate(server.url("/page"));
    EXPECT_TRUE(loaded("ran"));
    view->Navigate(std::string(Settings::kBundledStartPage));
    EXPECT_TRUE(waitFor([&] { return !view->Busy() && view->LocationURL() == Settings::kBundledStartPage; }));
    EXPECT_FALSE(view->LocationName().empty());

    const auto web = webProcessesBelow(getpid());
    ASSERT_FALSE(web.empty());
    for (const ProcessInfo& p : web)
        EXPECT_GE(p.pidLevels, 2) << "a web process outside the sandbox's PID namespace";
}

// Below bubblewrap the page's process is two generations further down.
TEST_F(Sandbox, APageThatTakesTooMuchMemoryIsEndedInTheSandboxToo)
{
    engine->pageMemoryWatch().setCap(300ull << 20);
    server.route("/quiet", {200, "text/html; charset=utf-8", "<title>quiet</title>"});
    server.route("/greedy", {200, "text/html; charset=utf-8", kGreedyPage});
    view->Navigate(server.url("/quiet"));
    ASSERT_TRUE(loaded("quiet"));
    ASSERT_TRUE(waitFor([&] { return engine->pageMemoryWatch().looksOften(); }));

    view->Navigate(server.url("/greedy"));
    EXPECT_TRUE(loaded(std::string(kCrashTitle)));
    EXPECT_TRUE(view->crashed());
    EXPECT_LT(engine->pageMemoryWatch().heldByLastEnded(), 1ull << 30);
}

} // namespace
} // namespace zelvo::test
