#include "base/Processes.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A process shaped like the window's: a dozen threads and three children,
// one of them a shell with a child of its own (a sandboxed page's process).
struct LikeTheWindow {
    LikeTheWindow()
    {
        for (int i = 0; i < 12; ++i)
            threads.emplace_back([this] {
                while (!done)
                    usleep(10'000);
            });
        for (const char* line : {"sleep 60", "sleep 60", "sleep 60; exit 0"}) {
            const pid_t pid = fork();
            if (pid == 0) {
                setpgid(0, 0); // ended with its child: a sleeper left behind holds the output open
                execl("/bin/sh", "sh", "-c", line, static_cast<char*>(nullptr));
                _exit(127);
            }
            setpgid(pid, pid);
            children.push_back(pid);
        }
        usleep(100'000);
    }
    ~LikeTheWindow()
    {
        done = true;
        for (auto& t : threads)
            t.join();
        for (const pid_t pid : children) {
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    std::vector<pid_t> children;
};

// One look of the page memory watch: the processes this thread started,
// their names, and what the one below each shell holds.
void BM_PageMemoryLook(benchmark::State& state)
{
    LikeTheWindow window;
    for (auto _ : state) {
        for (const pid_t child : zelvo::processes::childrenOfThread(getpid(), gettid())) {
            if (zelvo::processes::nameOf(child) != "sh")
                continue;
            for (const pid_t below : zelvo::processes::childrenOf(child))
                benchmark::DoNotOptimize(zelvo::processes::residentBytes(below));
        }
    }
}
BENCHMARK(BM_PageMemoryLook);

// Every thread's children, as a look that does not know which thread starts processes.
void BM_ChildrenOfEveryThread(benchmark::State& state)
{
    LikeTheWindow window;
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvo::processes::childrenOf(getpid()));
}
BENCHMARK(BM_ChildrenOfEveryThread);

// Only reading what one known process holds.
void BM_ResidentBytes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvo::processes::residentBytes(getpid()));
}
BENCHMARK(BM_ResidentBytes);

} // namespace
