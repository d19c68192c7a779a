/*
 * Checks the small rules behind the panes as plain calls from input to result, with no window or
 * engine. They cover the window captions, what an address box entry turns into, toolbar keys, zoom
 * limits and the choice of pane. No state is shared between the tests, so they can run in any
 * order.
 */
#include "browser/PaneLogic.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// The wording is spelled out in full here, while the follower tests compare against
// MakeWindowCaption itself and would not notice a changed suffix.
TEST(PaneLogic, CaptionRuleAndFixedCaptions)
{
    EXPECT_EQ(MakeWindowCaption("Example Domain"), "Example Domain - brought to you by Velmarch Software");
    // An empty title keeps the suffix together with its leading space and dash.
    EXPECT_EQ(MakeWindowCaption(""), " - brought to you by Velmarch Software");
    EXPECT_EQ(kDesignWindowCaption, "Zelvo");
    EXPECT_EQ(kBusyWindowCaption, "Working on it");
}

// Entries taken as words are trimmed and percent-encoded into a search: " a b " gives q=a%20b.
// Entries taken as addresses come back exactly as typed, outer spaces included. A dot alone does
// not decide it: a dotted name among other words is searched, while a space after a scheme or in a
// path starting with a slash still navigates.
TEST(PaneLogic, AddressBoxSearchesWordsAndNavigatesAddressesAsTyped)
{
    constexpr const char* kSearch = "http://127.0.0.1:9/";
    const struct {
        const char* typed;
        const char* expected; // nullptr: nothing to navigate
    } cases[] = {
        {"", nullptr},
        {"   ", "   "}, // the engine refuses it; no empty search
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

// An unknown or empty key yields None, so callers need no separate error path.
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

// Levels run from 0 to 4. A level already outside that range is pulled back to the nearest end: 7
// zoomed in gives 4, and -2 zoomed out gives 0.
TEST(PaneLogic, ZoomStepsStopAtBothEnds)
{
    const struct {
        int level;
        ZoomDirection direction;
        int next;
    } cases[] = {
        {2, ZoomDirection::In, 3},  {4, ZoomDirection::In, 4},  {7, ZoomDirection::In, 4},
        {0, ZoomDirection::Out, 0}, {3, ZoomDirection::Out, 2}, {-2, ZoomDirection::Out, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextZoomLevel(c.level, c.direction), c.next) << c.level;
}

// The argument says whether the top pane is shown; once it is hidden, commands go to the bottom
// pane.
TEST(PaneLogic, TargetPaneIsTheTopPaneWhileItIsShown)
{
    EXPECT_EQ(TargetPane(true), PaneId::Top);
    EXPECT_EQ(TargetPane(false), PaneId::Bottom);
}

} // namespace
} // namespace zelvo
