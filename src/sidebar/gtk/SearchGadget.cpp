/*
 * Builds the sidebar's search frame and hands the typed words to the window's target pane. Enter
 * in the entry and a click on the button both end in Search(), so the two routes behave alike. The
 * caption is made clickable here, but no handler is connected to it.
 */
#include "sidebar/gtk/SearchGadget.h"

#include "base/OutsideAddresses.h"
#include "browser/WebSearch.h"
#include "browser/gtk/WindowContext.h"

#include <string>

namespace zelvo {

SearchGadget::SearchGadget(WindowContext& window) : window_(window)
{
    installSidebarStyles();
    label1_.get_style_context()->add_class("sidebar-heading");
    makeClickable(label1Box_, label1_, "label(1)", "Google search:");
    putAt(inner11_, label1Box_, 60, 120);
    searchString_.set_name("search_string");
    searchString_.get_accessible()->set_name("Search text");
    // A GTK entry asks for a much wider size by default; the one-character request leaves the
    // width to the placement below.
    searchString_.set_width_chars(1);
    searchString_.set_has_frame(true);
    searchString_.signal_activate().connect([this] { Search(); });
    putAt(inner11_, searchString_, 60, 360, 1485, 285);
    cmdGoogle_.set_name("cmdGoogle");
    cmdGoogle_.set_tooltip_text("Click to search the web");
    cmdGoogle_.get_accessible()->set_name("Search the web");
    cmdGoogle_.add(searchPicture_);
    cmdGoogle_.signal_clicked().connect([this] { Search(); });
    putAt(inner11_, cmdGoogle_, 1580, 360, 795, 285);
    setUpFrame(frame11_, "Frame11", inner11_);
}

void SearchGadget::Search()
{
    const std::string text = searchString_.get_text();
    window_.navigateTargetPane(webSearchAddress(window_.addresses().webSearch, text));
    searchString_.set_text("");
}

} // namespace zelvo
