/*
 * Turns readings of one pane into caption, list and address box changes for the window to apply; a
 * finished download can restart the top pane's timer, whose ticks wait until the pane is no longer
 * busy.
 */
#include "browser/PaneFollower.h"

#include "browser/PaneLogic.h"

namespace zelvo {

namespace {

bool emptyOrUnread(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

} // namespace

PaneActions PaneFollower::OnDownloadComplete(const PaneReadings& r)
{
    PaneActions a;
    if (pane_ == PaneId::Top && r.locationName)
        a.caption = MakeWindowCaption(*r.locationName);
    // Returning here keeps a caption that was already set.
    if (emptyOrUnread(r.locationURL))
        return a;
    a.appendToList = *r.locationURL;
    if (emptyOrUnread(r.addressText))
        return a;
    if (pane_ == PaneId::Top)
        timerEnabled_ = true;
    else if (!r.userTyping)
        a.addressText = *r.locationURL;
    return a;
}

PaneActions PaneFollower::OnTimerTick(const PaneReadings& r)
{
    PaneActions a;
    if (!timerEnabled_)
        return a;
    // An unread busy state counts as busy, so the timer stays enabled and the next tick tries
    // again.
    if (r.busy.value_or(true)) {
        if (pane_ == PaneId::Top)
            a.caption = std::string(kBusyWindowCaption);
        return a;
    }
    timerEnabled_ = false;
    if (pane_ == PaneId::Top && r.locationName)
        a.caption = MakeWindowCaption(*r.locationName);
    if (!r.userTyping)
        a.addressText = r.locationURL;
    return a;
}

PaneActions PaneFollower::OnStop(const PaneReadings& r) const
{
    PaneActions a;
    if (r.locationName)
        a.caption = MakeWindowCaption(*r.locationName);
    return a;
}

} // namespace zelvo
