/*
 * Feeds made-up readings of a browser pane into PaneFollower and checks the actions it hands back:
 * a caption, an address to append to a list, and text for the address box. An action left at
 * nullopt means that part of the window stays as it is. The follower keeps its timer state between
 * calls, so the order of calls inside a test matters. An idle tick ends the timer, and for the top
 * pane a finished download can start it again.
 */
#include "browser/PaneFollower.h"

#include "browser/PaneLogic.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// A nullopt stands for a reading that could not be taken, which the follower treats differently
// from an empty string. The userTyping flag is not set here; a test that needs it sets it
// afterwards.
PaneReadings readings(std::optional<bool> busy, std::optional<std::string> name, std::optional<std::string> url,
                      std::optional<std::string> box)
{
    return PaneReadings{busy, std::move(name), std::move(url), std::move(box)};
}

TEST(PaneFollower, TopPaneLoadSetsTheCaptionAppendsAndRestartsTheTimer)
{
    PaneFollower top(PaneId::Top);
    EXPECT_TRUE(top.timerEnabled());
    // A new follower starts with its timer on. This idle tick turns it off, so the check after the
    // download proves a real restart.
    top.OnTimerTick(readings(false, "", "", ""));
    EXPECT_FALSE(top.timerEnabled());

    const PaneActions a = top.OnDownloadComplete(readings(false, "Page", "http://a/", "a"));
    EXPECT_EQ(a.caption, MakeWindowCaption("Page"));
    EXPECT_EQ(a.appendToList, "http://a/");
    // The top pane does not write the address on load; that waits for the first idle tick.
    EXPECT_EQ(a.addressText, std::nullopt);
    EXPECT_TRUE(top.timerEnabled());

    const PaneActions busy = top.OnTimerTick(readings(true, "Page", "http://a/", "a"));
    EXPECT_EQ(busy.caption, "Working on it");
    EXPECT_TRUE(top.timerEnabled());
    // The name and address come from the readings of this tick, not from those remembered at the
    // download, so a late redirect or title change is picked up.
    const PaneActions idle = top.OnTimerTick(readings(false, "Final", "http://b/", "a"));
    EXPECT_EQ(idle.caption, MakeWindowCaption("Final"));
    EXPECT_EQ(idle.addressText, "http://b/");
    EXPECT_FALSE(top.timerEnabled());
    // With the timer off, a stray tick must write nothing, even though the address has changed
    // again.
    EXPECT_EQ(top.OnTimerTick(readings(false, "X", "http://c/", "a")).addressText, std::nullopt);
}

TEST(PaneFollower, TopPaneLoadStopsAtAnEmptyOrUnreadableTest)
{
    PaneFollower top(PaneId::Top);
    top.OnTimerTick(readings(false, "", "", ""));

    // An empty address still lets the caption through, but it stops the append and leaves the
    // timer off.
    PaneActions a = top.OnDownloadComplete(readings(false, "Page", "", "a"));
    EXPECT_EQ(a.caption, MakeWindowCaption("Page"));
    EXPECT_EQ(a.appendToList, std::nullopt);
    EXPECT_FALSE(top.timerEnabled());

    // An unreadable name leaves the caption alone instead of blanking it.
    a = top.OnDownloadComplete(readings(false, std::nullopt, std::nullopt, "a"));
    EXPECT_EQ(a.caption, std::nullopt);
    EXPECT_EQ(a.appendToList, std::nullopt);

    // The user emptied the box while the page loaded.
    a = top.OnDownloadComplete(readings(false, "Page", "http://a/", ""));
    // The empty box holds back the timer restart, not the append.
    EXPECT_EQ(a.appendToList, "http://a/");
    EXPECT_FALSE(top.timerEnabled());
    a = top.OnDownloadComplete(readings(false, "Page", "http://a/", std::nullopt));
    EXPECT_FALSE(top.timerEnabled());

    // An unreadable Busy counts as busy.
    PaneFollower fresh(PaneId::Top);
    EXPECT_EQ(fresh.OnTimerTick(readings(std::nullopt, "P", "u", "u")).caption, "Working on it");
    EXPECT_TRUE(fresh.timerEnabled());
}

TEST(PaneFollower, BottomPaneNeverTouchesTheCaptionAndItsTimerRunsOnce)
{
    PaneFollower bottom(PaneId::Bottom);
    PaneActions a = bottom.OnTimerTick(readings(true, "P", "u", ""));
    EXPECT_EQ(a.caption, std::nullopt);
    // A busy tick does not use up the bottom pane's single run; the timer waits for an idle one.
    EXPECT_TRUE(bottom.timerEnabled());
    // The first idle tick writes even an empty address, then the timer stays off.
    a = bottom.OnTimerTick(readings(false, "P", "", ""));
    EXPECT_EQ(a.addressText, "");
    EXPECT_FALSE(bottom.timerEnabled());

    a = bottom.OnDownloadComplete(readings(false, "Page", "http://a/", "typed"));
    EXPECT_EQ(a.caption, std::nullopt);
    EXPECT_EQ(a.appendToList, "http://a/");
    // The bottom pane's timer does not restart after a load, so the address has to be written
    // right here.
    EXPECT_EQ(a.addressText, "http://a/");
    EXPECT_FALSE(bottom.timerEnabled());

    a = bottom.OnDownloadComplete(readings(false, "Page", "http://a/", ""));
    EXPECT_EQ(a.appendToList, "http://a/");
    // An empty box blocks the address write, while the append still happens.
    EXPECT_EQ(a.addressText, std::nullopt);

    // Stopping is the case where the bottom pane does set the caption.
    EXPECT_EQ(bottom.OnStop(readings(false, "Bottom page", "u", "u")).caption, MakeWindowCaption("Bottom page"));
}

TEST(PaneFollower, WhatTheUserIsTypingIsNeverOverwritten)
{
    // The half-typed text differs from the page address, so writing that address would destroy the
    // user's input.
    PaneReadings typing = readings(false, "Page", "http://a/", "http://what-they-typ");
    typing.userTyping = true;

    PaneFollower top(PaneId::Top);
    PaneActions a = top.OnDownloadComplete(typing);
    EXPECT_EQ(a.appendToList, "http://a/");
    EXPECT_TRUE(top.timerEnabled());
    a = top.OnTimerTick(typing);
    EXPECT_EQ(a.caption, MakeWindowCaption("Page"));
    // The address write is dropped, not postponed: the same tick sets the caption and ends the
    // timer.
    EXPECT_EQ(a.addressText, std::nullopt);
    EXPECT_FALSE(top.timerEnabled());

    PaneFollower bottom(PaneId::Bottom);
    EXPECT_EQ(bottom.OnTimerTick(typing).addressText, std::nullopt);
    EXPECT_FALSE(bottom.timerEnabled());
    a = bottom.OnDownloadComplete(typing);
    EXPECT_EQ(a.appendToList, "http://a/");
    EXPECT_EQ(a.addressText, std::nullopt);
}

} // namespace
} // namespace zelvo
