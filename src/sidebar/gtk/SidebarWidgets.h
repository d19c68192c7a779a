#pragma once

#include <gtkmm.h>

namespace zelvo {

// The fonts and colours of the news area and the gadgets, installed once per
// screen. The class "sidebar-heading" (small, bold, highlight colour) comes
// from the window's own styles.
void installSidebarStyles();

// Sets up one of the sidebar's frames: no caption, `inner` as its child.
// `inner` requests no size, so the frame never holds the window open.
void setUpFrame(Gtk::Frame& frame, const char* name, Gtk::Layout& inner);

// Puts `child` into `layout` at a place given in twips; a size below 0 lets
// the child size itself to its content.
void putAt(Gtk::Layout& layout, Gtk::Widget& child, int leftTwips, int topTwips, int widthTwips = -1,
           int heightTwips = -1);

// A label that can be clicked: the event box gets the name and the clicks.
void makeClickable(Gtk::EventBox& box, Gtk::Label& label, const char* name, const char* accessibleName);

// The memory meter's bar: blue, lighter at the top, with a thin border,
// stretched to whatever size it is given.
class MeterBar : public Gtk::DrawingArea {
protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// The picture on the web search button, 39 x 13 pixels.
class SearchPicture : public Gtk::DrawingArea {
public:
    SearchPicture();

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// A picture stretched to the widget's size, with a border; blank without one.
class StretchedPicture : public Gtk::DrawingArea {
public:
    void setPicture(Glib::RefPtr<Gdk::Pixbuf> picture);
    const Glib::RefPtr<Gdk::Pixbuf>& picture() const { return picture_; }

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

private:
    Glib::RefPtr<Gdk::Pixbuf> picture_;
};

} // namespace zelvo
