/*
 * Holds the drawing and setup helpers the sidebar's gadgets share: one style sheet, frame and
 * click-box setup, and four widgets that paint themselves with Cairo. Setters store a value and
 * queue a redraw; the painting happens later in on_draw, from the stored state and the size GTK
 * has allocated by then. MeterFigure and StretchedPicture also cache what is costly to make, a
 * text layout and a scaled picture, and drop or rebuild it when its inputs change.
 */
#include "sidebar/gtk/SidebarWidgets.h"

#include "base/StallMonitor.h"
#include "ui/Styles.h"

#include <algorithm>
#include <cmath>

namespace zelvo {

namespace {

// The "#" selectors match widget names, so they take effect only while the gadgets give exactly
// these names through set_name, as SearchGadget does with "cmdGoogle" and "search_string".
constexpr const char* kStyles = R"css(
#labelCategory { font-size: 9.75pt; font-weight: bold; color: #000000; }
.sidebar-small { font-size: 6.75pt; font-weight: bold; }
.sidebar-on-bar { font-size: 6.75pt; font-weight: bold; color: #ffffff; }
.sidebar-arrow { padding: 0; min-height: 0; min-width: 0; font-size: 9pt; }
#cmdGoogle { padding: 0; min-height: 0; min-width: 0; }
#search_string { min-height: 0; padding-top: 0; padding-bottom: 0; }
#NewText { font-size: 8.25pt; }
)css";

// The dark edge around figures drawn over the memory bars.
constexpr int kOutlinePixels = 1;

// The half-pixel inset puts a one-pixel line squarely on whole pixels. For a width of 10 it runs
// from 0.5 to 9.5 and covers pixels 0 to 9; at whole coordinates it would blur over two.
void strokeBorder(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height)
{
    cr->set_source_rgb(0.45, 0.45, 0.45);
    cr->set_line_width(1);
    cr->rectangle(0.5, 0.5, width - 1, height - 1);
    cr->stroke();
}

} // namespace

void installSidebarStyles()
{
    // The flag takes the result of the installation, so after a failure the next caller tries
    // again.
    static bool installed = false;
    if (!installed)
        installed = ui::addScreenStyles(kStyles);
}

void setUpFrame(Gtk::Frame& frame, const char* name, Gtk::Layout& inner)
{
    frame.set_name(name);
    frame.set_shadow_type(Gtk::SHADOW_ETCHED_IN);
    inner.set_size_request(0, 0);
    frame.add(inner);
    frame.show_all();
}

void makeClickable(Gtk::EventBox& box, Gtk::Label& label, const char* name, const char* accessibleName)
{
    box.set_name(name);
    // Without a visible window the box paints no background of its own over the frame, yet it
    // still receives presses.
    box.set_visible_window(false);
    box.add_events(Gdk::BUTTON_PRESS_MASK);
    box.get_accessible()->set_role(Atk::ROLE_PUSH_BUTTON);
    box.get_accessible()->set_name(accessibleName);
    box.add(label);
}

void MeterBar::setFilledWidth(int pixels)
{
    pixels = std::max(0, pixels);
    if (pixels == filled_)
        return;
    filled_ = pixels;
    queue_draw();
}

bool MeterBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    // The stored width may exceed the area, so it is limited only here: 120 in an area of 100
    // draws 100, and more of it shows if the area grows.
    const double width = std::min(filled_, get_allocated_width());
    const double height = get_allocated_height();
    if (width < 1 || height < 1)
        return true;
    auto gradient = Cairo::LinearGradient::create(0, 0, 0, height);
    gradient->add_color_stop_rgb(0.0, 0.62, 0.76, 1.0);
    gradient->add_color_stop_rgb(0.45, 0.20, 0.42, 0.90);
    gradient->add_color_stop_rgb(1.0, 0.06, 0.20, 0.62);
    cr->rectangle(0, 0, width, height);
    // The clip confines the paint to the filled part. The border is drawn inside the same
    // rectangle, so it frames the filled part and not the whole area.
    cr->clip();
    cr->set_source(gradient);
    cr->paint();
    strokeBorder(cr, width, height);
    return true;
}

// Passing a name to ObjectBase registers a separate GType, which gtkmm needs for the size request
// overrides of a direct Gtk::Widget subclass to be called. Having no window of its own, the figure
// draws on its parent's, over whatever lies beneath.
MeterFigure::MeterFigure(const char* name, const char* styleClass, std::string widestText, Edge edge)
    : Glib::ObjectBase("ZelvoMeterFigure"), widest_(std::move(widestText)), edge_(edge)
{
    set_has_window(false);
    set_name(name);
    get_style_context()->add_class(styleClass);
    get_accessible()->set_role(Atk::ROLE_LABEL);
}

void MeterFigure::setText(const std::string& text, const std::string& colour)
{
    if (text == text_ && colour == colour_)
        return;
    text_ = text;
    colour_ = colour;
    get_accessible()->set_name(text_);
    // An existing layout is updated in place; if there is none, the layout() call below creates it
    // with the new text.
    if (layout_)
        showTextIn(layout_);
    int width = 0, height = 0;
    layout()->get_pixel_size(width, height);
    // With 60 pixels of room, a text of 58 is only redrawn, while one of 64 asks for a new size,
    // after which the room is 64.
    if (width > roomWidth_)
        queue_resize();
    else
        queue_draw();
}

const Glib::RefPtr<Pango::Layout>& MeterFigure::layout() const
{
    if (!layout_) {
        layout_ = const_cast<MeterFigure*>(this)->create_pango_layout("");
        showTextIn(layout_);
    }
    return layout_;
}

void MeterFigure::showTextIn(const Glib::RefPtr<Pango::Layout>& layout) const
{
    if (colour_.empty())
        layout->set_text(text_);
    else
        layout->set_markup("<span foreground=\"" + colour_ + "\">" + Glib::Markup::escape_text(text_).raw()
                           + "</span>");
}

// The room for the widest expected text, or the current text when it is wider.
void MeterFigure::measure(int& width, int& height) const
{
    // The widest text is measured once per style and its size kept, so later calls measure only
    // the current text.
    if (widestWidth_ < 0)
        const_cast<MeterFigure*>(this)->create_pango_layout(widest_)->get_pixel_size(widestWidth_, widestHeight_);
    int textWidth = 0, textHeight = 0;
    layout()->get_pixel_size(textWidth, textHeight);
    width = std::max(widestWidth_, textWidth);
    height = std::max(widestHeight_, textHeight);
}

// A new style can change the font, which makes both the layout and the measured size stale.
// Setting the width to -1 is enough, since measure() then renews the height as well.
void MeterFigure::on_style_updated()
{
    Gtk::Widget::on_style_updated();
    layout_.reset();
    widestWidth_ = -1;
}

Gtk::SizeRequestMode MeterFigure::get_request_mode_vfunc() const
{
    return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}

void MeterFigure::get_preferred_width_vfunc(int& minimum, int& natural) const
{
    int height = 0;
    measure(natural, height);
    // The room only ever grows. A figure that gets shorter keeps its width, so texts of varying
    // length don't set off a layout each time.
    roomWidth_ = std::max(roomWidth_, natural);
    natural = minimum = roomWidth_;
}

void MeterFigure::get_preferred_height_vfunc(int& minimum, int& natural) const
{
    int width = 0;
    measure(width, natural);
    minimum = natural;
}

void MeterFigure::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const
{
    get_preferred_height_vfunc(minimum, natural);
}

void MeterFigure::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const
{
    get_preferred_width_vfunc(minimum, natural);
}

void MeterFigure::on_size_allocate(Gtk::Allocation& allocation)
{
    Gtk::Widget::on_size_allocate(allocation);
    if (edge_ == Edge::Plain)
        return;
    // The outline reaches a little past the text's box.
    const int reach = kOutlinePixels + 1;
    // The reach is 2 pixels on each side, so a 50 x 12 allocation gets a 54 x 16 clip. With the
    // clip at the allocation's size, the edge could be cut off at the rim.
    set_clip(Gtk::Allocation(allocation.get_x() - reach, allocation.get_y() - reach, allocation.get_width() + 2 * reach,
                             allocation.get_height() + 2 * reach));
}

bool MeterFigure::on_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    const Glib::RefPtr<Pango::Layout>& text = layout();
    // The edge is stroked first, so that the text rendered afterwards covers its inner half. Save
    // and restore keep its colour and line settings away from that rendering.
    if (edge_ == Edge::Outlined) {
        cr->save();
        text->update_from_cairo_context(cr);
        cr->move_to(0, 0);
        text->add_to_cairo_context(cr);
        cr->set_source_rgb(0.1, 0.1, 0.1);
        cr->set_line_width(2 * kOutlinePixels); // half of the stroke lies under the text
        cr->set_line_join(Cairo::LINE_JOIN_ROUND);
        cr->stroke();
        cr->restore();
    }
    get_style_context()->render_layout(cr, 0, 0, text);
    return true;
}

SearchPicture::SearchPicture()
{
    set_size_request(39, 13);
}

bool SearchPicture::on_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    // A small magnifying glass followed by "Go", centred in the button.
    const double x = (get_allocated_width() - 39) / 2.0;
    // The drawing below uses fixed coordinates in a 39 x 13 box, the size requested in the
    // constructor. In a 53 x 19 area the origin moves to (7, 3).
    const double y = (get_allocated_height() - 13) / 2.0;
    cr->translate(x, y);
    cr->set_source_rgb(0.15, 0.30, 0.65);
    cr->set_line_width(1.6);
    cr->arc(9.5, 5.5, 3.8, 0, 2 * G_PI);
    cr->stroke();
    cr->move_to(12.3, 8.3);
    cr->line_to(15.5, 11.5);
    cr->stroke();
    cr->select_font_face("Sans", Cairo::FONT_SLANT_NORMAL, Cairo::FONT_WEIGHT_BOLD);
    cr->set_font_size(10);
    cr->move_to(19, 10.5);
    cr->show_text("Go");
    return true;
}

void StretchedPicture::setPicture(Glib::RefPtr<Gdk::Pixbuf> picture)
{
    picture_ = std::move(picture);
    // on_draw compares only sizes, so without this reset a new picture drawn at the same size
    // would still show the old one.
    scaled_.reset();
    queue_draw();
}

void StretchedPicture::setKeepProportions(bool keep)
{
    keepProportions_ = keep;
    queue_draw();
}

bool StretchedPicture::on_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    const stalls::Scope scope("a picture drawn");
    const int width = get_allocated_width();
    const int height = get_allocated_height();
    // The border takes a pixel on each side, so a box must be larger than 2 to leave room for at
    // least one pixel of picture.
    if (picture_ && width > 2 && height > 2 && picture_->get_width() > 0 && picture_->get_height() > 0) {
        const int roomX = width - 2;
        const int roomY = height - 2;
        int drawnX = roomX;
        int drawnY = roomY;
        if (keepProportions_) {
            // The smaller ratio makes both sides fit. A 400 x 200 picture in a 102 x 102 box has
            // 100 x 100 of room, so the scale is 0.25, the drawn size 100 x 50 and the top left
            // corner (1, 26).
            const double scale =
                std::min(double(roomX) / picture_->get_width(), double(roomY) / picture_->get_height());
            // Rounding can bring a very thin picture to 0, which cannot be scaled to: a height of
            // 4 at scale 0.05 gives 0.2, rounds to 0 and is raised to 1.
            drawnX = std::clamp(int(std::lround(picture_->get_width() * scale)), 1, roomX);
            drawnY = std::clamp(int(std::lround(picture_->get_height() * scale)), 1, roomY);
        }
        if (!scaled_ || scaled_->get_width() != drawnX || scaled_->get_height() != drawnY)
            scaled_ = picture_->scale_simple(drawnX, drawnY, Gdk::INTERP_BILINEAR);
        if (scaled_) {
            Gdk::Cairo::set_source_pixbuf(cr, scaled_, 1 + (roomX - drawnX) / 2, 1 + (roomY - drawnY) / 2);
            cr->paint();
        }
    }
    strokeBorder(cr, width, height);
    return true;
}

} // namespace zelvo
