#include "browser/PaneLogic.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(PaneLogic, CaptionRuleAndFixedCaptions)
{
    EXPECT_EQ(MakeWindowCaption("Example Domain"), "Example Domain - brought to you by Velmarch Software");
    EXPECT_EQ(MakeWindowCaption(""), " - brought to you by Velmarch Software");
    EXPECT_EQ(kDesignWindowCaption, "Zelvo");
    EXPECT_EQ(kBusyWindowCaption, "Working on it");
}

TEST(PaneLogic, AddressBoxNavigatesToTheTextAsTyped)
{
    EXPECT_EQ(AddressToNavigate(""), std::nullopt);
    EXPECT_EQ(AddressToNavigate("example"), "example");
    EXPECT_EQ(AddressToNavigate(" a b "), " a b ");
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

} // namespace
} // namespace zelvo
