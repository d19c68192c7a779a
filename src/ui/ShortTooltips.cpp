#include "ui/ShortTooltips.h"

#include "base/ShownLines.h"

#include <cstring>

namespace zelvo::ui {

namespace {

constexpr char kHooked[] = "zelvo-short-tooltip";

void cutLabel(GtkLabel* label)
{
    const char* text = gtk_label_get_text(label);
    if (!text || std::strlen(text) <= kLongestShownTooltipChars / 4)
        return; // too short to hold too many characters or lines
    const std::string shown = startWithin(text, kLongestShownTooltipChars, kMostShownTooltipLines);
    if (shown != text)
        gtk_label_set_text(label, shown.c_str()); // comes back here once, short
}

void hookLabels(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget) && !g_object_get_data(G_OBJECT(widget), kHooked)) {
        g_object_set_data(G_OBJECT(widget), kHooked, GINT_TO_POINTER(1));
        // Before GTK lays the text out: it does so only when the tooltip is sized.
        g_signal_connect(widget, "notify::label",
                         G_CALLBACK(+[](GObject* label, GParamSpec*, gpointer) { cutLabel(GTK_LABEL(label)); }),
                         nullptr);
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget), [](GtkWidget* child, gpointer) { hookLabels(child); }, nullptr);
}

// GTK makes its tooltip window before it asks a widget for the tooltip; the
// text arrives after this, from the engine's own handler.
gboolean onQueryTooltip(GtkWidget*, gint, gint, gboolean, GtkTooltip*, gpointer)
{
    const GType tooltipWindow = g_type_from_name("GtkTooltipWindow");
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (tooltipWindow && G_TYPE_CHECK_INSTANCE_TYPE(w->data, tooltipWindow))
            hookLabels(GTK_WIDGET(w->data));
    g_list_free(windows);
    return FALSE;
}

} // namespace

void keepTooltipsShort(Gtk::Widget& widget)
{
    g_signal_connect(widget.gobj(), "query-tooltip", G_CALLBACK(onQueryTooltip), nullptr);
}

} // namespace zelvo::ui
