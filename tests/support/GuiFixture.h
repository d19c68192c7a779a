#pragma once

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

namespace zelvo::test {

// Spins the GTK main loop until `done` holds or the deadline passes.
// Returns whether `done` held.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(15));

// Lets the main loop run for a while (for "nothing else happens" checks).
void spinFor(std::chrono::milliseconds duration);

// Base for tests that need GTK: the process was started by gui_main.cpp with
// a display, a private XDG home and GTK initialised.
class GuiTest : public ::testing::Test {
protected:
    void TearDown() override { spinFor(std::chrono::milliseconds(10)); }
};

} // namespace zelvo::test
