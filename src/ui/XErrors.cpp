#include "ui/XErrors.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace zelvo::ui {

void keepRunningThroughXErrors()
{
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    static bool kept = false;
    // A trap that is never popped: GDK counts every later error that is not
    // inside a trap of its own as this one's, and ignores it.
    if (display && GDK_IS_X11_DISPLAY(display) && !kept) {
        kept = true;
        gdk_x11_display_error_trap_push(display);
    }
#endif
}

} // namespace zelvo::ui
