#pragma once

#include "bookmarks/MagicBookmarks.h"

#include <gtkmm.h>

namespace zelvo {

class WindowContext;

// The sidebar's Magic Bookmarks frame: the list `MBlist`, its popup menu and
// the add buttons `cmdTop` and `cmdBottom`.
class MagicBookmarksView {
public:
    explicit MagicBookmarksView(WindowContext& window);

    Gtk::Widget& frame() { return frame_; }

    void Load(const MagicBookmarkTable& table, MagicBookmarkIndex index);
    const MagicBookmarks& model() const { return model_; }
    void Clear();
    // The add buttons' enable rule, from the panes' visibility.
    void ApplyEnableRule();
    // Shows the add buttons' state as the layout model holds it (opening the
    // sidebar enables both).
    void refreshButtons() {}

private:
    WindowContext& window_;
    MagicBookmarks model_;
    Gtk::Frame frame_;
};

} // namespace zelvo
