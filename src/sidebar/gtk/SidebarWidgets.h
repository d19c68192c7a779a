#pragma once

#include "ui/TwipsPlacement.h"

#include <gtkmm.h>

#include <string>

namespace zelvo {

// The fonts and colours of the news area and the gadgets, installed once per
// screen. The class "sidebar-heading" (small, bold, highlight colour) comes
// from the window's own styles.
void installSidebarStyles();

// Sets up one of the sidebar's frames: no caption, `inner` as its child.
// `inner` requests no size, so the frame never holds the window open.
void setUpFrame(Gtk::Frame& frame, const char* name, Gtk::Layout& inner);

// The sidebar's views place their controls with the window's one twips rule.
using ui::putAt;

// A label that can be clicked: the event box gets the name and the clicks.
void makeClickable(Gtk::EventBox& box, Gtk::Label& label, const char* name, const char* accessibleName);

// The memory meter's bar: blue, lighter at the top, with a thin border. It
// fills `filledWidth` pixels from the left of its area and draws nothing at 0;
// its area keeps one size, so a new width costs a redraw of that area only.
class MeterBar : public Gtk::DrawingArea {
public:
    void setFilledWidth(int pixels);
    int filledWidth() const { return filled_; }

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

private:
    int filled_ = 0;
};

// One of the memory meter's changing figures, drawn like a label with the
// style classes it is given. The figures change several times a second; a
// label would ask for a new size at each change, and GTK would lay out the
// whole window. This keeps room for the widest text it expects, so a new text
// costs a redraw of its own area; only a text wider than that room (and wider
// than any before) asks for more room, once.
class MeterFigure : public Gtk::Widget {
public:
    // `Outlined`: the figure is drawn over a bar and beside it, so light text
    // gets a dark edge that reads on either.
    enum class Edge { Plain, Outlined };

    MeterFigure(const char* name, const char* styleClass, std::string widestText, Edge edge = Edge::Plain);

    // `colour` is "#rrggbb", or empty for the style's colour. The accessible
    // name follows the text.
    void setText(const std::string& text, const std::string& colour = {});
    const std::string& text() const { return text_; }
    const std::string& colour() const { return colour_; }

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
    void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void on_style_updated() override;

private:
    // The text's layout, kept between changes; built anew when the style changes.
    const Glib::RefPtr<Pango::Layout>& layout() const;
    void showTextIn(const Glib::RefPtr<Pango::Layout>& layout) const;
    void measure(int& width, int& height) const;

    std::string widest_;
    Edge edge_;
    std::string text_;
    std::string colour_;
    mutable Glib::RefPtr<Pango::Layout> layout_;
    mutable int widestWidth_ = -1, widestHeight_ = 0; // -1: not measured in this style
    mutable int roomWidth_ = 0; // the widest it has asked for
};

// The picture on the web search button, 39 x 13 pixels.
class SearchPicture : public Gtk::DrawingArea {
public:
    SearchPicture();

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// A picture scaled into the widget's size, with a border; blank without one.
// It is stretched to fill the box, or with keepProportions scaled as large
// as fits and centred.
class StretchedPicture : public Gtk::DrawingArea {
public:
    void setPicture(Glib::RefPtr<Gdk::Pixbuf> picture);
    const Glib::RefPtr<Gdk::Pixbuf>& picture() const { return picture_; }
    void setKeepProportions(bool keep);

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

private:
    Glib::RefPtr<Gdk::Pixbuf> picture_;
    bool keepProportions_ = false;
    // The picture at the size it is drawn, made at the first draw at that
    // size: scaling the whole picture at every draw cost 2-12 ms of each
    // frame that showed it (a split, the sidebar opening, a resize).
    Glib::RefPtr<Gdk::Pixbuf> scaled_;
};

} // namespace zelvo
