#pragma once

#include "commands/QuickBookmarks.h"
#include "commands/gtk/AuxWindow.h"

#include <array>
#include <functional>
#include <string_view>

namespace zelvo {

// The site's name as its banner shows it: the host without "www.".
std::string bannerTitle(const QuickBookmarkButton& button);

// A button's banner, drawn at run time: the site's name on a colour of its
// own, or an invitation to site owners for the submission buttons.
Glib::RefPtr<Gdk::Pixbuf> drawBanner(const QuickBookmarkButton& button, int width, int height);

// `frmQL`: 28 picture buttons at their fixed places; the seventh row lies
// below the client area and is not seen.
class QuickBookmarksWindow : public AuxWindow {
public:
    explicit QuickBookmarksWindow(Gtk::Window& main);

    std::function<void(const QuickBookmarkButton&)> onButton;

    // nullptr for an unknown name.
    Gtk::Button* button(std::string_view name);

private:
    std::array<Gtk::Button, kQuickBookmarkButtonCount> buttons_;
    std::array<Gtk::Image, kQuickBookmarkButtonCount> pictures_;
};

} // namespace zelvo
