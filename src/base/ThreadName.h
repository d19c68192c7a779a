#pragma once

namespace zelvo {

// Names the calling thread as tools show it (`top -H`, /proc/PID/task/*/comm),
// so a census of the program's threads tells its own apart. At most 15 bytes.
void nameThisThread(const char* name);

} // namespace zelvo
