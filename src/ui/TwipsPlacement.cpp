/*
 * Turns places given in twips into whole pixels and puts child widgets there through Gtk::Layout.
 */
#include "ui/TwipsPlacement.h"

#include "base/TwipsToPixels.h"

namespace zelvo::ui {

void putAt(Gtk::Layout& layout, Gtk::Widget& child, double leftTwips, double topTwips)
{
    layout.put(child, twipsToPixels(leftTwips), twipsToPixels(topTwips));
}

void putAt(Gtk::Layout& layout, Gtk::Widget& child, double leftTwips, double topTwips, double widthTwips,
           double heightTwips)
{
    const PixelRect r = toPixelRect(leftTwips, topTwips, widthTwips, heightTwips);
    // A size request is a minimum, so content that needs more room still grows past the rectangle.
    child.set_size_request(r.width, r.height);
    layout.put(child, r.x, r.y);
}

} // namespace zelvo::ui
