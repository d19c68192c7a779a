/*
 * Checks the table that turns a key chord into a browser command, by running listed chords through
 * paneShortcutFor and comparing the results. Chords that merely resemble a shortcut must give
 * None, so that ordinary typing still reaches the page or the address box.
 */
#include "browser/PaneShortcuts.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// Modifiers must match as well as the key: r with ctrl reloads, but one more modifier gives None,
// and F5 stops reloading once ctrl is held.
TEST(PaneShortcuts, MapsTheUsualBrowserKeys)
{
    using S = PaneShortcut;
    struct Case {
        KeyChord chord;
        PaneShortcut expected;
    } const cases[] = {
        {{"l", true}, S::FocusAddress},
        {{"L", true, false, true}, S::FocusAddress},
        {{"F6"}, S::FocusAddress},
        {{"F5"}, S::Reload},
        {{"r", true}, S::Reload},
        {{"Escape"}, S::Stop},
        {{"Left", false, true}, S::Back},
        {{"Right", false, true}, S::Forward},
        {{"Home", false, true}, S::Home},
        {{"plus", true, false, true}, S::ZoomIn},
        {{"equal", true}, S::ZoomIn},
        {{"KP_Add", true}, S::ZoomIn},
        {{"minus", true}, S::ZoomOut},
        {{"0", true}, S::ZoomReset},
        {{"f", true}, S::Find},
        {{"p", true}, S::Print},
        // Not shortcuts: plain typing, or the wrong modifier.
        {{"l"}, S::None},
        {{"Left"}, S::None},
        {{"Home"}, S::None},
        {{"r", true, true}, S::None},
        {{"F5", true}, S::None},
        {{"0"}, S::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paneShortcutFor(c.chord), c.expected) << c.chord.key << " ctrl " << c.chord.ctrl;
}

} // namespace
} // namespace zelvo
