/*
 * Draws the banner pictures and builds the window of buttons that carry them. The constructor goes
 * through the button table once: it renders each entry's banner, puts it on a button, connects the
 * click to onButton and places the button by its twips. A site banner takes its colour from a hash
 * of the entry's name and its lettering from the host in the address, while the other entries
 * share one fixed invitation.
 */
#include "commands/gtk/QuickBookmarksWindow.h"

#include "base/TwipsToPixels.h"
#include "commands/CommandTexts.h"

#include <cmath>
#include <cstdint>

namespace zelvo {

namespace {

struct Rgb {
    double r, g, b;
};

// A hue of the site's own from its name, dark enough for white letters.
Rgb siteColour(std::string_view name)
{
    // This is the 32-bit FNV-1a hash. The unsigned product wraps around, and the same name gives
    // the same colour in every run.
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // HSV to RGB. A hash remainder of 90 gives h = 1.5, c = 0.3575, x = 0.17875 and m = 0.1925.
    // Step 1 is {x, c, 0}, so the colour is about (0.37, 0.55, 0.19).
    const double h = (hash % 360) / 60.0;
    const double s = 0.65, v = 0.55;
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = v - c;
    const Rgb steps[] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const Rgb& p = steps[static_cast<int>(h) % 6];
    return {p.r + m, p.g + m, p.b + m};
}

// Draws `text` centred in the given band, shrinking the font until it fits.
void centredText(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text, double top, double width,
                 double height, int startPoints, bool bold)
{
    auto layout = Pango::Layout::create(cr);
    layout->set_text(text);
    int textW = 0, textH = 0;
    // Tries each size downwards to 5 and stops at the first that leaves 6 pixels spare. If none
    // does, size 5 stays set and the ellipsis below cuts the text.
    for (int points = startPoints; points >= 5; --points) {
        Pango::FontDescription font("Sans");
        font.set_weight(bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
        // An absolute size counts in pixels, so the lettering does not follow the screen's font
        // resolution.
        font.set_absolute_size(points * PANGO_SCALE);
        layout->set_font_description(font);
        layout->get_pixel_size(textW, textH);
        if (textW <= width - 6)
            break;
    }
    // Set only after the loop, which has to measure the text at its full width. The limit is 2
    // pixels wider than the loop's, so text that fitted is not cut.
    layout->set_width(static_cast<int>((width - 4) * PANGO_SCALE));
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    layout->get_pixel_size(textW, textH);
    cr->move_to((width - textW) / 2, top + (height - textH) / 2);
    layout->show_in_cairo_context(cr);
}

void drawSiteBanner(const Cairo::RefPtr<Cairo::Context>& cr, const QuickBookmarkButton& button, int w, int h)
{
    const Rgb c = siteColour(button.name);
    auto gradient = Cairo::LinearGradient::create(0, 0, 0, h);
    gradient->add_color_stop_rgb(0, std::min(1.0, c.r + 0.25), std::min(1.0, c.g + 0.25), std::min(1.0, c.b + 0.25));
    gradient->add_color_stop_rgb(1, c.r * 0.7, c.g * 0.7, c.b * 0.7);
    cr->set_source(gradient);
    cr->paint();
    cr->set_source_rgba(1, 1, 1, 0.35);
    cr->rectangle(0.5, 0.5, w - 1, h - 1);
    cr->stroke();
    cr->set_source_rgba(0, 0, 0, 0.5);
    // A width of w + 2 moves the centre one pixel right, and the top of 1 moves it one down, so
    // this dark copy becomes the shadow of the white text drawn next.
    centredText(cr, bannerTitle(button), 1, w + 2, h, 15, true);
    cr->set_source_rgb(1, 1, 1);
    centredText(cr, bannerTitle(button), 0, w, h, 15, true);
}

void drawSubmissionBanner(const Cairo::RefPtr<Cairo::Context>& cr, int w, int h)
{
    cr->set_source_rgb(0.98, 0.96, 0.84);
    cr->paint();
    cr->set_source_rgb(0.75, 0.55, 0.1);
    cr->set_line_width(1);
    cr->set_dash(std::vector<double>{3, 2}, 0);
    // With a line one pixel wide, the half-pixel offset makes the stroke cover whole pixels, one
    // in from the edge.
    cr->rectangle(1.5, 1.5, w - 3, h - 3);
    cr->stroke();
    cr->set_source_rgb(0.45, 0.3, 0.05);
    centredText(cr, "Your site here", 1, w, h * 0.6, 13, true);
    centredText(cr, "free for site owners", h * 0.55, w, h * 0.4, 9, false);
}

} // namespace

std::string bannerTitle(const QuickBookmarkButton& button)
{
    std::string_view host = button.address;
    if (const auto scheme = host.find("://"); scheme != std::string_view::npos)
        host.remove_prefix(scheme + 3);
    host = host.substr(0, host.find('/'));
    if (host.starts_with("www."))
        host.remove_prefix(4);
    return std::string(host);
}

Glib::RefPtr<Gdk::Pixbuf> drawBanner(const QuickBookmarkButton& button, int width, int height)
{
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
    auto cr = Cairo::Context::create(surface);
    if (button.action == QuickBookmarkAction::OpenSite)
        drawSiteBanner(cr, button, width, height);
    else
        drawSubmissionBanner(cr, width, height);
    // Cairo may hold drawing back; the flush completes it before the pixels are read.
    surface->flush();
    return Gdk::Pixbuf::create(surface, 0, 0, width, height);
}

QuickBookmarksWindow::QuickBookmarksWindow(Gtk::Window& main)
    : AuxWindow(main, "frmQL", texts::kQuickBookmarksCaption.data(), kQuickBookmarksClientWidthTwips,
                kQuickBookmarksClientHeightTwips)
{
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    const PixelRect size = toPixelRect(0, 0, kQuickBookmarkButtonWidthTwips, kQuickBookmarkButtonHeightTwips);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const QuickBookmarkButton& b = quickBookmarkButtons()[i];
        Gtk::Button& button = buttons_[i];
        button.set_name(std::string(b.name));
        button.set_tooltip_text(std::string(b.tooltip));
        button.get_accessible()->set_name(b.action == QuickBookmarkAction::OpenSite ? "Open " + bannerTitle(b)
                                                                                    : "Submit your site");
        button.set_relief(Gtk::RELIEF_NONE);
        pictures_[i].set(drawBanner(b, size.width, size.height));
        button.add(pictures_[i]);
        // The table entry is captured by reference, so the table must outlive this window.
        button.signal_clicked().connect([this, &b] {
            if (onButton)
                onButton(b);
        });
        place(button, b.leftTwips, b.topTwips, kQuickBookmarkButtonWidthTwips, kQuickBookmarkButtonHeightTwips);
    }
}

Gtk::Button* QuickBookmarksWindow::button(std::string_view name)
{
    for (Gtk::Button& b : buttons_) {
        if (b.get_name().raw() == name)
            return &b;
    }
    return nullptr;
}

} // namespace zelvo
