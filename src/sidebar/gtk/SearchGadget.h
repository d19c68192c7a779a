#pragma once

#include "sidebar/gtk/SidebarWidgets.h"

#include <gtkmm.h>

namespace zelvo {

class WindowContext;

// The web search, `Frame11`: the words typed into `search_string` are looked
// up in the target pane.
class SearchGadget {
public:
    explicit SearchGadget(WindowContext& window);
    SearchGadget(const SearchGadget&) = delete;
    SearchGadget& operator=(const SearchGadget&) = delete;

    Gtk::Widget& frame() { return frame11_; }
    // The caption `label(1)`. It searches nothing: what its click does is up
    // to the owner.
    Gtk::EventBox& captionBox() { return label1Box_; }

    // Runs the search for the text in the box, then empties the box.
    void Search();

private:
    WindowContext& window_;

    Gtk::Frame frame11_;
    Gtk::Layout inner11_;
    Gtk::EventBox label1Box_;
    Gtk::Label label1_{"Google search:"};
    Gtk::Entry searchString_;
    Gtk::Button cmdGoogle_;
    SearchPicture searchPicture_;
};

} // namespace zelvo
