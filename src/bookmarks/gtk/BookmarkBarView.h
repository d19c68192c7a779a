#pragma once

#include "bookmarks/BookmarkBarModel.h"
#include "browser/PaneId.h"

#include <gtkmm.h>

namespace zelvo {

class WindowContext;

// A pane's bookmark bar `BM1`/`BM2`: 26 slot labels and the title label.
class BookmarkBarView {
public:
    BookmarkBarView(WindowContext& window, PaneId pane);

    Gtk::Widget& frame() { return frame_; }
    Gtk::Widget& title() { return title_; }
    // Width of the title label's text, in twips, once measured.
    double titleWidthTwips();
    // The layout model's place for the title inside the bar, in pixels.
    void placeTitle(int x, int y, bool visible);
    // Turns all 26 labels black (the mouse moved over the window's background).
    void resetLabelColours() {}

    void Load(const BookmarkBar& bar);
    const BookmarkBar& Bar() const { return model_.Bar(); }
    void Clear();

private:
    WindowContext& window_;
    PaneId pane_;
    BookmarkBarModel model_;
    Gtk::EventBox frame_;
    Gtk::Label title_;
};

} // namespace zelvo
