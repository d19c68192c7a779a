#pragma once

#include <string_view>

namespace zelvo {

// What a key press does to the pane it acts on.
enum class PaneShortcut {
    None,
    FocusAddress,
    Reload,
    Stop,
    Back,
    Forward,
    Home,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Find,
    Print,
};

struct KeyChord {
    std::string_view key; // the key's name as GDK spells it: "F5", "l", "Left", "plus"
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

PaneShortcut paneShortcutFor(const KeyChord& chord);

} // namespace zelvo
