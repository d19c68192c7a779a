#include "bookmarks/gtk/MagicBookmarksView.h"

#include "app/gtk/WindowContext.h"

namespace zelvo {

MagicBookmarksView::MagicBookmarksView(WindowContext& window) : window_(window)
{
    frame_.set_name("FrameMagicBookmarks");
}

void MagicBookmarksView::Load(const MagicBookmarkTable& table, MagicBookmarkIndex index)
{
    model_.Load(table, index);
}

void MagicBookmarksView::Clear()
{
    model_.Clear();
}

void MagicBookmarksView::ApplyEnableRule()
{
}

} // namespace zelvo
