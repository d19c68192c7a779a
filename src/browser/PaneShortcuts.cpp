/*
 * Finds the action for a key press by searching a fixed table of key names and modifiers, where
 * the first match wins and no match gives None.
 */
#include "browser/PaneShortcuts.h"

#include "base/Utf8.h"

#include <array>

namespace zelvo {

namespace {

struct Binding {
    std::string_view key;
    bool ctrl;
    bool alt;
    PaneShortcut action;
};

// Shift is ignored: "+" needs it on many layouts, and Ctrl+Shift+R reloads too.
constexpr std::array<Binding, 18> kBindings{{
    {"l", true, false, PaneShortcut::FocusAddress},
    {"F6", false, false, PaneShortcut::FocusAddress},
    {"F5", false, false, PaneShortcut::Reload},
    {"r", true, false, PaneShortcut::Reload},
    {"Escape", false, false, PaneShortcut::Stop},
    {"Left", false, true, PaneShortcut::Back},
    {"Right", false, true, PaneShortcut::Forward},
    {"Home", false, true, PaneShortcut::Home},
    {"plus", true, false, PaneShortcut::ZoomIn},
    {"equal", true, false, PaneShortcut::ZoomIn},
    {"KP_Add", true, false, PaneShortcut::ZoomIn},
    {"minus", true, false, PaneShortcut::ZoomOut},
    {"underscore", true, false, PaneShortcut::ZoomOut},
    {"KP_Subtract", true, false, PaneShortcut::ZoomOut},
    {"0", true, false, PaneShortcut::ZoomReset},
    {"KP_0", true, false, PaneShortcut::ZoomReset},
    {"f", true, false, PaneShortcut::Find},
    {"p", true, false, PaneShortcut::Print},
}};

} // namespace

PaneShortcut paneShortcutFor(const KeyChord& chord)
{
    // Caps Lock or Shift turn "l" into "L".
    const bool letter = chord.key.size() == 1;
    for (const Binding& b : kBindings) {
        // Only one-character names ignore case, so "L" matches "l" but "f5" does not match "F5".
        const bool sameKey = letter ? utf8::equalsNoCase(chord.key, b.key) : chord.key == b.key;
        // Both modifiers must match exactly, pressed or not: Ctrl+Alt+L finds nothing, although
        // Ctrl+L does. The shift field is never compared, so bindings that differ only in Shift
        // could not be told apart.
        if (sameKey && b.ctrl == chord.ctrl && b.alt == chord.alt)
            return b.action;
    }
    return PaneShortcut::None;
}

} // namespace zelvo
