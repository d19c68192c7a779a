/*
 * Turns typing, Enter and button clicks into calls on the view's find-in-page object and shows the
 * match count that comes back. A search starts from the entry or from open(), and its result
 * arrives through the onResult callback set in the constructor. close() ends the search, blanks
 * the count, hides the bar and gives the focus to the page, but leaves the text in the entry.
 */
#include "browser/gtk/FindBar.h"

#include "browser/engine/WebViewControl.h"

namespace zelvo {

namespace {

void nameButton(Gtk::Button& button, const std::string& name, const char* icon, const char* label)
{
    button.set_name(name);
    button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_SMALL_TOOLBAR);
    button.set_tooltip_text(label);
    button.get_accessible()->set_name(label);
    button.set_relief(Gtk::RELIEF_NONE);
}

} // namespace

FindBar::FindBar(engine::WebViewControl& view, const std::string& namePrefix)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), view_(view)
{
    set_name(namePrefix + "Find");
    entry_.set_name(namePrefix + "FindText");
    entry_.get_accessible()->set_name("Find in page");
    entry_.set_width_chars(12);
    nameButton(previous_, namePrefix + "FindPrevious", "go-up", "Previous match");
    nameButton(next_, namePrefix + "FindNext", "go-down", "Next match");
    nameButton(close_, namePrefix + "FindClose", "window-close", "Close find bar");
    count_.set_name(namePrefix + "FindCount");
    count_.get_accessible()->set_name("Matches");
    pack_start(entry_, Gtk::PACK_SHRINK);
    pack_start(previous_, Gtk::PACK_SHRINK);
    pack_start(next_, Gtk::PACK_SHRINK);
    pack_start(count_, Gtk::PACK_SHRINK);
    pack_end(close_, Gtk::PACK_SHRINK);

    // search-changed comes after a short pause in typing, so a long page is
    // not searched once per key.
    entry_.signal_search_changed().connect([this] { view_.findInPage().find(entry_.get_text()); });
    entry_.signal_activate().connect([this] { view_.findInPage().next(); });
    // Connected to run before the entry's own key handling, so Escape and Shift+Enter are caught
    // here. A plain Enter passes through onKey and becomes signal_activate, which moves to the
    // next match.
    entry_.signal_key_press_event().connect(sigc::mem_fun(*this, &FindBar::onKey), false);
    previous_.signal_clicked().connect([this] { view_.findInPage().previous(); });
    next_.signal_clicked().connect([this] { view_.findInPage().next(); });
    close_.signal_clicked().connect([this] { close(); });
    view_.findInPage().onResult = [this](unsigned matches) { onResult(matches); };
    show_all_children();
    // The children are already shown, so open() needs to show only the bar itself. This keeps a
    // show_all on a parent from revealing it early.
    set_no_show_all(true);
    hide();
}

void FindBar::open()
{
    show();
    entry_.grab_focus();
    // The text survives close() but the search does not, so reopening has to run it again.
    if (!entry_.get_text().empty())
        view_.findInPage().find(entry_.get_text());
}

void FindBar::close()
{
    view_.findInPage().end();
    count_.set_text("");
    hide();
    gtk_widget_grab_focus(view_.widget());
}

void FindBar::onResult(unsigned matches)
{
    // With an empty entry a count of 0 would read as "Not found", so the label is blanked before
    // the count is looked at.
    if (entry_.get_text().empty())
        count_.set_text("");
    else if (matches == 0)
        count_.set_text("Not found");
    else
        count_.set_text(matches == 1 ? "1 match" : std::to_string(matches) + " matches");
}

bool FindBar::onKey(GdkEventKey* event)
{
    if (event->keyval == GDK_KEY_Escape) {
        close();
        return true;
    }
    if ((event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) && (event->state & GDK_SHIFT_MASK)) {
        view_.findInPage().previous();
        return true;
    }
    return false;
}

} // namespace zelvo
