#pragma once

#include "bookmarks/MagicBookmarks.h"
#include "browser/PaneId.h"

#include <gtkmm.h>

#include <memory>
#include <optional>

namespace zelvo {

class WindowContext;

// The sidebar's Magic Bookmarks frame: the list `MBlist`, its popup menu and
// the add buttons `cmdTop` and `cmdBottom`. The list holds one row per table
// entry, in table order, so row i is always entry i.
class MagicBookmarksView {
public:
    explicit MagicBookmarksView(WindowContext& window);
    ~MagicBookmarksView();
    MagicBookmarksView(const MagicBookmarksView&) = delete;
    MagicBookmarksView& operator=(const MagicBookmarksView&) = delete;

    Gtk::Widget& frame() { return frame_; }

    void Load(const MagicBookmarkTable& table, MagicBookmarkIndex index, bool lastAddressMissing = false);
    const MagicBookmarks& model() const { return model_; }
    void Clear();
    // The add buttons' enable rule, from the panes' visibility. Runs ten
    // times a second, so it touches the buttons only when their state changes.
    void ApplyEnableRule();
    // Shows the add buttons' state as the layout model holds it (opening the
    // sidebar enables both).
    void refreshButtons();

private:
    struct Columns : Gtk::TreeModelColumnRecord {
        Columns() { add(caption); }
        Gtk::TreeModelColumn<Glib::ustring> caption;
    };

    void buildList();
    void buildButtons();
    void buildMenu();
    void applyStyle();
    void fillList();
    void finishFill();
    bool fillRows(std::size_t count);
    std::optional<int> selectedRow();
    void removeRow(int index);
    void setTooltip(const std::string& text);
    void focusList();

    void add(PaneId pane);
    void showFullMessage();
    void openSelected();
    void onSelectionChanged();
    bool onListButtonPress(GdkEventButton* event);
    bool onListKeyPress(GdkEventKey* event);
    bool onListMotion();
    void onMenuClosed();
    void onDelete();

    WindowContext& window_;
    MagicBookmarks model_;
    Gtk::Layout frame_;
    Gtk::Label heading_;
    Gtk::ScrolledWindow scroller_;
    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_; // what the list shows
    Glib::RefPtr<Gtk::ListStore> filling_; // the rows going in, until all are
    std::size_t filled_ = 0;
    sigc::connection fillStep_;
    Gtk::TreeView list_;
    Gtk::Button cmdTop_;
    Gtk::Button cmdBottom_;
    Gtk::Menu menu_;
    Gtk::MenuItem mnuDelete_;
    std::unique_ptr<Gtk::MessageDialog> fullMessage_;
    // Set while the program itself changes the list, so GTK's own selection
    // moves do not count as the user's selection.
    bool updatingList_ = false;
    std::string tooltip_;
    std::optional<MagicAddButtonsEnabled> shownButtons_;
    sigc::connection pendingSave_;
};

} // namespace zelvo
