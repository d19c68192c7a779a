#include "sidebar/gtk/NewsView.h"

#include "app/gtk/WindowContext.h"

namespace zelvo {

NewsView::NewsView(WindowContext& window) : window_(window)
{
    frame7_.set_name("Frame7");
    frame4_.set_name("Frame4");
    frame9_.set_name("Frame9");
}

void NewsView::LoadSidebarContent()
{
    if (loadPhotoOfTheDay)
        loadPhotoOfTheDay();
}

} // namespace zelvo
