#pragma once

#include <gtkmm.h>

#include <string>

namespace zelvo::test {

// The widget with this name inside `root` (depth first), or null.
inline Gtk::Widget* findWidget(Gtk::Widget& root, const std::string& name)
{
    if (root.get_name() == name)
        return &root;
    if (auto* container = dynamic_cast<Gtk::Container*>(&root))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::Widget* found = findWidget(*child, name))
                return found;
    return nullptr;
}

template <typename T>
T& widgetNamed(Gtk::Widget& root, const std::string& name)
{
    auto* widget = dynamic_cast<T*>(findWidget(root, name));
    if (!widget)
        throw std::runtime_error("no widget " + name);
    return *widget;
}

// The text a clickable label shows (the label inside its event box).
inline std::string labelText(Gtk::Widget& root, const std::string& name)
{
    Gtk::Widget& widget = widgetNamed<Gtk::Widget>(root, name);
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
        return label->get_text();
    return dynamic_cast<Gtk::Label&>(*dynamic_cast<Gtk::Bin&>(widget).get_child()).get_text();
}

// A left click on a widget that handles its own button presses.
inline void clickBox(Gtk::Widget& widget)
{
    GdkEventButton event{};
    event.type = GDK_BUTTON_PRESS;
    event.button = 1;
    gboolean handled = FALSE;
    g_signal_emit_by_name(widget.gobj(), "button-press-event", &event, &handled);
}

} // namespace zelvo::test
