#pragma once

namespace zelvo {

// Starts the program: the start-up splash, then everything follows from its timers.
int runZelvo(int argc, char** argv);

} // namespace zelvo
