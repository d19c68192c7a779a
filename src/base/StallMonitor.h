#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::stalls {

using Clock = std::chrono::steady_clock;

// An iteration longer than this drops a frame at 60 Hz.
inline constexpr std::chrono::milliseconds kStallThreshold{16};

// What took the time inside one long iteration: a path of nested labels
// ("event button-press BM1 > SaveUserData") and the milliseconds spent in
// its innermost label itself, not in labels nested deeper.
struct Span {
    std::string path;
    double ms = 0;
};

struct Stall {
    double atMs = 0; // since the scenario started
    double ms = 0;
    std::vector<Span> spans; // the longest first; the rest of the time is unlabelled
    // What was running when a sampler looked in while the iteration was
    // already long (the event source being dispatched, whether labelled or not).
    std::vector<std::string> sampled;
};

// How often one kind of work woke the main loop, and what it cost: the
// outermost label of each piece of work (an event, a named source).
struct WakeUps {
    std::string label;
    std::size_t count = 0;
    double ms = 0;
};

struct ScenarioFigures {
    std::string name;
    double seconds = 0; // how long the scenario lasted
    std::size_t iterations = 0;
    std::vector<WakeUps> wakeUps; // the most frequent first
    double longestMs = 0;
    double p99Ms = 0;
    std::vector<Stall> stalls;
};

// Records how long the main loop spends between two looks at its event
// sources, and what ran meanwhile, as labelled by `Scope`s. Display-free:
// the watch in src/ui feeds it from GLib's poll and dispatch.
class Recorder {
public:
    Recorder();

    // The main loop stopped waiting and starts working, or goes back to wait.
    void iterationStarted(Clock::time_point now);
    void iterationEnded(Clock::time_point now);
    void enter(std::string label, Clock::time_point now);
    void leave(Clock::time_point now);
    // What a sampler saw running during the current iteration.
    void noteSample(std::string what);

    // Ends the current scenario and starts the next under `name`.
    void startScenario(std::string name);
    // The figures of every scenario so far, the current one included.
    std::vector<ScenarioFigures> figures() const;

private:
    struct Open {
        std::string label;
        Clock::time_point since; // when its own time last resumed
        Clock::time_point entered;
    };
    struct Scenario {
        std::string name;
        Clock::time_point start;
        Clock::time_point end;
        std::vector<float> iterationMs;
        std::vector<Stall> stalls;
        std::vector<WakeUps> wakeUps;
    };
    std::string path() const;
    void addSpan(Clock::time_point now);
    WakeUps& wakeUpsOf(const std::string& label);

    std::vector<Open> open_;
    std::vector<Span> spans_;
    std::vector<std::string> samples_;
    bool inIteration_ = false;
    Clock::time_point iterationStart_;
    std::vector<Scenario> scenarios_;
};

// The 99th percentile (nearest rank) of `values`; 0 when there are none.
double percentile99(std::vector<float> values);

// A readable report: a table of the scenarios, then every stall, then what
// woke the main loop in each scenario.
std::string report(const std::vector<ScenarioFigures>& figures);

// The recorder the scopes write to; none (the default) switches them off.
// Set once on the main thread before the main loop runs.
void setActiveRecorder(Recorder* recorder);
Recorder* activeRecorder();

// Labels the main thread's work for the stall monitor while it lives. With
// the monitor off it costs one load and branch.
class Scope {
public:
    explicit Scope(const char* label) : Scope(std::string_view(label)) {}
    explicit Scope(std::string_view label);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Recorder* recorder_;
};

} // namespace zelvo::stalls
