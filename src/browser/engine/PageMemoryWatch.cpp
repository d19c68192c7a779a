#include "browser/engine/PageMemoryWatch.h"

#include "base/Processes.h"

#include <glib.h>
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

std::vector<pid_t> pageProcesses()
{
    std::vector<pid_t> pages;
    addPageProcesses(processes::childrenOf(::getpid()), kMostSandboxGenerations, pages);
    return pages;
}

// Long enough for the engine to see the ended process and tell its views.
constexpr auto kEndedLately = std::chrono::seconds(5);

} // namespace

PageMemoryWatch::PageMemoryWatch(std::uint64_t cap) : cap_(cap)
{
    lookEvery(false);
}

// A page can fill 2.5 GB a second: from a quarter of the cap on, it is
// looked at ten times as often, so it is ended near the cap and not far past
// it. Below, whole seconds let GLib wake the program once for this and its
// other timers of a second.
void PageMemoryWatch::lookEvery(bool nearTheCap)
{
    if (sourceId_ && nearTheCap == nearTheCap_)
        return;
    if (sourceId_)
        g_source_remove(sourceId_);
    nearTheCap_ = nearTheCap;
    sourceId_ = nearTheCap ? g_timeout_add(100, onTick, this) : g_timeout_add_seconds(1, onTick, this);
    g_source_set_name_by_id(sourceId_, "page memory watch");
}

PageMemoryWatch::~PageMemoryWatch()
{
    if (sourceId_)
        g_source_remove(sourceId_);
}

int PageMemoryWatch::onTick(void* self)
{
    auto* watch = static_cast<PageMemoryWatch*>(self);
    const unsigned ticking = watch->sourceId_;
    watch->look();
    return watch->sourceId_ == ticking ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void PageMemoryWatch::look()
{
    std::uint64_t most = 0;
    for (const pid_t page : pageProcesses()) {
        const auto held = processes::residentBytes(page);
        if (!held)
            continue;
        if (*held <= cap_) {
            most = std::max(most, *held);
            continue;
        }
        std::cerr << "zelvo: a page's process held " << (*held >> 20) << " MB, more than the " << (cap_ >> 20)
                  << " MB a page may; it was ended\n";
        if (::kill(page, SIGKILL) == 0) {
            lastEnded_ = std::chrono::steady_clock::now();
            endedAny_ = true;
            heldByLastEnded_ = *held;
        }
    }
    lookEvery(most >= cap_ / 4);
}

bool PageMemoryWatch::endedOneLately() const
{
    return endedAny_ && std::chrono::steady_clock::now() - lastEnded_ < kEndedLately;
}

} // namespace zelvo::engine
