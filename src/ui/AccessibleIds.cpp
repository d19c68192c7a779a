/*
 * Turns widget names into accessible ids, either for a given tree on request or through a hook on
 * GTK's "map" signal. Both routes end in exposeOwnId, which skips widgets whose name yields no id
 * and may run repeatedly on the same widget.
 */
#include "ui/AccessibleIds.h"

#include <gtkmm.h>

namespace zelvo::ui {

namespace {

void exposeOwnId(GtkWidget* widget)
{
    const std::string id = accessibleIdForName(gtk_widget_get_name(widget), G_OBJECT_TYPE_NAME(widget));
    if (id.empty())
        return;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    if (!accessible)
        return;
    // The id is written only when it differs, since a widget passes here again each time it is
    // mapped.
    const gchar* current = atk_object_get_accessible_id(accessible);
    if (!current || id != current)
        atk_object_set_accessible_id(accessible, id.c_str());
}

void exposeTree(GtkWidget* widget, gpointer)
{
    exposeOwnId(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), exposeTree, nullptr);
}

gboolean onWidgetMapped(GSignalInvocationHint*, guint count, const GValue* params, gpointer)
{
    // The first parameter of an emission is the object that emits it, here the widget being
    // mapped.
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&params[0]))
        return TRUE;
    auto* widget = GTK_WIDGET(g_value_get_object(&params[0]));
    // A window walks its whole tree, hidden controls included, because a
    // control that is not shown yet still belongs to the accessible tree.
    if (GTK_IS_WINDOW(widget))
        exposeTree(widget, nullptr);
    else
        exposeOwnId(widget);
    return TRUE; // stay installed
}

} // namespace

std::string accessibleIdForName(std::string_view widgetName, std::string_view typeName)
{
    // GTK returns the type name for a widget that was never named, so a name equal to it counts as
    // none.
    if (widgetName.empty() || widgetName == typeName || widgetName.starts_with("Gtk")
        || widgetName.starts_with("gtkmm__"))
        return {};
    std::string id;
    id.reserve(widgetName.size());
    // Only the parentheses go, so "label(1)" becomes "label1" and would share its id with a widget
    // named "label1".
    for (const char c : widgetName)
        if (c != '(' && c != ')')
            id += c;
    return id;
}

void exposeAccessibleIds(Gtk::Widget& root)
{
    exposeTree(root.gobj(), nullptr);
}

void exposeAccessibleIdsOfEveryWindow()
{
    static bool installed = false;
    if (installed)
        return;
    // Signals exist once their class is initialised.
    gpointer widgetClass = g_type_class_ref(GTK_TYPE_WIDGET);
    const guint mapSignal = g_signal_lookup("map", GTK_TYPE_WIDGET);
    g_type_class_unref(widgetClass);
    if (mapSignal == 0)
        return;
    g_signal_add_emission_hook(mapSignal, 0, onWidgetMapped, nullptr, nullptr);
    installed = true;
}

} // namespace zelvo::ui
