#include "browser/BrowserControl.h"
#include "browser/PaneFollower.h"
#include "browser/gtk/Pane.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

class PaneTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char* name : {"a", "b", "c"}) {
            const std::string title = std::string("Page ") + name;
            server.route(std::string("/") + name,
                         LoopbackServer::Response{.body = "<html><head><title>" + title
                                                      + "</title></head><body>x</body></html>"});
        }
        // The 800 ms delay keeps this load running long enough for a polling test to catch the
        // caption in between.
        server.route("/slow",
                     LoopbackServer::Response{.body = "<title>Slow</title>", .delay = std::chrono::milliseconds(800)});
        openWindow();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on panes that
        // are still loading.
        ASSERT_TRUE(waitFor([&] { return !top().browser().Busy() && !bottom().browser().Busy(); }));
    }

    Pane& top() { return window->pane(PaneId::Top); }
    Pane& bottom() { return window->pane(PaneId::Bottom); }

    void typeAndEnter(Pane& pane, const std::string& text)
    {
        pane.addressBox().get_entry()->set_text(text);
        pane.addressBox().get_entry()->activate();
    }

    bool loaded(Pane& pane, const std::string& path)
    {
        // Both conditions are needed: before the navigation starts the pane is idle but still has
        // the old address, and the new address alone does not show that the load has ended.
        return waitFor([&] { return pane.browser().LocationURL() == server.url(path) && !pane.browser().Busy(); });
    }
};

TEST_F(PaneTest, EnterNavigatesAndTheCaptionAndBoxFollowTheTopPane)
{
    typeAndEnter(top(), server.url("/a"));
    ASSERT_TRUE(loaded(top(), "/a"));
    EXPECT_TRUE(waitFor([&] { return window->get_title() == "Page a - brought to you by Velmarch Software"; }));
    EXPECT_TRUE(waitFor([&] { return top().addressText() == server.url("/a"); }));
}

TEST_F(PaneTest, EnterInAnEmptyBoxDoesNothing)
{
    const std::string before = top().browser().LocationURL();
    typeAndEnter(top(), "");
    spinFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(top().browser().Busy());
    EXPECT_EQ(top().browser().LocationURL(), before);
}

TEST_F(PaneTest, EveryCompletedLoadAppendsToTheListEvenTheSameAddress)
{
    const std::size_t before = top().addressList().size();
    for (int i = 0; i < 3; ++i) {
        typeAndEnter(top(), server.url("/b"));
        // Waits on the list size because the address is the same in each round, so loaded() could
        // be true at once from the second round on. The size goes to before + 1, + 2, + 3.
        ASSERT_TRUE(waitFor([&] { return top().addressList().size() == before + static_cast<std::size_t>(i) + 1; }));
    }
    EXPECT_EQ(top().addressList().back(), server.url("/b"));
    EXPECT_EQ(top().addressList()[before], server.url("/b"));
}

// A page that reloads itself adds an address at every load; the list keeps
// the latest ones, in the box as in the pane.
TEST_F(PaneTest, TheListKeepsTheLatestAddressesOfAPageThatReloadsItself)
{
    constexpr int kLoads = 110;
    server.route("/again", [](const std::string& query) {
        const int n = query.empty() ? 0 : std::stoi(query);
        std::string body = "<title>Again</title>";
        if (n < kLoads)
            body += "<script>setTimeout(() => location.replace('/again?" + std::to_string(n + 1) + "'), 5)</script>";
        return LoopbackServer::Response{.body = body};
    });
    typeAndEnter(top(), server.url("/again"));
    ASSERT_TRUE(waitFor([&] { return top().addressList().back() == server.url("/again?110"); }, 60s));
    ASSERT_EQ(top().addressList().size(), kLongestAddressList);
    EXPECT_EQ(top().addressList().front(), server.url("/again?11"));
    const auto rows = top().addressBox().get_model()->children();
    ASSERT_EQ(rows.size(), kLongestAddressList);
    std::string first;
    rows.begin()->get_value(0, first);
    EXPECT_EQ(first, server.url("/again?11"));
}

TEST_F(PaneTest, TheBottomPaneNeverChangesTheCaptionExceptThroughItsStopButton)
{
    typeAndEnter(top(), server.url("/a"));
    ASSERT_TRUE(waitFor([&] { return window->get_title() == "Page a - brought to you by Velmarch Software"; }));
    typeAndEnter(bottom(), server.url("/c"));
    ASSERT_TRUE(loaded(bottom(), "/c"));
    spinFor(std::chrono::milliseconds(200));
    EXPECT_EQ(window->get_title(), "Page a - brought to you by Velmarch Software");
    EXPECT_TRUE(waitFor([&] { return bottom().addressText() == server.url("/c"); }));
    bottom().runToolbarCommand("stop");
    // Checked without waiting: the stop command must have written the caption by the time it
    // returns.
    EXPECT_EQ(window->get_title(), "Page c - brought to you by Velmarch Software");
}

TEST_F(PaneTest, ToolbarCommandsDriveTheirOwnPane)
{
    typeAndEnter(top(), server.url("/a"));
    ASSERT_TRUE(loaded(top(), "/a"));
    typeAndEnter(top(), server.url("/b"));
    ASSERT_TRUE(loaded(top(), "/b"));
    // Command names match whatever their case. Both loads had to end first, so that the history
    // has an earlier entry to go back to.
    top().runToolbarCommand("BACK");
    EXPECT_TRUE(loaded(top(), "/a"));
    top().runToolbarCommand("Forward");
    EXPECT_TRUE(loaded(top(), "/b"));
    top().runToolbarCommand("Encyclopedia");
    EXPECT_TRUE(waitFor([&] { return server.hits("/encyclopedia") == 1; }));
    top().runToolbarCommand("Home");
    EXPECT_TRUE(loaded(top(), "/home.htm"));
    top().runToolbarCommand("Nonsense");
    EXPECT_TRUE(loaded(top(), "/home.htm"));
}

TEST_F(PaneTest, BackInAFreshPaneDoesNothing)
{
    const std::string before = bottom().browser().LocationURL();
    bottom().runToolbarCommand("Back");
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(bottom().browser().LocationURL(), before);
}

TEST_F(PaneTest, ZoomStaysWithinItsFiveLevels)
{
    int level = -1;
    auto read = [&] {
        // No input value is passed, so the call reads the level without setting it. The -1 it
        // starts from is outside the range 0 to 4 and would show a call that wrote nothing.
        top().browser().ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, std::nullopt, level);
        return level;
    };
    EXPECT_EQ(read(), 2);
    top().zoom(ZoomDirection::In);
    EXPECT_EQ(read(), 3);
    // Five steps in from 3 would reach 8 but stop at 4; the nine steps out after that stop at 0,
    // not at -5.
    for (int i = 0; i < 5; ++i)
        top().zoom(ZoomDirection::In);
    EXPECT_EQ(read(), 4);
    for (int i = 0; i < 9; ++i)
        top().zoom(ZoomDirection::Out);
    EXPECT_EQ(read(), 0);
}

TEST_F(PaneTest, CaptionSaysWorkingOnItWhileTheTopPaneLoads)
{
    // The follow timer runs again once a load has ended with an address in the box.
    typeAndEnter(top(), server.url("/a"));
    ASSERT_TRUE(loaded(top(), "/a"));
    typeAndEnter(top(), server.url("/slow"));
    EXPECT_TRUE(waitFor([&] { return window->get_title() == "Working on it"; }));
    EXPECT_TRUE(waitFor([&] { return window->get_title() == "Slow - brought to you by Velmarch Software"; }));
}

TEST_F(PaneTest, ProgramWritesToTheBoxNeverNavigate)
{
    // The address has a route, so a navigation started by the write would show in its hit count.
    top().setAddressText(server.url("/c"));
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(server.hits("/c"), 0);
}

} // namespace
} // namespace zelvo::test
