#pragma once

namespace zelvo::ui {

// The engine sizes some windows of its own by what a page puts in them: a
// suggestion list of a few 200 KB labels asks the X server for a window far
// wider than it can draw, and the server's refusal made GDK end the program.
// From this call on, an X error that no part of the program is waiting for
// is ignored on the default display, as browsers do; GDK's own error checks
// work as before. Nothing happens on other displays (Wayland).
void keepRunningThroughXErrors();

} // namespace zelvo::ui
