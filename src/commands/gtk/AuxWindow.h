#pragma once

#include <gtkmm.h>

namespace zelvo {

// The small windows of the commands: a fixed client area of the given size
// in twips (children placed on `area` in twips too), centred over the main
// window and kept above it while open.
class AuxWindow : public Gtk::Window {
public:
    AuxWindow(Gtk::Window& main, const char* name, const char* caption, int clientWidthTwips, int clientHeightTwips);

    // Places `child` on the client area; it may lie beyond its edges.
    void place(Gtk::Widget& child, int leftTwips, int topTwips, int widthTwips, int heightTwips);
    // Centres the window over the main window's current place and shows it,
    // or brings it forward when it is open already.
    void present();

protected:
    Gtk::Layout& area() { return area_; }
    void on_realize() override;

private:
    void centreOverMain();

    Gtk::Window& main_;
    Gtk::Layout area_;
    bool placed_ = false;
};

// Zelvo's look for the status bar and the command windows, installed once.
void installCommandStyles();

// A fixed border with a close button only: no minimize or maximize. Call
// once the window is realized.
void useFixedDialogBorder(Gtk::Window& window);

} // namespace zelvo
