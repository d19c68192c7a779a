#pragma once

#include <gtkmm.h>

#include <string>

namespace zelvo::ui {

// A borderless window centred on the screen, black, showing one bundled
// picture, with the busy pointer over it. Used by the splashes.
class PictureWindow : public Gtk::Window {
public:
    PictureWindow(const std::string& resourcePath, double widthTwips, double heightTwips, double pictureHeightTwips);

protected:
    void on_realize() override;

private:
    Gtk::Image picture_;
};

} // namespace zelvo::ui
