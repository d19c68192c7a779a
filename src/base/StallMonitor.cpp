#include "base/StallMonitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace zelvo::stalls {

namespace {

Recorder* gRecorder = nullptr;
std::thread::id gMainThread;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

Recorder::Recorder()
{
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
    const double ms = msBetween(std::max(open_.back().since, iterationStart_), now);
    const std::string p = path();
    for (Span& s : spans_)
        if (s.path == p) {
            s.ms += ms;
            return;
        }
    spans_.push_back({p, ms});
}

void Recorder::iterationStarted(Clock::time_point now)
{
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
    Scenario& s = scenarios_.back();
    const double ms = msBetween(iterationStart_, now);
    s.iterationMs.push_back(static_cast<float>(ms));
    if (ms <= static_cast<double>(kStallThreshold.count()))
        return;
    std::vector<Span> spans = spans_;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.ms > b.ms; });
    s.stalls.push_back({msBetween(s.start, iterationStart_), ms, std::move(spans), std::move(samples_)});
}

void Recorder::enter(std::string label, Clock::time_point now)
{
    addSpan(now); // the parent's own time up to here
    open_.push_back({std::move(label), now});
}

void Recorder::leave(Clock::time_point now)
{
    if (open_.empty())
        return;
    addSpan(now);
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
    scenarios_.push_back({std::move(name), Clock::now(), {}, {}});
}

std::vector<ScenarioFigures> Recorder::figures() const
{
    std::vector<ScenarioFigures> out;
    for (const Scenario& s : scenarios_) {
        ScenarioFigures f;
        f.name = s.name;
        f.iterations = s.iterationMs.size();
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
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    const auto k = std::min(values.size() - 1, rank == 0 ? 0 : rank - 1);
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
                labelled += span.ms;
                if (span.ms < 0.5)
                    continue;
                std::snprintf(line, sizeof line, "  %7.1f ms  ", span.ms);
                out += line + span.path + "\n";
            }
            std::snprintf(line, sizeof line, "  %7.1f ms  (unlabelled: GLib, GTK, WebKit)\n",
                          std::max(0.0, s.ms - labelled));
            out += line;
            for (const std::string& what : s.sampled)
                out += "  running when sampled: " + what + "\n";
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
    return gRecorder && std::this_thread::get_id() == gMainThread ? gRecorder : nullptr;
}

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
