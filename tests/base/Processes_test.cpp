#include "base/Processes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace zelvo::processes {
namespace {

bool contains(const std::vector<pid_t>& pids, pid_t pid)
{
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// A shell that starts a sleeper and waits for it: a child and a grandchild,
// in a process group of their own so that both can be ended together.
pid_t startShellWithSleeper()
{
    const pid_t shell = fork();
    if (shell == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", "sleep 30; exit 0", static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(shell, shell); // here too: the group is there before either goes on
    return shell;
}

// A sleeper left behind would hold the test's output open until it wakes.
void end(pid_t pid)
{
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(Processes, FindsWhatThisProcessStartedAndWhatThoseStarted)
{
    const pid_t shell = startShellWithSleeper();
    ASSERT_GT(shell, 0);
    std::vector<pid_t> below;
    for (int i = 0; i < 200 && below.empty(); ++i) {
        below = childrenOf(shell);
        usleep(10'000);
    }
    ASSERT_EQ(below.size(), 1u);
    const pid_t sleeper = below[0];
    EXPECT_EQ(nameOf(sleeper), "sleep");
    EXPECT_TRUE(contains(childrenOf(getpid()), shell));
    EXPECT_TRUE(contains(childrenOfThread(getpid(), gettid()), shell)); // this thread started it
    EXPECT_FALSE(contains(childrenOf(getpid()), sleeper));

    const auto held = residentBytes(sleeper);
    ASSERT_TRUE(held);
    EXPECT_GT(*held, 0u);
    EXPECT_LT(*held, physicalMemoryBytes());

    end(shell);
    EXPECT_EQ(nameOf(shell), "");
    EXPECT_FALSE(residentBytes(shell));
    EXPECT_FALSE(contains(childrenOf(getpid()), shell));
}

TEST(Processes, WhatAnotherThreadStartedIsListedToo)
{
    pid_t started = 0;
    std::thread([&] {
        started = startShellWithSleeper();
        EXPECT_FALSE(contains(childrenOfThread(getpid(), getpid()), started));
    }).join();
    ASSERT_GT(started, 0);
    EXPECT_TRUE(contains(childrenOf(getpid()), started));
    end(started);
}

TEST(Processes, ThisProcessHoldsMemoryThatGrowsWithWhatItTouches)
{
    const auto before = residentBytes(getpid());
    ASSERT_TRUE(before);
    std::vector<char> touched(64u << 20, 1);
    const auto after = residentBytes(getpid());
    ASSERT_TRUE(after);
    EXPECT_GE(*after, *before + (60u << 20)) << touched[touched.size() / 2];
}

} // namespace
} // namespace zelvo::processes
