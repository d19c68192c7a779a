#pragma once

#include <functional>

namespace zelvo::ui {

// Runs `work` on a worker thread and lets the main loop run, other handlers
// included, until it is done; for work that must not hold up the window but
// whose caller needs the answer before it goes on (decoding a picture). The
// work must end by itself. As with any wait that runs the main loop, the
// caller must check afterwards that its window still exists.
void runOnWorkerAndWait(const std::function<void()>& work);

} // namespace zelvo::ui
