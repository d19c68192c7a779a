#pragma once

// Finds the main window's controls by widget name and sends them the events
// a user's mouse and keyboard would, through the widgets' own handlers.

#include <gtkmm.h>

#include <string>
#include <vector>

namespace zelvo::test {

inline GtkWidget* findWidget(GtkWidget* root, const std::string& name)
{
    if (gtk_widget_get_name(root) == name)
        return root;
    if (!GTK_IS_CONTAINER(root))
        return nullptr;
    std::vector<GtkWidget*> children;
    gtk_container_forall(
        GTK_CONTAINER(root),
        [](GtkWidget* child, gpointer out) { static_cast<std::vector<GtkWidget*>*>(out)->push_back(child); },
        &children);
    for (GtkWidget* child : children)
        if (GtkWidget* found = findWidget(child, name))
            return found;
    return nullptr;
}

template <typename T = Gtk::Widget>
T& widgetNamed(Gtk::Widget& root, const std::string& name)
{
    GtkWidget* found = findWidget(root.gobj(), name);
    if (!found)
        throw std::runtime_error("no widget named " + name);
    T* widget = dynamic_cast<T*>(Glib::wrap(found));
    if (!widget)
        throw std::runtime_error("widget " + name + " has another type");
    return *widget;
}

// GTK drops events for windows not on screen: the control must be shown.
inline GdkWindow* eventWindow(Gtk::Widget& widget)
{
    if (auto* tree = dynamic_cast<Gtk::TreeView*>(&widget))
        return tree->get_bin_window()->gobj();
    if (auto* layout = dynamic_cast<Gtk::Layout*>(&widget))
        return layout->get_bin_window()->gobj();
    return widget.get_window() ? widget.get_window()->gobj() : nullptr;
}

inline GdkDevice* pointer()
{
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

// An event aimed at `widget`'s window; GDK frees the window reference with it.
inline GdkEvent* newEvent(GdkEventType type, Gtk::Widget& widget)
{
    GdkEvent* event = gdk_event_new(type);
    if (GdkWindow* window = eventWindow(widget))
        event->any.window = GDK_WINDOW(g_object_ref(window));
    return event;
}

inline void deliver(Gtk::Widget& widget, GdkEvent* event, GdkDevice* device)
{
    gdk_event_set_device(event, device);
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
}

// Delivers a button press (or double press, or release) to `widget`'s handlers.
inline void pressButton(Gtk::Widget& widget, guint button, GdkEventType type = GDK_BUTTON_PRESS, double x = 2,
                        double y = 2)
{
    GdkEvent* event = newEvent(type, widget);
    event->button.button = button;
    event->button.x = x;
    event->button.y = y;
    event->button.time = GDK_CURRENT_TIME;
    deliver(widget, event, pointer());
}

// A press and release: a web view counts it as the user's own click.
inline void click(Gtk::Widget& widget, double x, double y, guint button = 1)
{
    pressButton(widget, button, GDK_BUTTON_PRESS, x, y);
    pressButton(widget, button, GDK_BUTTON_RELEASE, x, y);
}

inline void moveOver(Gtk::Widget& widget, double x = 2, double y = 2)
{
    GdkEvent* event = newEvent(GDK_MOTION_NOTIFY, widget);
    event->motion.x = x;
    event->motion.y = y;
    event->motion.time = GDK_CURRENT_TIME;
    deliver(widget, event, pointer());
}

// With the key's hardware code, which accelerators and web pages look at.
inline void pressKey(Gtk::Widget& widget, guint keyval, GdkModifierType state = GdkModifierType(0))
{
    GdkEvent* event = newEvent(GDK_KEY_PRESS, widget);
    event->key.keyval = keyval;
    event->key.state = state;
    event->key.time = GDK_CURRENT_TIME;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &count)
        && count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    deliver(widget, event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
}

} // namespace zelvo::test
