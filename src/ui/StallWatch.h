#pragma once

#include "base/StallMonitor.h"

#include <string>

namespace zelvo::ui {

// Feeds `recorder` from the default main context: every look at the event
// sources ends an iteration, and GDK events, timeouts, idles and I/O watches
// are labelled with their kind, their name and (for events) the widget they
// went to. For benchmark runs only: it cannot be removed again, and nothing
// of it exists unless it is installed.
void installStallWatch(stalls::Recorder& recorder);

// The program's switch: with ZELVO_STALL_REPORT set to a file name, the run
// is watched and `writeStallReport` writes the report there at the end (or
// at SIGTERM, which then ends the program). Each SIGUSR2 starts a new
// scenario, so a harness can mark its own phases.
// Returns whether it is on.
bool startStallWatchFromEnvironment();
void markStallScenario(const std::string& name);
void writeStallReport();

} // namespace zelvo::ui
