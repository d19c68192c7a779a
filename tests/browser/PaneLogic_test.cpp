#include "browser/PaneLogic.h"

#include <gtest/gtest.h>

#include <climits>

namespace zelvo {
namespace {

TEST(PaneLogic, CaptionRuleAndFixedCaptions)
{
    EXPECT_EQ(MakeWindowCaption("Example Domain"), "Example Domain - brought to you by Velmarch Software");
    EXPECT_EQ(MakeWindowCaption(""), " - brought to you by Velmarch Software");
    EXPECT_EQ(kDesignWindowCaption, "Zelvo");
    EXPECT_EQ(kBusyWindowCaption, "Working on it");
}

TEST(PaneLogic, AddressBoxSearchesWordsAndNavigatesAddressesAsTyped)
{
    constexpr const char* kSearch = "http://127.0.0.1:9/";
    const struct {
        const char* typed;
        const char* expected;  // nullptr: nothing to navigate
    } cases[] = {
        {"", nullptr},
        {"   ", "   "},  // the engine refuses it; no empty search
        {"hello world", "http://127.0.0.1:9/search?hl=en&q=hello%20world"},
        {" a b ", "http://127.0.0.1:9/search?hl=en&q=a%20b"},
        {"example", "http://127.0.0.1:9/search?hl=en&q=example"},
        {"C++", "http://127.0.0.1:9/search?hl=en&q=C%2B%2B"},
        {"AT&T", "http://127.0.0.1:9/search?hl=en&q=AT%26T"},
        {"tortue\xC3\xA9", "http://127.0.0.1:9/search?hl=en&q=tortue%C3%A9"},
        {"what is example.org", "http://127.0.0.1:9/search?hl=en&q=what%20is%20example.org"},
        {"example.org", "example.org"},
        {" example.org ", " example.org "},
        {"localhost", "localhost"},
        {"LocalHost", "LocalHost"},
        {"localhost:8080", "localhost:8080"},
        {"intranet/wiki", "intranet/wiki"},
        {"about:blank", "about:blank"},
        {"http://example.org/a b", "http://example.org/a b"},
        {"/tmp/my page.htm", "/tmp/my page.htm"},
    };
    for (const auto& c : cases) {
        const auto got = AddressToNavigate(c.typed, kSearch);
        if (c.expected)
            EXPECT_EQ(got, std::optional<std::string>(c.expected)) << "typed: '" << c.typed << "'";
        else
            EXPECT_EQ(got, std::nullopt) << "typed: '" << c.typed << "'";
    }
}

TEST(PaneLogic, ToolbarKeysIgnoreCase)
{
    EXPECT_EQ(ToolbarCommandForKey("back"), ToolbarCommand::Back);
    EXPECT_EQ(ToolbarCommandForKey("STOP"), ToolbarCommand::Stop);
    EXPECT_EQ(ToolbarCommandForKey("Encyclopedia"), ToolbarCommand::Encyclopedia);
    EXPECT_EQ(ToolbarCommandForKey("dictionary"), ToolbarCommand::Dictionary);
    EXPECT_EQ(ToolbarCommandForKey("Forward"), ToolbarCommand::Forward);
    EXPECT_EQ(ToolbarCommandForKey("Print"), ToolbarCommand::None);
    EXPECT_EQ(ToolbarCommandForKey(""), ToolbarCommand::None);
}

TEST(PaneLogic, ZoomStepsStopAtBothEnds)
{
    const struct {
        int level;
        ZoomDirection direction;
        int next;
    } cases[] = {
        {2, ZoomDirection::In, 3}, {4, ZoomDirection::In, 4}, {7, ZoomDirection::In, 4},
        {0, ZoomDirection::Out, 0}, {3, ZoomDirection::Out, 2}, {-2, ZoomDirection::Out, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextZoomLevel(c.level, c.direction), c.next) << c.level;
}

TEST(PaneLogic, TargetPaneIsTheTopPaneWhileItIsShown)
{
    EXPECT_EQ(TargetPane(true), PaneId::Top);
    EXPECT_EQ(TargetPane(false), PaneId::Bottom);
}

TEST(ProgressBarModel, ValuesOfProgressEvents)
{
    const struct {
        int progress, progressMax, before, after;
    } cases[] = {
        {-1, 12345, 70, 0},
        {-1, 0, 70, 0},
        {5000, 10000, 7, 50},
        {30, 0, 7, 30},
        {500, 0, 7, 7},        // refused: keeps the old value
        {0, 10000, 7, 0},
        {10000, 10000, 7, 100},
        {10001, 10000, 7, 100}, // 100.01 rounds to 100
        {10100, 10000, 7, 7},   // 101: refused
        {1, 8, 7, 12},          // 12.5 rounds half to even
        {3, 8, 7, 38},          // 37.5 rounds half to even
        {1, 3, 7, 33},
        {-5, 100, 7, 7},
        {50, -1, 7, 50},
        // Progress x 100 overflows 32 bits: that statement is skipped.
        {21474837, INT_MAX, 7, 7},
        {21474836, INT_MAX, 7, 1},
    };
    for (const auto& c : cases) {
        ProgressBarModel bar;
        ASSERT_TRUE(bar.setValue(c.before));
        bar.Apply(c.progress, c.progressMax);
        EXPECT_EQ(bar.value(), c.after) << c.progress << "/" << c.progressMax;
    }
}

TEST(ProgressBarModel, RefusesValuesOutsideItsRange)
{
    ProgressBarModel bar;
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FALSE(bar.setValue(101));
    EXPECT_FALSE(bar.setValue(-1));
    EXPECT_TRUE(bar.setValue(100));
    EXPECT_EQ(bar.value(), 100);
}

PaneReadings readings(std::optional<bool> busy, std::optional<std::string> name, std::optional<std::string> url,
                      std::optional<std::string> box)
{
    return PaneReadings{busy, std::move(name), std::move(url), std::move(box)};
}

TEST(PaneFollower, TopPaneLoadSetsTheCaptionAppendsAndRestartsTheTimer)
{
    PaneFollower top(PaneId::Top);
    EXPECT_TRUE(top.timerEnabled());
    top.OnTimerTick(readings(false, "", "", ""));
    EXPECT_FALSE(top.timerEnabled());

    const PaneActions a = top.OnDownloadComplete(readings(false, "Page", "http://a/", "a"));
    EXPECT_EQ(a.caption, MakeWindowCaption("Page"));
    EXPECT_EQ(a.appendToList, "http://a/");
    EXPECT_EQ(a.addressText, std::nullopt);
    EXPECT_TRUE(top.timerEnabled());

    const PaneActions busy = top.OnTimerTick(readings(true, "Page", "http://a/", "a"));
    EXPECT_EQ(busy.caption, "Working on it");
    EXPECT_TRUE(top.timerEnabled());
    const PaneActions idle = top.OnTimerTick(readings(false, "Final", "http://b/", "a"));
    EXPECT_EQ(idle.caption, MakeWindowCaption("Final"));
    EXPECT_EQ(idle.addressText, "http://b/");
    EXPECT_FALSE(top.timerEnabled());
    EXPECT_EQ(top.OnTimerTick(readings(false, "X", "http://c/", "a")).addressText, std::nullopt);
}

TEST(PaneFollower, TopPaneLoadStopsAtAnEmptyOrUnreadableTest)
{
    PaneFollower top(PaneId::Top);
    top.OnTimerTick(readings(false, "", "", ""));

    PaneActions a = top.OnDownloadComplete(readings(false, "Page", "", "a"));
    EXPECT_EQ(a.caption, MakeWindowCaption("Page"));
    EXPECT_EQ(a.appendToList, std::nullopt);
    EXPECT_FALSE(top.timerEnabled());

    a = top.OnDownloadComplete(readings(false, std::nullopt, std::nullopt, "a"));
    EXPECT_EQ(a.caption, std::nullopt);
    EXPECT_EQ(a.appendToList, std::nullopt);

    // The user emptied the box while the page loaded.
    a = top.OnDownloadComplete(readings(false, "Page", "http://a/", ""));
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
    EXPECT_TRUE(bottom.timerEnabled());
    // The first idle tick writes even an empty address, then the timer stays off.
    a = bottom.OnTimerTick(readings(false, "P", "", ""));
    EXPECT_EQ(a.addressText, "");
    EXPECT_FALSE(bottom.timerEnabled());

    a = bottom.OnDownloadComplete(readings(false, "Page", "http://a/", "typed"));
    EXPECT_EQ(a.caption, std::nullopt);
    EXPECT_EQ(a.appendToList, "http://a/");
    EXPECT_EQ(a.addressText, "http://a/");
    EXPECT_FALSE(bottom.timerEnabled());

    a = bottom.OnDownloadComplete(readings(false, "Page", "http://a/", ""));
    EXPECT_EQ(a.appendToList, "http://a/");
    EXPECT_EQ(a.addressText, std::nullopt);

    EXPECT_EQ(bottom.OnStop(readings(false, "Bottom page", "u", "u")).caption, MakeWindowCaption("Bottom page"));
}

} // namespace
} // namespace zelvo
