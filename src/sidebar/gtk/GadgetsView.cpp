#include "sidebar/gtk/GadgetsView.h"

namespace zelvo {

GadgetsView::GadgetsView(WindowContext& window) : search_(window), photo_(window)
{
    // The two captions are one control group, `label`: a click on "Google
    // search:" opens the photo's page too.
    photo_.connectPhotoClick(search_.captionBox());
}

} // namespace zelvo
