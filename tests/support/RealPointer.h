#pragma once

// Moves the X pointer and presses its buttons through the XTEST extension, so
// the X server and GDK pick the window under the pointer as they do for a
// user's mouse: whatever lies in front there gets the event.

#include <gdk/gdkx.h>
#include <gtkmm.h>

#include <X11/extensions/XTest.h>

#include <utility>

namespace zelvo::test {

// The screen point of (x, y) in `widget`'s allocation.
inline std::pair<int, int> screenPoint(Gtk::Widget& widget, int x, int y)
{
    Gtk::Widget& top = *widget.get_toplevel();
    int tx = 0, ty = 0, ox = 0, oy = 0;
    widget.translate_coordinates(top, x, y, tx, ty);
    top.get_window()->get_origin(ox, oy);
    return {ox + tx, oy + ty};
}

inline Display* xDisplay()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

inline void realMove(Gtk::Widget& widget, int x, int y)
{
    const auto [sx, sy] = screenPoint(widget, x, y);
    XTestFakeMotionEvent(xDisplay(), -1, sx, sy, CurrentTime);
    XFlush(xDisplay());
}

// A press and release of `button` with the pointer at (x, y) of `widget`.
inline void realClick(Gtk::Widget& widget, int x, int y, unsigned button)
{
    realMove(widget, x, y);
    XTestFakeButtonEvent(xDisplay(), button, True, CurrentTime);
    XTestFakeButtonEvent(xDisplay(), button, False, CurrentTime);
    XFlush(xDisplay());
}

// What the screen shows of `widget`'s allocation, read back from the X server.
inline Glib::RefPtr<Gdk::Pixbuf> drawnPixels(Gtk::Widget& widget)
{
    const Gtk::Allocation a = widget.get_allocation();
    return Gdk::Pixbuf::create(widget.get_window(), a.get_x(), a.get_y(), a.get_width(), a.get_height());
}

} // namespace zelvo::test
