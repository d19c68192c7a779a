#include "browser/engine/PageMemoryWatch.h"

#include "base/Processes.h"
#include "base/ThreadName.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace zelvo::engine {

namespace {

// The kernel's name for WebKit's page process, cut to 15 bytes. In the
// sandbox it runs below bubblewrap, two generations further down.
constexpr char kPageProcessName[] = "WebKitWebProces";
constexpr char kSandboxName[] = "bwrap";
constexpr int kMostSandboxGenerations = 3;

// Long enough for the engine to see the ended process and tell its views.
constexpr auto kEndedLately = std::chrono::seconds(5);

} // namespace

// The engine starts its processes from the main thread, which never ends:
// its own list of children is one read, where every thread's would be a
// dozen. A process keeps the name it was started with: names are read
// once, but for a child not yet past its exec, which still has ours.
std::vector<pid_t> PageMemoryWatch::pageProcesses()
{
    std::map<pid_t, std::string> names;
    std::vector<pid_t> pages;
    const auto addPages = [&](const std::vector<pid_t>& children, int sandboxGenerations, auto& self) -> void {
        for (const pid_t child : children) {
            auto known = names_.find(child);
            std::string name = known != names_.end() ? known->second : processes::nameOf(child);
            if (name == kPageProcessName)
                pages.push_back(child);
            else if (name == kSandboxName && sandboxGenerations > 0)
                self(processes::childrenOf(child), sandboxGenerations - 1, self);
            if (!name.empty() && name != programName_)
                names.emplace(child, std::move(name));
        }
    };
    addPages(processes::childrenOfThread(program_, program_), kMostSandboxGenerations, addPages);
    names_ = std::move(names);
    return pages;
}

PageMemoryWatch::PageMemoryWatch(std::uint64_t cap)
    : cap_(cap), program_(::getpid()), programName_(processes::nameOf(program_))
{
    thread_ = std::thread([this] { watch(); });
}

PageMemoryWatch::~PageMemoryWatch()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// A page can fill 2.5 GB a second: from a quarter of the cap on, it is
// looked at ten times as often, so it is ended near the cap and not far past
// it.
void PageMemoryWatch::watch()
{
    nameThisThread("page memory");
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        look();
        lock.lock();
        const auto every = nearTheCap_ ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
        wake_.wait_for(lock, every, [this] { return stopping_; });
    }
}

void PageMemoryWatch::look()
{
    const std::uint64_t cap = cap_;
    std::uint64_t most = 0;
    for (const pid_t page : pageProcesses()) {
        const auto held = processes::residentBytes(page);
        if (!held)
            continue;
        if (*held <= cap) {
            most = std::max(most, *held);
            continue;
        }
        std::cerr << "zelvo: a page's process held " << (*held >> 20) << " MB, more than the " << (cap >> 20)
                  << " MB a page may; it was ended\n";
        // Noted first: the window may hear of the end before kill() returns here.
        heldByLastEnded_ = *held;
        lastEnded_ = std::chrono::steady_clock::now().time_since_epoch().count();
        ::kill(page, SIGKILL);
    }
    nearTheCap_ = most >= cap / 4;
}

bool PageMemoryWatch::endedOneLately() const
{
    const auto ended = lastEnded_.load();
    return ended != 0
        && std::chrono::steady_clock::now()
            - std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ended))
        < kEndedLately;
}

} // namespace zelvo::engine
