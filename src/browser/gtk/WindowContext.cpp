/*
 * Sends an address to whichever pane is the target when the call is made.
 */
#include "browser/gtk/WindowContext.h"

#include "browser/BrowserControl.h"
#include "browser/gtk/Pane.h"

namespace zelvo {

bool WindowContext::navigateTargetPane(const std::string& address)
{
    return pane(targetPane()).browser().Navigate(address);
}

} // namespace zelvo
