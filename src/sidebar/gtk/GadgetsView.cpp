#include "sidebar/gtk/GadgetsView.h"

#include "app/gtk/WindowContext.h"

namespace zelvo {

GadgetsView::GadgetsView(WindowContext& window) : window_(window)
{
    frame11_.set_name("Frame11");
    frame3_.set_name("Frame3");
    frame8_.set_name("Frame8");
    frame13_.set_name("Frame13");
}

void GadgetsView::ClockTick()
{
}

void GadgetsView::MemoryTick()
{
}

void GadgetsView::LoadPhotoOfTheDay()
{
}

} // namespace zelvo
