#include "ui/Styles.h"

#include <gtkmm.h>

namespace zelvo::ui {

namespace {

// The desktop's UI font family at the point sizes the controls were designed
// with; a display face for the bookmark bar titles that Debian ships
// (fonts-urw-base35), falling back to any bold serif.
constexpr const char* kStyles = R"css(
#Add1, #Add2, #cmdSplit, #cmdMergeUp, #txtNotes, #search_string { font-size: 8.25pt; }
#Add1 entry, #Add2 entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; }
#cmdSplit, #cmdMergeUp { padding: 0 4px; min-height: 0; }
#up1, #down1, #up2, #down2, #SideArrowRight, #SideArrowLeft { font-size: 8.25pt; }
#tb1, #tb2 { padding: 0; }
#tb1 button, #tb2 button { padding: 1px; margin: 0; min-height: 0; min-width: 0; border-width: 1px; }
.sidebar-heading { font-size: 6.75pt; font-weight: bold; color: @theme_selected_bg_color; }
.bookmark-label { font-size: 6.75pt; font-weight: bold; }
.bookmark-title { font-family: "URW Bookman", "C059", serif; font-weight: bold; font-size: 15.75pt; }
#FrameSidebar { background-color: @theme_bg_color; }
)css";

} // namespace

bool addScreenStyles(const char* css)
{
    auto screen = Gdk::Screen::get_default();
    if (!screen)
        return false;
    auto provider = Gtk::CssProvider::create();
    try {
        provider->load_from_data(css);
    } catch (const Glib::Error&) {
        return false;
    }
    Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return true;
}

void installStyles()
{
    static bool installed = false;
    if (!installed)
        installed = addScreenStyles(kStyles);
}

} // namespace zelvo::ui
