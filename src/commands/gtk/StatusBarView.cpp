#include "commands/gtk/StatusBarView.h"

#include "app/gtk/WindowContext.h"

namespace zelvo {

StatusBarView::StatusBarView(WindowContext& window) : window_(window)
{
    box_.set_name("StatusBar1");
    box_.set_size_request(-1, 20);
}

void StatusBarView::progressChanged(int, int)
{
}

void StatusBarView::collapseProgressBar()
{
}

void StatusBarView::CheckForUpdate()
{
    window_.OpenSidebar();
}

} // namespace zelvo
