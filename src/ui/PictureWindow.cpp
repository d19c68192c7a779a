/*
 * Sets up a fixed-size, undecorated window with a picture at its top and a wait cursor. The
 * constructor does everything that needs no native window; the cursor has to wait for on_realize.
 */
#include "ui/PictureWindow.h"

#include "base/TwipsToPixels.h"

namespace zelvo::ui {

PictureWindow::PictureWindow(const std::string& resourcePath, double widthTwips, double heightTwips,
                             double pictureHeightTwips)
{
    set_decorated(false);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    set_resizable(false);
    set_position(Gtk::WIN_POS_CENTER);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_SPLASHSCREEN);
    set_default_size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    // GTK sizes a non-resizable window by its request, so this call is what holds the size.
    set_size_request(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    override_background_color(Gdk::RGBA("black"));

    try {
        // The final false gives up the proportions: the picture is stretched to exactly this width
        // and height.
        auto pixbuf = Gdk::Pixbuf::create_from_resource(resourcePath, twipsToPixels(widthTwips),
                                                        twipsToPixels(pictureHeightTwips), false);
        picture_.set(pixbuf);
    } catch (const Glib::Error&) {
        // A missing picture leaves the black window; nothing to tell the user.
    }
    picture_.set_valign(Gtk::ALIGN_START);
    add(picture_);
    picture_.show();
}

void PictureWindow::on_realize()
{
    // The base call creates the native window, so get_window() has nothing to return before it.
    Gtk::Window::on_realize();
    get_window()->set_cursor(Gdk::Cursor::create(get_display(), "wait"));
}

} // namespace zelvo::ui
