#include "bookmarks/gtk/MagicBookmarksView.h"

#include "base/ShownLines.h"
#include "base/StallMonitor.h"
#include "base/Utf8.h"
#include "browser/BrowserControl.h"
#include "browser/MainWindowLayout.h"
#include "browser/gtk/Pane.h"
#include "browser/gtk/WindowContext.h"
#include "ui/Mnemonic.h"
#include "ui/TwipsPlacement.h"

namespace zelvo {

namespace {

constexpr guint kRightButton = 3;
constexpr guint kLeftButton = 1;
// About a millisecond of filling on a slow machine.
constexpr std::size_t kRowsPerFillStep = 1000;

constexpr const char* kStyle = R"css(
#MBlist { background-color: black; color: white; font-size: 6.75pt; font-weight: bold; }
#MBlist:selected { background-color: @theme_selected_bg_color; color: @theme_selected_fg_color; }
#cmdTop, #cmdBottom { padding: 0 4px; min-height: 0; }
)css";

// Raises the flag for the length of a scope, early returns included. It puts back the earlier
// value instead of false, so an inner guard that ends does not switch off an outer one.
class ListUpdate {
public:
    explicit ListUpdate(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~ListUpdate() { flag_ = old_; }
    ListUpdate(const ListUpdate&) = delete;
    ListUpdate& operator=(const ListUpdate&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

MagicBookmarksView::MagicBookmarksView(WindowContext& window)
    : window_(window), heading_(std::string(kMagicBookmarksHeading)),
      cmdTop_(ui::mnemonicLabel(kMagicBookmarksTopButton), true),
      cmdBottom_(ui::mnemonicLabel(kMagicBookmarksBottomButton), true),
      mnuDelete_(ui::mnemonicLabel(kMagicBookmarksDeleteItem), true)
{
    frame_.set_name("FrameMagicBookmarks");
    frame_.set_size_request(0, 0);
    heading_.set_name("lblMBCaption0");
    heading_.get_style_context()->add_class("sidebar-heading");
    ui::putAt(frame_, heading_, 60, 150);
    buildList();
    buildButtons();
    buildMenu();
    applyStyle();
    frame_.show_all();
}

MagicBookmarksView::~MagicBookmarksView()
{
    pendingSave_.disconnect();
    fillStep_.disconnect();
}

void MagicBookmarksView::buildList()
{
    list_.set_name("MBlist");
    list_.get_accessible()->set_name("Magic Bookmarks");
    list_.set_headers_visible(false);
    list_.set_enable_search(false);
    auto* column = Gtk::make_managed<Gtk::TreeViewColumn>("", columns_.caption);
    column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    column->set_fixed_width(1);
    column->set_expand(true);
    list_.append_column(*column);
    // Every row has the same height, so GTK need not measure 10000 rows.
    list_.set_fixed_height_mode(true);
    fillList();
    list_.signal_map().connect([this] { finishFill(); });
    list_.get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    list_.get_selection()->signal_changed().connect(sigc::mem_fun(*this, &MagicBookmarksView::onSelectionChanged));
    list_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::POINTER_MOTION_MASK | Gdk::KEY_PRESS_MASK);
    list_.signal_button_press_event().connect(sigc::mem_fun(*this, &MagicBookmarksView::onListButtonPress), false);
    list_.signal_key_press_event().connect(sigc::mem_fun(*this, &MagicBookmarksView::onListKeyPress), false);
    list_.signal_motion_notify_event().connect([this](GdkEventMotion*) { return onListMotion(); }, false);
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.add(list_);
    ui::putAt(frame_, scroller_, 60, 360, 2300, 4035);
}

void MagicBookmarksView::buildButtons()
{
    cmdTop_.set_name("cmdTop");
    cmdBottom_.set_name("cmdBottom");
    cmdTop_.set_tooltip_text(std::string(kMagicBookmarksTopTooltip));
    cmdBottom_.set_tooltip_text(std::string(kMagicBookmarksBottomTooltip));
    cmdTop_.get_accessible()->set_name(std::string(kMagicBookmarksTopTooltip));
    cmdBottom_.get_accessible()->set_name(std::string(kMagicBookmarksBottomTooltip));
    cmdTop_.signal_clicked().connect([this] { add(PaneId::Top); });
    cmdBottom_.signal_clicked().connect([this] { add(PaneId::Bottom); });
    ui::putAt(frame_, cmdTop_, 60, 4380, 1120, 285);
    ui::putAt(frame_, cmdBottom_, 1200, 4380, 1120, 285);
}

void MagicBookmarksView::buildMenu()
{
    menu_.set_name("mnufile");
    mnuDelete_.set_name("mnuDelete");
    mnuDelete_.signal_activate().connect(sigc::mem_fun(*this, &MagicBookmarksView::onDelete));
    menu_.append(mnuDelete_);
    menu_.signal_deactivate().connect(sigc::mem_fun(*this, &MagicBookmarksView::onMenuClosed));
    menu_.attach_to_widget(list_);
    menu_.show_all();
}

void MagicBookmarksView::applyStyle()
{
    auto provider = Gtk::CssProvider::create();
    try {
        provider->load_from_data(kStyle);
    } catch (const Glib::Error&) {
        // A style sheet that fails to parse leaves the widgets with the theme's look, and the list
        // works as before.
        return;
    }
    // A provider added to a style context applies to that widget alone and not to its children, so
    // each one gets it separately.
    for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{&list_, &cmdTop_, &cmdBottom_})
        widget->get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void MagicBookmarksView::Load(const MagicBookmarkTable& table, MagicBookmarkIndex index, bool lastAddressMissing)
{
    model_.Load(table, index, lastAddressMissing);
    fillList();
    // When no address was read, the previous tooltip stays.
    if (const std::optional<std::string> tooltip = model_.TooltipAfterLoad())
        setTooltip(*tooltip);
}

void MagicBookmarksView::Clear()
{
    model_.Clear();
    fillList();
}

// A fresh store filled before the list sees it: one model swap instead of
// thousands of row signals. A long table goes in a step at a time from idle
// callbacks, so a start with 10,000 entries never holds the window (and the
// first page's answers) for the 20-30 ms the whole fill takes; the list shows
// the rows once all are in. Anything that looks at or changes the rows, and
// the list coming on screen, finishes the fill first.
void MagicBookmarksView::fillList()
{
    fillStep_.disconnect();
    filling_ = Gtk::ListStore::create(columns_);
    filled_ = 0;
    if (model_.Table().size() <= kRowsPerFillStep) {
        finishFill();
        return;
    }
    fillStep_ = Glib::signal_idle().connect([this] {
        const stalls::Scope scope("the Magic Bookmarks list fills");
        return fillRows(kRowsPerFillStep);
    });
}

void MagicBookmarksView::finishFill()
{
    if (!filling_)
        return;
    fillStep_.disconnect();
    fillRows(model_.Table().size());
}

// Each row goes in with its caption in one call, which the store copies (a
// row added and then set costs a third more). True while rows are left.
bool MagicBookmarksView::fillRows(std::size_t count)
{
    const MagicBookmarkTable& table = model_.Table();
    const std::size_t end = std::min(table.size(), filled_ + count);
    int column = columns_.caption.index();
    GValue caption = G_VALUE_INIT;
    g_value_init(&caption, G_TYPE_STRING);
    for (; filled_ < end; ++filled_) {
        const std::string shown = utf8::sanitize(table[filled_].caption);
        g_value_set_static_string(&caption, shown.c_str());
        gtk_list_store_insert_with_valuesv(filling_->gobj(), nullptr, -1, &column, &caption, 1);
    }
    g_value_unset(&caption);
    if (filled_ < table.size())
        return true;
    ListUpdate update(updatingList_);
    store_ = std::move(filling_);
    list_.set_model(store_);
    return false;
}

std::optional<int> MagicBookmarksView::selectedRow()
{
    finishFill();
    const Gtk::TreeModel::iterator row = list_.get_selection()->get_selected();
    if (!row)
        return std::nullopt;
    const Gtk::TreePath path = store_->get_path(row);
    if (path.empty())
        return std::nullopt;
    return path[0];
}

// GTK selects a neighbour when the selected row goes; the list keeps no
// selection instead, and SelectedMagicBookmark stays where it was.
void MagicBookmarksView::removeRow(int index)
{
    finishFill();
    ListUpdate update(updatingList_);
    Gtk::TreePath path;
    path.push_back(index);
    if (const Gtk::TreeModel::iterator row = store_->get_iter(path))
        store_->erase(row);
    list_.get_selection()->unselect_all();
}

void MagicBookmarksView::setTooltip(const std::string& text)
{
    // The full text is compared, not the shortened one on screen, so two long addresses that
    // differ only in the middle still count as different. The second test lets the first tooltip
    // through even when its text equals the initial empty one.
    if (text == tooltip_ && list_.get_has_tooltip())
        return;
    tooltip_ = text;
    list_.set_tooltip_text(withoutItsMiddle(text, kLongestShownTooltipChars));
}

// Focusing a list without a cursor makes GTK select its first row; the
// selection should stay as the user left it.
void MagicBookmarksView::focusList()
{
    // This must be read before the focus moves, since grabbing it may itself select a row.
    const bool hadSelection = selectedRow().has_value();
    ListUpdate update(updatingList_);
    list_.grab_focus();
    if (!hadSelection)
        list_.get_selection()->unselect_all();
}

void MagicBookmarksView::add(PaneId pane)
{
    finishFill();
    const MagicBookmarkAddResult result = model_.Add(window_.pane(pane).addressText());
    if (result.full) {
        showFullMessage();
        return;
    }
    if (!result.added)
        return;
    {
        ListUpdate update(updatingList_);
        (*store_->append())[columns_.caption] = utf8::sanitize(model_.Table().back().caption);
    }
    if (result.focusList)
        focusList();
    if (result.save)
        window_.SaveUserData();
}

void MagicBookmarksView::showFullMessage()
{
    // The dialog is shown without waiting for an answer, so a member has to keep it alive after
    // this method returns. A later message replaces the old dialog.
    fullMessage_ = std::make_unique<Gtk::MessageDialog>(window_.window(), std::string(kMagicBookmarksFullMessage),
                                                        false, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK, true);
    fullMessage_->set_title(std::string(kMagicBookmarksFullTitle));
    // Hiding is enough here; destroying the dialog inside its own response handler would delete
    // the object that is still emitting the signal.
    fullMessage_->signal_response().connect([this](int) { fullMessage_->hide(); });
    fullMessage_->show();
}

void MagicBookmarksView::openSelected()
{
    // This uses the highlighted row, not the model's selected index, which can still name an entry
    // after a delete has cleared the highlight. With nothing highlighted, nothing opens.
    const std::optional<std::string> address = model_.AddressToOpen(selectedRow());
    if (!address)
        return;
    window_.pane(window_.targetPane()).navigateAndShow(*address);
}

void MagicBookmarksView::onSelectionChanged()
{
    if (updatingList_)
        return;
    // When the user's selection becomes empty the model gets -1, and Delete then finds no entry to
    // remove.
    model_.Select(selectedRow().value_or(-1));
}

bool MagicBookmarksView::onListButtonPress(GdkEventButton* event)
{
    finishFill();
    if (event->button == kRightButton) {
        if (event->type == GDK_BUTTON_PRESS) {
            menu_.popup_at_pointer(reinterpret_cast<GdkEvent*>(event));
            // Without a pointer grab the menu does not open; it counts as dismissed.
            if (!menu_.get_visible())
                onMenuClosed();
        }
        return true;
    }
    // The first press of a double-click has selected the row already.
    if (event->button == kLeftButton && event->type == GDK_2BUTTON_PRESS)
        openSelected();
    return false;
}

bool MagicBookmarksView::onListKeyPress(GdkEventKey* event)
{
    finishFill();
    switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        // GTK's own binding would first select the cursor row.
        openSelected();
        return true;
    default: return false;
    }
}

bool MagicBookmarksView::onListMotion()
{
    // The tooltip describes the selected row, not the one under the pointer. Without a selection
    // the old text stays.
    if (const std::optional<std::string> tooltip = model_.Tooltip(selectedRow()))
        setTooltip(*tooltip);
    return false;
}

// GTK closes the menu before it activates the chosen item, so the save waits
// for the main loop; a chosen Delete saves at once instead.
void MagicBookmarksView::onMenuClosed()
{
    // At most one save waits at a time, however often the menu closes before the loop is idle.
    // Returning false from the callback makes it run once.
    if (!pendingSave_.connected())
        pendingSave_ = Glib::signal_idle().connect([this] {
            window_.SaveUserData();
            return false;
        });
}

void MagicBookmarksView::onDelete()
{
    finishFill();
    if (const std::optional<int> removed = model_.Delete())
        removeRow(*removed);
    pendingSave_.disconnect();
    window_.SaveUserData();
}

void MagicBookmarksView::ApplyEnableRule()
{
    MainWindowLayout& layout = window_.layout();
    // The top button's current state is an input too: with only the top pane visible it is kept,
    // so a button that was off stays off until both panes show.
    const MagicAddButtonsEnabled state = MagicAddButtonsState(
        layout[ControlId::brw1].visible, layout[ControlId::brw2].visible, layout.TopButtonEnabled());
    layout.setTopButtonEnabled(state.top);
    layout.setBottomButtonEnabled(state.bottom);
    refreshButtons();
}

void MagicBookmarksView::refreshButtons()
{
    const MagicAddButtonsEnabled state{window_.layout().TopButtonEnabled(), window_.layout().BottomButtonEnabled()};
    // The GTK calls are skipped when the buttons already show this state, so calling this
    // repeatedly is cheap.
    if (shownButtons_ == state)
        return;
    shownButtons_ = state;
    cmdTop_.set_sensitive(state.top);
    cmdBottom_.set_sensitive(state.bottom);
}

} // namespace zelvo
