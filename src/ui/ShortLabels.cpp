#include "ui/ShortLabels.h"

#include "base/ShownLines.h"

#include <gtk/gtk.h>

#include <cstring>

namespace zelvo::ui {

namespace {

bool inATooltip(GtkWidget* label)
{
    static const GType tooltipWindow = g_type_from_name("GtkTooltipWindow");
    GtkWidget* top = gtk_widget_get_toplevel(label);
    return tooltipWindow && top && G_TYPE_CHECK_INSTANCE_TYPE(top, tooltipWindow);
}

void cut(GtkLabel* label)
{
    const char* text = gtk_label_get_text(label);
    // Text this short is laid out at once, however many lines it has.
    if (!text || std::strlen(text) <= kLongestShownTooltipChars / 4)
        return;
    const bool tooltip = inATooltip(GTK_WIDGET(label));
    // Our own tooltips come cut in the middle already, one ellipsis longer.
    const std::string shown = startWithin(text, tooltip ? kLongestShownTooltipChars + 1 : kLongestShownLabelChars,
                                          tooltip ? kMostShownTooltipLines : kMostShownLabelLines);
    if (shown != text)
        gtk_label_set_text(label, shown.c_str()); // comes back here once, short enough
}

void (*labelsOwnDispatch)(GObject*, guint, GParamSpec**) = nullptr;

// A label's text has changed; GTK lays it out only when the label is next
// sized, after this.
void dispatchLabelChanges(GObject* object, guint count, GParamSpec** changed)
{
    for (guint i = 0; i < count; ++i)
        if (std::strcmp(changed[i]->name, "label") == 0) {
            cut(GTK_LABEL(object));
            break;
        }
    labelsOwnDispatch(object, count, changed);
}

} // namespace

// GObject offers no hook on a property's change for every object of a
// class (notify takes none), so the label class's own dispatch of its
// changes is wrapped, as a subclass would override it.
void keepLabelsShort()
{
    if (labelsOwnDispatch)
        return;
    auto* labelClass = G_OBJECT_CLASS(g_type_class_ref(GTK_TYPE_LABEL)); // held for good
    labelsOwnDispatch = labelClass->dispatch_properties_changed;
    labelClass->dispatch_properties_changed = dispatchLabelChanges;
}

} // namespace zelvo::ui
