/*
 * Turns widget coordinates into screen coordinates and sends pointer and key events there through
 * XTEST, or reads the drawn pixels back. Each input function first checks that it can act and
 * returns false before sending anything if it can't. After sending, XSync makes the X server take
 * the requests, and a short spin of the main loop then lets GTK handle the resulting events. A
 * click builds on the pointer move and ends by parking the pointer in a corner.
 */
#include "support/ScreenEvents.h"

#include "support/GuiFixture.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace zelvo::test {

namespace {

// Goes through the toplevel's window, so it fails while the widget has no realized toplevel. The
// outputs are left untouched on failure.
bool rootPoint(Gtk::Widget& widget, int x, int y, int& rootX, int& rootY)
{
    Gtk::Widget* top = widget.get_toplevel();
    int inTop = 0, inTopY = 0;
    if (!top || !top->get_window() || !widget.translate_coordinates(*top, x, y, inTop, inTopY))
        return false;
    top->get_window()->get_root_coords(inTop, inTopY, rootX, rootY);
    return true;
}

Display* xTestDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    // On another backend, such as Wayland, there is no X display to ask for.
    if (!GDK_IS_X11_DISPLAY(display))
        return nullptr;
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension(xdisplay, &eventBase, &errorBase, &major, &minor) ? xdisplay : nullptr;
}

} // namespace

std::pair<int, int> screenPoint(Gtk::Widget& widget, int x, int y)
{
    int rootX = -1, rootY = -1;
    return rootPoint(widget, x, y, rootX, rootY) ? std::pair{rootX, rootY} : std::pair{-1, -1};
}

bool movePointerOnScreen(Gtk::Widget& widget, int x, int y)
{
    Display* xdisplay = xTestDisplay();
    int rootX = 0, rootY = 0;
    if (!xdisplay || !widget.get_mapped() || !rootPoint(widget, x, y, rootX, rootY))
        return false;
    // In two steps, as a mouse arrives: GTK may take the first motion into a
    // window as entering it only, and it must see the pointer before a press.
    for (const int step : {1, 0}) {
        // For a target at x 300 the pointer goes to 299, then 300, so there is a real motion even
        // if it already rested on the target.
        XTestFakeMotionEvent(xdisplay, -1, rootX - step, rootY, CurrentTime);
        XSync(xdisplay, False);
        spinFor(std::chrono::milliseconds(50));
    }
    return true;
}

bool clickOnScreen(Gtk::Widget& widget, int x, int y, guint button)
{
    if (!movePointerOnScreen(widget, x, y))
        return false;
    // Not null here, since the move above has succeeded on the same display.
    Display* xdisplay = xTestDisplay();
    XTestFakeButtonEvent(xdisplay, button, True, CurrentTime);
    XTestFakeButtonEvent(xdisplay, button, False, CurrentTime);
    XSync(xdisplay, False);
    spinFor(std::chrono::milliseconds(50));
    // Out of the way, so no tooltip or hover shows in what later tests read from the screen.
    Screen* screen = DefaultScreenOfDisplay(xdisplay);
    // The last pixel of the screen: 1279, 899 on a screen of 1280 by 900.
    XTestFakeMotionEvent(xdisplay, -1, WidthOfScreen(screen) - 1, HeightOfScreen(screen) - 1, CurrentTime);
    XSync(xdisplay, False);
    spinFor(std::chrono::milliseconds(20));
    return true;
}

bool pressKeysOnScreen(const std::vector<guint>& keys, guint modifier)
{
    Display* xdisplay = xTestDisplay();
    if (!xdisplay)
        return false;
    const KeyCode held = modifier ? XKeysymToKeycode(xdisplay, modifier) : 0;
    std::vector<KeyCode> codes;
    // A key code stands for a key, not a symbol: "A" and "a" give the same code, so a capital
    // needs Shift as the modifier.
    for (const guint key : keys)
        codes.push_back(XKeysymToKeycode(xdisplay, key));
    // Code 0 means the keyboard has no such key. This is checked before the first press, so a
    // failure leaves no modifier held down and no keys half typed.
    if ((modifier && !held) || std::count(codes.begin(), codes.end(), 0) > 0)
        return false;
    if (held)
        XTestFakeKeyEvent(xdisplay, held, True, CurrentTime);
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(xdisplay, code, True, CurrentTime);
        XTestFakeKeyEvent(xdisplay, code, False, CurrentTime);
    }
    if (held)
        XTestFakeKeyEvent(xdisplay, held, False, CurrentTime);
    XSync(xdisplay, False);
    spinFor(std::chrono::milliseconds(50));
    return true;
}

Glib::RefPtr<Gdk::Pixbuf> drawnPixels(Gtk::Widget& widget, int margin)
{
    Gtk::Widget* top = widget.get_toplevel();
    int left = 0, topY = 0;
    if (!top || !top->get_window() || !widget.translate_coordinates(*top, 0, 0, left, topY))
        return {};
    // Clamped to the toplevel: a widget at x 5, 40 wide, with margin 10 in a window 200 wide gives
    // 0 to 55, not -5 to 55.
    const int x0 = std::max(0, left - margin);
    const int y0 = std::max(0, topY - margin);
    const int x1 = std::min(top->get_allocated_width(), left + widget.get_allocated_width() + margin);
    const int y1 = std::min(top->get_allocated_height(), topY + widget.get_allocated_height() + margin);
    // Nothing is left when the widget lies wholly outside the toplevel.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return Gdk::Pixbuf::create(top->get_window(), x0, y0, x1 - x0, y1 - y0);
}

std::string drawnColourAt(Gtk::Widget& widget, int x, int y)
{
    const Glib::RefPtr<Gdk::Pixbuf> drawn = drawnPixels(widget);
    if (!drawn || x < 0 || y < 0 || x >= drawn->get_width() || y >= drawn->get_height())
        return "nothing";
    // Rows may be padded, so the step down uses the row stride, not width times channels.
    const guint8* p = drawn->get_pixels() + y * drawn->get_rowstride() + x * drawn->get_n_channels();
    char hex[8];
    // Six digits and the terminator fit the buffer; red 255, green 128, blue 0 gives "ff8000".
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", p[0], p[1], p[2]);
    return hex;
}

} // namespace zelvo::test
