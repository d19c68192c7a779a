#pragma once

#include <string>
#include <string_view>

namespace Gtk {
class Widget;
}

namespace zelvo::ui {

// The accessible id a control's widget name gives it: a control array's
// "BookmarkLabel(3)" becomes "BookmarkLabel3". Empty for names GTK makes up
// itself ("GtkBox", "gtkmm__GtkButton") and for unnamed widgets.
std::string accessibleIdForName(std::string_view widgetName, std::string_view typeName);

// Gives `root` and every widget inside it (internal children included) the
// accessible id its widget name asks for, so assistive tools and the
// end-to-end tests find controls by their names.
void exposeAccessibleIds(Gtk::Widget& root);

// Installs, once, a hook that does the same for every window when it is
// mapped and for every widget mapped later (popups, lists filled at run time).
void exposeAccessibleIdsOfEveryWindow();

} // namespace zelvo::ui
