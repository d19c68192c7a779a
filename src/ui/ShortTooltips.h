#pragma once

#include <gtkmm.h>

namespace zelvo::ui {

// A web page words its own tooltips (any element's title), and the engine
// hands GTK the whole text, which GTK wraps and lays out whole: 2 MB held the
// window for over three minutes. From the first tooltip `widget` asks for,
// every tooltip GTK shows on its display keeps within kLongestShownTooltipChars
// and kMostShownTooltipLines.
void keepTooltipsShort(Gtk::Widget& widget);

} // namespace zelvo::ui
