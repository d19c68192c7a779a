#include "commands/gtk/CommandsTestSupport.h"

#include "browser/engine/EngineContext.h"
#include "browser/engine/WebViewControl.h"
#include "commands/gtk/InternetOptionsDialog.h"

#include <gtest/gtest.h>

namespace zelvo::test {
namespace {

class InternetOptionsTest : public CommandsTest {
protected:
    void TearDown() override
    {
        // The engine is shared by every test of the program.
        if (window)
            applyBrowserSettings(*window, Settings{});
        CommandsTest::TearDown();
    }
    InternetOptionsDialog& openOptions()
    {
        click(2);
        InternetOptionsDialog* dialog = commands().internetOptions();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    int textSize(PaneId id)
    {
        int level = -1;
        pane(id).browser().ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, std::nullopt, level);
        return level;
    }
};

TEST_F(InternetOptionsTest, OkSavesTheSettingsFileAndAppliesIt)
{
    open();
    InternetOptionsDialog& dialog = openOptions();
    EXPECT_EQ(dialog.shown().homePage, server.url("/home.htm"));
    const Settings chosen{.homePage = server.url("/other.htm"), .javascriptEnabled = false,
                          .cookiePolicy = CookiePolicy::Never, .textSizeLevel = 4};
    dialog.showSettings(chosen);
    EXPECT_TRUE(dialog.accept());
    EXPECT_TRUE(waitFor([&] { return commands().internetOptions() == nullptr; }));

    EXPECT_EQ(SettingsFile(window->configDir()).load(), chosen);
    for (PaneId id : {PaneId::Top, PaneId::Bottom}) {
        EXPECT_EQ(pane(id).webView().homePage(), chosen.homePage);
        EXPECT_EQ(textSize(id), 4);
    }
    EXPECT_FALSE(window->engine().javascriptEnabled());
    EXPECT_EQ(openOptions().shown(), chosen);
}

TEST_F(InternetOptionsTest, ADamagedFileShowsTheDefaultsAndKeepsItsOtherLines)
{
    writeFile(dataFile("").parent_path().parent_path() / "config" / "settings",
              "javascript=maybe\ntext_size=9\ncookies=sometimes\n# kept\n");
    open();
    InternetOptionsDialog& dialog = openOptions();
    EXPECT_EQ(dialog.shown(), Settings{});
    EXPECT_TRUE(dialog.accept());
    const std::string saved = readFile(window->configDir() / "settings");
    EXPECT_NE(saved.find("# kept"), std::string::npos);
    EXPECT_EQ(SettingsFile(window->configDir()).load(), Settings{});
}

TEST_F(InternetOptionsTest, UseCurrentTakesTheTargetPanesPage)
{
    open();
    waitForPaneIdle(PaneId::Top);
    InternetOptionsDialog& dialog = openOptions();
    dialog.showSettings(Settings{});
    dialog.useCurrentPage();
    EXPECT_EQ(dialog.shown().homePage, server.url("/home.htm"));
}

TEST_F(InternetOptionsTest, ASaveThatFailsSaysSoAndKeepsTheDialog)
{
    open();
    InternetOptionsDialog& dialog = openOptions();
    std::filesystem::remove(window->configDir() / "settings");
    std::filesystem::create_directory(window->configDir() / "settings");
    Settings chosen;
    chosen.javascriptEnabled = false;
    dialog.showSettings(chosen);
    EXPECT_FALSE(dialog.accept());
    EXPECT_EQ(commands().internetOptions(), &dialog);
    EXPECT_FALSE(dialog.message().get_text().empty());
    EXPECT_TRUE(window->engine().javascriptEnabled());
}

TEST_F(InternetOptionsTest, DeletingBrowsingDataReportsWhenDone)
{
    open();
    InternetOptionsDialog& dialog = openOptions();
    dialog.deleteBrowsingData(engine::kBrowsingCookies, "Cookies");
    EXPECT_TRUE(waitFor([&] { return dialog.message().get_text() == "Cookies deleted."; }));
}

} // namespace
} // namespace zelvo::test
