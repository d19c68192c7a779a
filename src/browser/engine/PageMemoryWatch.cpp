#include "browser/engine/PageMemoryWatch.h"

#include "base/Processes.h"
#include "base/ThreadName.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

namespace zelvo::engine {

namespace {

// The kernel's name for WebKit's page process, cut to 15 bytes. In the
// sandbox it runs below bubblewrap, two generations further down.
constexpr char kPageProcessName[] = "WebKitWebProces";
constexpr char kSandboxName[] = "bwrap";
constexpr int kMostSandboxGenerations = 3;

void addPageProcesses(const std::vector<pid_t>& children, int sandboxGenerations, std::vector<pid_t>& pages)
{
    for (const pid_t child : children) {
        const std::string name = processes::nameOf(child);
        if (name == kPageProcessName)
            pages.push_back(child);
        else if (name == kSandboxName && sandboxGenerations > 0)
            addPageProcesses(processes::childrenOf(child), sandboxGenerations - 1, pages);
    }
}

std::vector<pid_t> pageProcesses(pid_t program)
{
    std::vector<pid_t> pages;
    addPageProcesses(processes::childrenOf(program), kMostSandboxGenerations, pages);
    return pages;
}

// Long enough for the engine to see the ended process and tell its views.
constexpr auto kEndedLately = std::chrono::seconds(5);

} // namespace

PageMemoryWatch::PageMemoryWatch(std::uint64_t cap) : cap_(cap), program_(::getpid())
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
    for (const pid_t page : pageProcesses(program_)) {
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
