#pragma once

#include "bookmarks/BookmarkBarModel.h"
#include "browser/PaneId.h"

#include <gtkmm.h>

#include <array>

namespace zelvo {

class WindowContext;

// A pane's bookmark bar `BM1`/`BM2`: 26 slot labels and the title label.
// Right-clicks store the pane's address box text, other clicks navigate the
// bar's own pane, visible or not. The title lies behind the labels, so the
// slots it overlaps can still be read and clicked.
class BookmarkBarView {
public:
    BookmarkBarView(WindowContext& window, PaneId pane);
    BookmarkBarView(const BookmarkBarView&) = delete;
    BookmarkBarView& operator=(const BookmarkBarView&) = delete;

    Gtk::Widget& frame() { return frame_; }
    Gtk::Widget& title() { return title_; }
    // Width of the title label's text, in twips, once measured.
    double titleWidthTwips();
    // The layout model's place for the title inside the bar, in pixels.
    void placeTitle(int x, int y, bool visible);
    // Turns all 26 labels black (the mouse moved over the window's background).
    void resetLabelColours();

    void Load(const BookmarkBar& bar);
    void Load(const BookmarkBar& bar, const std::array<std::string, kBookmarkSlots>& labelCaptions);
    const BookmarkBar& Bar() const { return model_.Bar(); }
    void Clear();

private:
    enum class LabelColour { Initial, Blue, Black };

    void buildLabels();
    void connectSignals();
    void refreshLabel(int i);
    void refreshAllLabels();
    void setColour(int i, LabelColour colour);
    void applyStore(const BookmarkStoreResult& result);
    void navigatePane(const std::string& address);

    bool onLabelButtonPress(int i, GdkEventButton* event);
    bool onLabelMotion(int i);
    bool overTitle(GdkWindow* window, double x, double y);
    bool onFrameButtonPress(GdkEventButton* event);
    bool onFrameMotion(GdkEventMotion* event);
    void onTitleButtonPress(GdkEventButton* event);

    WindowContext& window_;
    PaneId pane_;
    BookmarkBarModel model_;
    Gtk::EventBox frame_;
    Gtk::Layout area_; // does not ask for its children's size: labels past the edge are cut off
    std::array<Gtk::EventBox, kBookmarkSlots> labelBoxes_;
    std::array<Gtk::Label, kBookmarkSlots> labels_;
    std::array<LabelColour, kBookmarkSlots> colours_{};
    // No window of its own: the frame takes its clicks, so the labels' input
    // windows always stay above it.
    Gtk::Label title_;
};

} // namespace zelvo
