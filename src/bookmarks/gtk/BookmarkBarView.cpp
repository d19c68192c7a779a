#include "bookmarks/gtk/BookmarkBarView.h"

#include "app/OutsideAddresses.h"
#include "app/gtk/WindowContext.h"

namespace zelvo {

BookmarkBarView::BookmarkBarView(WindowContext& window, PaneId pane)
    : window_(window), pane_(pane), model_(window.addresses().productPage)
{
    frame_.set_name(pane == PaneId::Top ? "BM1" : "BM2");
    title_.set_name(pane == PaneId::Top ? "lblBP1" : "lblBP2");
    title_.set_text(std::string(kBookmarkPanelTitle));
}

double BookmarkBarView::titleWidthTwips()
{
    int minimum = 0, natural = 0;
    title_.get_preferred_width(minimum, natural);
    return natural * 15.0;
}

void BookmarkBarView::placeTitle(int, int, bool visible)
{
    title_.set_visible(visible);
}

void BookmarkBarView::Load(const BookmarkBar& bar)
{
    model_.Load(bar);
}

void BookmarkBarView::Clear()
{
    model_.Clear();
}

} // namespace zelvo
