#pragma once

#include <gtkmm.h>

namespace zelvo::ui {

// Puts `child` into `layout` at a place given in twips; the child sizes itself
// to its content.
void putAt(Gtk::Layout& layout, Gtk::Widget& child, double leftTwips, double topTwips);

// Puts `child` into `layout` at a rectangle given in twips. Every edge is
// rounded alone (toPixelRect), so controls that touch in twips touch on screen.
void putAt(Gtk::Layout& layout, Gtk::Widget& child, double leftTwips, double topTwips, double widthTwips,
           double heightTwips);

} // namespace zelvo::ui
