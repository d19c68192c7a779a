/*
 * Times main-loop iterations and splits the time of long ones among nested labels. A Scope enters
 * its label in the active recorder and leaves it on destruction, while iterationStarted and
 * iterationEnded bracket the work between waits. Results gather in the last scenario, from which
 * figures() makes sorted copies for report() to print. The stack of open labels outlives an
 * iteration, because a scope may wait in a nested loop.
 */
#include "base/StallMonitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace zelvo::stalls {

namespace {

// Not owned: the recorder must outlive its use here and in every Scope that holds it. Neither
// global is atomic, so both must be set before other threads open a Scope.
Recorder* gRecorder = nullptr;
std::thread::id gMainThread;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

Recorder::Recorder()
{
    // There is a scenario from the start, so scenarios_.back() is valid in every other method.
    startScenario("start");
}

std::string Recorder::path() const
{
    std::string out;
    for (const Open& o : open_) {
        if (!out.empty())
            out += " > ";
        out += o.label;
    }
    return out;
}

// The innermost scope's time inside this iteration, as a span of its path.
void Recorder::addSpan(Clock::time_point now)
{
    if (!inIteration_ || open_.empty())
        return;
    // A scope opened before this iteration is charged only from the iteration's start. If A enters
    // at 0 ms, B runs inside it from 5 to 12 and A leaves at 20, A gets 5 + 8 = 13 ms and "A > B"
    // gets 7.
    const double ms = msBetween(std::max(open_.back().since, iterationStart_), now);
    const std::string p = path();
    // Scopes that run repeatedly under the same path add up in one span.
    for (Span& s : spans_)
        if (s.path == p) {
            s.ms += ms;
            return;
        }
    spans_.push_back({p, ms});
}

void Recorder::iterationStarted(Clock::time_point now)
{
    // open_ is left alone: scopes waiting in a nested loop are still open and go on being charged.
    inIteration_ = true;
    iterationStart_ = now;
    spans_.clear();
    samples_.clear();
}

void Recorder::iterationEnded(Clock::time_point now)
{
    if (!inIteration_)
        return;
    // Scopes still open wait in a nested loop: their time so far counts here.
    // Only the innermost is charged; the outer ones were charged as they
    // handed over to their inner scopes.
    addSpan(now);
    inIteration_ = false;
    // An iteration belongs to the scenario that is current when it ends, even if another was
    // current when it began.
    Scenario& s = scenarios_.back();
    const double ms = msBetween(iterationStart_, now);
    s.iterationMs.push_back(static_cast<float>(ms));
    // Every iteration's length is kept for the percentile, but spans and samples only for one over
    // the threshold; exactly 16 ms is no stall.
    if (ms <= static_cast<double>(kStallThreshold.count()))
        return;
    std::vector<Span> spans = spans_;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.ms > b.ms; });
    // The moved-from samples_ is not used again before iterationStarted clears it, as noteSample
    // ignores calls between iterations.
    s.stalls.push_back({msBetween(s.start, iterationStart_), ms, std::move(spans), std::move(samples_)});
}

WakeUps& Recorder::wakeUpsOf(const std::string& label)
{
    std::vector<WakeUps>& all = scenarios_.back().wakeUps;
    for (WakeUps& w : all)
        if (w.label == label)
            return w;
    // The reference holds only until another label is added to the vector, so callers use it at
    // once.
    return all.emplace_back(WakeUps{label, 0, 0});
}

void Recorder::enter(std::string label, Clock::time_point now)
{
    // Must come before the push, since addSpan charges whatever is innermost in open_.
    addSpan(now); // the parent's own time up to here
    // Only an outermost label counts as a wake-up; nested ones are part of the same piece of work.
    if (open_.empty())
        ++wakeUpsOf(label).count;
    open_.push_back({std::move(label), now, now});
}

void Recorder::leave(Clock::time_point now)
{
    if (open_.empty())
        return;
    addSpan(now);
    // The outermost label is charged its full time since it was entered, nested scopes and waits
    // in nested loops included, unlike its span.
    if (open_.size() == 1)
        wakeUpsOf(open_.back().label).ms += msBetween(open_.back().entered, now);
    open_.pop_back();
    // The parent's own time goes on from here.
    if (!open_.empty())
        open_.back().since = now;
}

void Recorder::noteSample(std::string what)
{
    if (inIteration_)
        samples_.push_back(std::move(what));
}

void Recorder::startScenario(std::string name)
{
    // One time both ends the old scenario and starts the new one, so no gap lies between them.
    const Clock::time_point now = Clock::now();
    if (!scenarios_.empty())
        scenarios_.back().end = now;
    scenarios_.push_back({std::move(name), now, {}, {}, {}, {}});
}

std::vector<ScenarioFigures> Recorder::figures() const
{
    std::vector<ScenarioFigures> out;
    for (const Scenario& s : scenarios_) {
        ScenarioFigures f;
        f.name = s.name;
        // The current scenario has no end yet and is measured up to now.
        const Clock::time_point end = &s == &scenarios_.back() ? Clock::now() : s.end;
        f.seconds = std::chrono::duration<double>(end - s.start).count();
        f.iterations = s.iterationMs.size();
        f.wakeUps = s.wakeUps;
        std::sort(f.wakeUps.begin(), f.wakeUps.end(),
                  [](const WakeUps& a, const WakeUps& b) { return a.count > b.count; });
        for (const float ms : s.iterationMs)
            f.longestMs = std::max(f.longestMs, static_cast<double>(ms));
        f.p99Ms = percentile99(s.iterationMs);
        f.stalls = s.stalls;
        out.push_back(std::move(f));
    }
    return out;
}

double percentile99(std::vector<float> values)
{
    if (values.empty())
        return 0;
    // For 150 values the rank is ceil(148.5) = 149, index 148 in sorted order. For 10 values it is
    // 10, so the longest is returned.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    const auto k = std::min(values.size() - 1, rank == 0 ? 0 : rank - 1);
    // Reorders the values, which is why they are taken as a copy: the caller's stay in the order
    // of the iterations.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

std::string report(const std::vector<ScenarioFigures>& figures)
{
    std::string out = "Main-loop iterations (a stall is one over 16 ms)\n";
    char line[512];
    std::snprintf(line, sizeof line, "%-36s %10s %11s %9s %7s\n", "scenario", "iterations", "longest ms", "p99 ms",
                  "stalls");
    out += line;
    for (const ScenarioFigures& f : figures) {
        std::snprintf(line, sizeof line, "%-36s %10zu %11.1f %9.1f %7zu\n", f.name.c_str(), f.iterations, f.longestMs,
                      f.p99Ms, f.stalls.size());
        out += line;
    }
    for (const ScenarioFigures& f : figures)
        for (const Stall& s : f.stalls) {
            std::snprintf(line, sizeof line, "\n[%s] %.1f ms at +%.3f s\n", f.name.c_str(), s.ms, s.atMs / 1000);
            out += line;
            double labelled = 0;
            for (const Span& span : s.spans) {
                // Added before the short spans are skipped, so time that isn't printed is not
                // reported as unlabelled either.
                labelled += span.ms;
                if (span.ms < 0.5)
                    continue;
                std::snprintf(line, sizeof line, "  %7.1f ms  ", span.ms);
                // Paths and labels are appended outside the fixed buffer, so their length is not
                // limited by it.
                out += line + span.path + "\n";
            }
            std::snprintf(line, sizeof line, "  %7.1f ms  (unlabelled: GLib, GTK, WebKit)\n",
                          std::max(0.0, s.ms - labelled));
            out += line;
            for (const std::string& what : s.sampled)
                out += "  running when sampled: " + what + "\n";
        }
    for (const ScenarioFigures& f : figures) {
        // At least a millisecond, so that a scenario just started doesn't divide by zero.
        const double seconds = std::max(f.seconds, 1e-3);
        std::snprintf(line, sizeof line, "\n[%s] wake-ups over %.1f s: %zu iterations (%.1f per second)\n",
                      f.name.c_str(), f.seconds, f.iterations, static_cast<double>(f.iterations) / seconds);
        out += line;
        std::size_t labelled = 0;
        for (const WakeUps& w : f.wakeUps) {
            labelled += w.count;
            std::snprintf(line, sizeof line, "  %8zu  %7.2f/s  %9.1f ms  ", w.count,
                          static_cast<double>(w.count) / seconds, w.ms);
            out += line + w.label + "\n";
        }
        // One iteration can run several outermost scopes, so labelled may exceed iterations; the
        // unsigned subtraction would then wrap around.
        if (f.iterations > labelled) {
            std::snprintf(line, sizeof line,
                          "  %8zu  %7.2f/s  %12s  (iterations with no labelled work: GLib, GTK, WebKit sources)\n",
                          f.iterations - labelled, static_cast<double>(f.iterations - labelled) / seconds, "");
            out += line;
        }
    }
    return out;
}

void setActiveRecorder(Recorder* recorder)
{
    gMainThread = std::this_thread::get_id();
    gRecorder = recorder;
}

Recorder* activeRecorder()
{
    // Null on other threads, so their scopes record nothing and never touch the recorder's
    // unlocked state.
    return gRecorder && std::this_thread::get_id() == gMainThread ? gRecorder : nullptr;
}

// The recorder is remembered, so leave goes to the one that was entered even if the active one
// changes meanwhile. Scopes must end in reverse order of their start, as leave closes the
// innermost.
Scope::Scope(std::string_view label) : recorder_(gRecorder ? activeRecorder() : nullptr)
{
    if (recorder_)
        recorder_->enter(std::string(label), Clock::now());
}

Scope::~Scope()
{
    if (recorder_)
        recorder_->leave(Clock::now());
}

} // namespace zelvo::stalls
