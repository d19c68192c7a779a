#pragma once

// What a user does and sees through the X server itself: the pointer is moved
// and its buttons pressed with the XTest extension, so the event reaches
// whatever window lies on screen at that point, and pictures are read back
// from the display.

#include <gtkmm.h>

#include <string>
#include <utility>
#include <vector>

namespace zelvo::test {

// Where `x`,`y` of `widget` lies on the screen ({-1, -1} when it is not on screen).
std::pair<int, int> screenPoint(Gtk::Widget& widget, int x, int y);

// Moves the pointer to `x`,`y` in `widget`, as a user's mouse would (hover).
// False when the display has no XTest or the widget is not on screen.
bool movePointerOnScreen(Gtk::Widget& widget, int x, int y);

// Moves the pointer to `x`,`y` in `widget` and clicks `button` there.
// False when the display has no XTest or the widget is not on screen.
bool clickOnScreen(Gtk::Widget& widget, int x, int y, guint button = 1);

// Presses and releases each key (GDK key values, which are X key symbols) in
// turn through the X server, as a keyboard would, holding `modifier` (a key
// value too) if it is not 0. The keys go to the window with the focus.
// False when the display has no XTest or the keyboard lacks one of the keys.
bool pressKeysOnScreen(const std::vector<guint>& keys, guint modifier = 0);

// The pixels shown on screen for `widget`'s allocation, widened by `margin`
// on each side (clamped to its toplevel window).
Glib::RefPtr<Gdk::Pixbuf> drawnPixels(Gtk::Widget& widget, int margin = 0);

// The colour drawn on screen at (x, y) of `widget`'s allocation as "rrggbb",
// or "nothing" where nothing of it is on screen there.
std::string drawnColourAt(Gtk::Widget& widget, int x, int y);

} // namespace zelvo::test
