/*
 * Draws one bookmark bar and turns mouse events into calls on its model. A press on a label is
 * handled there and goes no further; a press elsewhere reaches the frame, which works out from the
 * coordinates whether the title was hit. Stores come back as a result that names the label to
 * refresh and whether to save, while other clicks yield an address for the bar's pane. Loading and
 * clearing change the model first and then redraw the labels from it.
 */
#include "bookmarks/gtk/BookmarkBarView.h"

#include "base/OutsideAddresses.h"
#include "base/ShownLines.h"
#include "base/TwipsToPixels.h"
#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"
#include "browser/gtk/WindowContext.h"
#include "ui/TwipsPlacement.h"

namespace zelvo {

namespace {

constexpr guint kRightButton = 3;

bool isTop(PaneId pane)
{
    return pane == PaneId::Top;
}

} // namespace

BookmarkBarView::BookmarkBarView(WindowContext& window, PaneId pane)
    : window_(window), pane_(pane), model_(window.addresses().productPage)
{
    frame_.set_name(isTop(pane) ? "BM1" : "BM2");
    frame_.set_tooltip_text(std::string(kBookmarkFrameTooltip));
    frame_.get_accessible()->set_name(isTop(pane) ? "Top bookmark bar" : "Bottom bookmark bar");
    frame_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::POINTER_MOTION_MASK);
    area_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::POINTER_MOTION_MASK);
    // The bar asks for no room for its labels, so the window's layout can make it narrower than
    // the 13 columns.
    area_.set_size_request(0, 0);
    frame_.add(area_);

    // The layout draws its children in the order they were put: the title
    // first, so the labels are drawn over it.
    title_.set_name(isTop(pane) ? "lblBP1" : "lblBP2");
    title_.set_text(std::string(kBookmarkPanelTitle));
    title_.get_style_context()->add_class("bookmark-title");
    area_.put(title_, 0, 0);
    buildLabels();
    connectSignals();
    frame_.show_all();
}

void BookmarkBarView::buildLabels()
{
    const std::string prefix = isTop(pane_) ? "BookmarkLabel" : "BookmarkLabelB";
    const std::string spoken = isTop(pane_) ? "Top bookmark " : "Bottom bookmark ";
    for (int i = 0; i < kBookmarkSlots; ++i) {
        Gtk::Label& label = labels_[i];
        Gtk::EventBox& box = labelBoxes_[i];
        label.set_name(prefix + std::to_string(i));
        label.get_style_context()->add_class("bookmark-label");
        // Without a visible window the box only catches input and paints no background, so a title
        // lying behind the label still shows through.
        box.set_visible_window(false);
        box.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::POINTER_MOTION_MASK);
        box.get_accessible()->set_name(spoken + std::to_string(i + 1));
        // A Gtk::Label has no window to receive button or motion events, so each one sits in an
        // event box that does.
        box.add(label);
        const TwipsPoint place = BookmarkLabelPlace(i);
        ui::putAt(area_, box, place.left, place.top);
    }
}

void BookmarkBarView::connectSignals()
{
    for (int i = 0; i < kBookmarkSlots; ++i) {
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives. The handlers return true, which keeps a label's event from also reaching the
        // frame.
        labelBoxes_[i].signal_button_press_event().connect(
            [this, i](GdkEventButton* event) { return onLabelButtonPress(i, event); });
        labelBoxes_[i].signal_motion_notify_event().connect([this, i](GdkEventMotion*) { return onLabelMotion(i); });
    }
    frame_.signal_button_press_event().connect(sigc::mem_fun(*this, &BookmarkBarView::onFrameButtonPress));
    frame_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &BookmarkBarView::onFrameMotion));
}

double BookmarkBarView::titleWidthTwips()
{
    int minimum = 0, natural = 0;
    // The natural width is what the text needs in its current font, so the result changes with the
    // style and is not a constant to cache.
    title_.get_preferred_width(minimum, natural);
    return pixelsToTwips(natural);
}

void BookmarkBarView::placeTitle(int x, int y, bool visible)
{
    area_.move(title_, x, y);
    title_.set_visible(visible);
}

void BookmarkBarView::resetLabelColours()
{
    // Labels that are already black cost nothing here, because setColour returns early; this
    // matters as it runs on mouse movement.
    for (int i = 0; i < kBookmarkSlots; ++i)
        setColour(i, LabelColour::Black);
}

void BookmarkBarView::Load(const BookmarkBar& bar)
{
    model_.Load(bar);
    refreshAllLabels();
}

void BookmarkBarView::Load(const BookmarkBar& bar, const std::array<std::string, kBookmarkSlots>& labelCaptions)
{
    model_.Load(bar, labelCaptions);
    refreshAllLabels();
}

void BookmarkBarView::Clear()
{
    model_.Clear();
    refreshAllLabels();
}

void BookmarkBarView::refreshLabel(int i)
{
    labels_[i].set_text(model_.LabelCaption(i));
    const std::string& tooltip = model_.LabelTooltip(i);
    // An empty string cannot stand for "no tooltip" here, so the tooltip is switched off. GTK then
    // falls back to the frame's own hint about adding a bookmark.
    if (tooltip.empty())
        labelBoxes_[i].set_has_tooltip(false);
    else
        labelBoxes_[i].set_tooltip_text(withoutItsMiddle(tooltip, kLongestShownTooltipChars));
}

void BookmarkBarView::refreshAllLabels()
{
    for (int i = 0; i < kBookmarkSlots; ++i)
        refreshLabel(i);
}

// Colours go through Pango attributes so the label keeps its font from the
// style; the attribute list changes only when the colour does.
void BookmarkBarView::setColour(int i, LabelColour colour)
{
    if (colours_[i] == colour)
        return;
    colours_[i] = colour;
    Pango::AttrList attributes;
    // Initial means no colour attribute, leaving the style's colour in force. Once a label has
    // turned blue or black it does not go back to Initial.
    if (colour != LabelColour::Initial) {
        // Pango colour channels run from 0 to 65535, so this is full blue or, with red and green
        // at 0, black.
        const guint16 blue = colour == LabelColour::Blue ? 65535 : 0;
        Pango::Attribute foreground = Pango::Attribute::create_attr_foreground(0, 0, blue);
        attributes.insert(foreground);
    }
    labels_[i].set_attributes(attributes);
}

void BookmarkBarView::applyStore(const BookmarkStoreResult& result)
{
    if (!result.slot)
        return;
    // The label is redrawn from the model before saving, so the new caption is set by the time
    // SaveUserData runs.
    refreshLabel(*result.slot);
    if (result.save)
        window_.SaveUserData();
}

void BookmarkBarView::navigatePane(const std::string& address)
{
    Pane& pane = window_.pane(pane_);
    pane.setAddressText(address);
    pane.browser().Navigate(address);
}

bool BookmarkBarView::onLabelButtonPress(int i, GdkEventButton* event)
{
    // GDK sends a double-click as two plain presses plus an extra event. Dropping the extra one
    // keeps it from storing or navigating a third time.
    if (event->type != GDK_BUTTON_PRESS)
        return true;
    if (event->button == kRightButton) {
        applyStore(model_.StoreIntoSlot(i, window_.pane(pane_).addressText()));
    } else if (const std::optional<std::string> address = model_.FollowSlot(i)) {
        navigatePane(*address);
    }
    return true;
}

bool BookmarkBarView::onLabelMotion(int i)
{
    // The label stays blue after the pointer leaves it, until the mouse moves over the frame or
    // resetLabelColours is called. Going straight from one label to the next can therefore leave
    // both blue.
    setColour(i, LabelColour::Blue);
    return true;
}

// Whether a point of an event that reached the frame (from the frame's own
// window or the area's) lies on the title. A label over the title takes its
// events before the frame sees them.
bool BookmarkBarView::overTitle(GdkWindow* window, double x, double y)
{
    // The layout has no bin window until it is realized, so there is no title to hit before then.
    const Glib::RefPtr<Gdk::Window> bin = area_.get_bin_window();
    if (!title_.get_visible() || !bin)
        return false;
    int ax = static_cast<int>(x), ay = static_cast<int>(y);
    // Coordinates are relative to the window that got the event. Those from the bin window already
    // match the title's allocation; those from the frame's window are converted first.
    if (window != bin->gobj() && !frame_.translate_coordinates(area_, ax, ay, ax, ay))
        return false;
    const Gtk::Allocation a = title_.get_allocation();
    // The right and bottom edges are excluded: a title at x 100 with width 80 covers 100 to 179.
    return ax >= a.get_x() && ax < a.get_x() + a.get_width() && ay >= a.get_y() && ay < a.get_y() + a.get_height();
}

bool BookmarkBarView::onFrameButtonPress(GdkEventButton* event)
{
    if (event->type != GDK_BUTTON_PRESS)
        return true;
    // The title is tested first because a right-click on it stores even an empty address, which
    // the frame's own right-click refuses.
    if (overTitle(event->window, event->x, event->y))
        onTitleButtonPress(event);
    else if (event->button == kRightButton)
        applyStore(model_.StoreIntoFirstFreeSlot(window_.pane(pane_).addressText()));
    else
        navigatePane(model_.GoToProductSite());
    return true;
}

bool BookmarkBarView::onFrameMotion(GdkEventMotion* event)
{
    // The title does not react to the mouse moving over it, and keeps the
    // frame from reacting either.
    if (!overTitle(event->window, event->x, event->y))
        resetLabelColours();
    return true;
}

void BookmarkBarView::onTitleButtonPress(GdkEventButton* event)
{
    if (event->button == kRightButton)
        applyStore(model_.StoreIntoFirstFreeSlotFromTitle(window_.pane(pane_).addressText()));
    else
        navigatePane(model_.GoToProductSite());
}

} // namespace zelvo
