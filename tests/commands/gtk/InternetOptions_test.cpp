#include "commands/gtk/CommandsTestSupport.h"

#include "browser/engine/EngineContext.h"
#include "browser/engine/WebViewControl.h"
#include "commands/gtk/InternetOptionsDialog.h"
#include "sidebar/gtk/SidebarTestSupport.h"

#include <gtest/gtest.h>

namespace zelvo::test {
namespace {

class InternetOptionsTest : public CommandsTest {
protected:
    // The defaults are applied through the window, so this has to come before the base class's
    // tear-down. A test that ended before opening a window has nothing to apply them to.
    void TearDown() override
    {
        // The engine is shared by every test of the program.
        if (window)
            applyBrowserSettings(*window, Settings{});
        CommandsTest::TearDown();
    }
    InternetOptionsDialog& openOptions()
    {
        // Panel numbers start at 1, and 2 is Internet Options.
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
    const Settings chosen{.homePage = server.url("/other.htm"),
                          .javascriptEnabled = false,
                          .cookiePolicy = CookiePolicy::Never,
                          .textSizeLevel = 4};
    dialog.showSettings(chosen);
    EXPECT_TRUE(dialog.accept());
    // The dialog may go away only after accept has returned, so this is polled.
    EXPECT_TRUE(waitFor([&] { return commands().internetOptions() == nullptr; }));

    // Reads the file through a new SettingsFile, so the check does not rest on values the window
    // holds in memory.
    EXPECT_EQ(SettingsFile(window->configDir()).load(), chosen);
    for (PaneId id : {PaneId::Top, PaneId::Bottom}) {
        EXPECT_EQ(pane(id).webView().homePage(), chosen.homePage);
        EXPECT_EQ(textSize(id), 4);
    }
    EXPECT_FALSE(window->engine().javascriptEnabled());
    EXPECT_EQ(openOptions().shown(), chosen);
}

TEST_F(InternetOptionsTest, WhileTheSaveRunsTheDialogTakesNoSecondOkAndClosesOnce)
{
    open();
    InternetOptionsDialog& dialog = openOptions();
    int closings = 0;
    dialog.onDone = [&, closeIt = dialog.onDone] {
        ++closings;
        closeIt();
    };
    Settings chosen;
    chosen.textSizeLevel = 3;
    dialog.showSettings(chosen);
    // Runs in the main loop that the save lets run, as a user's clicks would.
    bool ranDuringSave = false;
    bool takesInput = true;
    bool secondOk = true;
    sigc::connection duringSave = Glib::signal_idle().connect(
        [&] {
            if (dialog.saving()) {
                ranDuringSave = true;
                takesInput = dialog.get_child()->is_sensitive();
                secondOk = dialog.accept();
                dialog.close();
            }
            return false;
        },
        Glib::PRIORITY_HIGH);
    EXPECT_TRUE(dialog.accept());
    duringSave.disconnect();
    if (!ranDuringSave)
        GTEST_SKIP() << "the save was over before the main loop ran";
    EXPECT_FALSE(takesInput);
    EXPECT_FALSE(secondOk);
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(waitFor([&] { return commands().internetOptions() == nullptr; }));
    EXPECT_EQ(SettingsFile(window->configDir()).load(), chosen);
    EXPECT_EQ(textSize(PaneId::Top), 3);
}

TEST_F(InternetOptionsTest, ADamagedFileShowsTheDefaultsAndKeepsItsOtherLines)
{
    // Three values cannot be used and fall back to their defaults, while the comment line has to
    // survive the save.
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
    // The dialog already opens with the server's home page, so it is reset first; otherwise the
    // check could pass without useCurrentPage doing anything.
    dialog.showSettings(Settings{});
    dialog.useCurrentPage();
    EXPECT_EQ(dialog.shown().homePage, server.url("/home.htm"));
}

TEST_F(InternetOptionsTest, ASaveThatFailsSaysSoAndKeepsTheDialog)
{
    open();
    InternetOptionsDialog& dialog = openOptions();
    // A directory in the file's place makes the save fail whatever rights the test runs with. The
    // file has to go first, because create_directory does not replace it.
    std::filesystem::remove(window->configDir() / "settings");
    std::filesystem::create_directory(window->configDir() / "settings");
    Settings chosen;
    chosen.javascriptEnabled = false;
    dialog.showSettings(chosen);
    EXPECT_FALSE(dialog.accept());
    EXPECT_EQ(commands().internetOptions(), &dialog);
    EXPECT_FALSE(dialog.message().get_text().empty());
    // The engine keeps the old setting: values that could not be saved must not be applied.
    EXPECT_TRUE(window->engine().javascriptEnabled());
}

TEST_F(InternetOptionsTest, DeletingBrowsingDataReportsWhenDone)
{
    open();
    InternetOptionsDialog& dialog = openOptions();
    dialog.deleteBrowsingData(engine::kBrowsingCookies, "Cookies");
    // Deletion ends later, so the message is polled; it is built from the name passed in.
    EXPECT_TRUE(waitFor([&] { return dialog.message().get_text() == "Cookies deleted."; }));
}

Gtk::Entry& feedBox(Gtk::Widget& dialog, int row)
{
    return widgetNamed<Gtk::Entry>(dialog, "txtNewsFeed" + std::to_string(row));
}

TEST_F(InternetOptionsTest, NewsPageSavesChosenFeedsAndTheNewsAreaUsesThem)
{
    server.route("/mine/world.atom",
                 LoopbackServer::Response{.contentType = "application/atom+xml",
                                          .body =
                                              "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>Chosen feed "
                                              "story (AP)</title><link href=\"/s\"/></entry></feed>"});
    open();
    InternetOptionsDialog& dialog = openOptions();
    // Every category with its caption and its default address.
    EXPECT_EQ(feedBox(dialog, 1).get_text(), server.url("/rss/topstories"));
    EXPECT_EQ(feedBox(dialog, 12).get_text(), server.url("/rss/oped"));
    EXPECT_EQ(feedBox(dialog, 8).get_accessible()->get_name(), "Entertainmant feed");

    // The blanks and the line break around the address must be gone from the saved line, where the
    // address follows the equals sign directly.
    feedBox(dialog, 2).set_text("  " + server.url("/mine/world.atom") + "\n");
    EXPECT_TRUE(dialog.accept());
    const std::string saved = readFile(settingsFile());
    EXPECT_NE(saved.find("news_feed_2=" + server.url("/mine/world.atom") + "\n"), std::string::npos) << saved;
    // This search also covers news_feed_10 to news_feed_12, which begin the same way.
    EXPECT_EQ(saved.find("news_feed_1"), std::string::npos) << saved; // defaults are not written

    widgetNamed<Gtk::Button>(*window, "cmdright").clicked();
    // The feed must have been fetched by the time the click returns. The label below holds just
    // the first part of the title, up to "story (AP)".
    EXPECT_EQ(server.hits("/mine/world.atom"), 1);
    EXPECT_EQ(labelText(*window, "NewHead"), "Chosen feed ");

    // Restore defaults: the file holds no feed address any more.
    InternetOptionsDialog& again = openOptions();
    EXPECT_EQ(feedBox(again, 2).get_text(), server.url("/mine/world.atom"));
    widgetNamed<Gtk::Button>(again, "cmdRestoreNewsDefaults").clicked();
    EXPECT_EQ(feedBox(again, 2).get_text(), server.url("/rss/world"));
    EXPECT_TRUE(again.accept());
    EXPECT_EQ(readFile(settingsFile()).find("news_feed"), std::string::npos);
}

TEST_F(InternetOptionsTest, NewsPageRefusesAddressesThatAreNotHttp)
{
    open();
    InternetOptionsDialog& dialog = openOptions();
    const std::string before = readFile(settingsFile());
    // Covers other schemes, a missing scheme, a missing host and a blank inside the address. Each
    // refusal must name the category, move the focus to its box and leave the file as it was.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/feed", "127.0.0.1/rss",
                            "http://", "http://127.0.0.1/a feed"}) {
        SCOPED_TRACE(bad);
        feedBox(dialog, 7).set_text(bad);
        EXPECT_FALSE(dialog.accept());
        EXPECT_EQ(commands().internetOptions(), &dialog);
        const std::string message = dialog.message().get_text();
        EXPECT_NE(message.find("\u201CSports\u201D"), std::string::npos) << message;
        EXPECT_TRUE(feedBox(dialog, 7).is_focus());
        EXPECT_EQ(readFile(settingsFile()), before);
    }
    // The last address of the loop has a blank in it, so its message is the one still showing.
    EXPECT_NE(dialog.message().get_text().find("blanks"), std::string::npos);
    feedBox(dialog, 7).set_text("ftp://127.0.0.1/feed");
    dialog.accept();
    EXPECT_NE(dialog.message().get_text().find("Only http and https addresses"), std::string::npos);
    feedBox(dialog, 7).set_text(""); // empty: the default
    EXPECT_TRUE(dialog.accept());
    EXPECT_EQ(readFile(settingsFile()).find("news_feed"), std::string::npos);
}

TEST_F(InternetOptionsTest, ADamagedFeedLineShowsItsDefaultAndLeavesTheOthers)
{
    // Feed 3 has a refused scheme and falls back to its default alone; the lines after it are
    // still read.
    writeFile(settingsFile(),
              "home_page=" + server.url("/home.htm")
                  + "\nnews_feed_3=file:///etc/passwd\n"
                    "news_feed_4=https://127.0.0.1:9/tech.xml\njavascript=off\n");
    open();
    InternetOptionsDialog& dialog = openOptions();
    EXPECT_EQ(feedBox(dialog, 3).get_text(), server.url("/rss/us"));
    EXPECT_EQ(feedBox(dialog, 4).get_text(), "https://127.0.0.1:9/tech.xml");
    EXPECT_FALSE(dialog.shown().javascriptEnabled);
    EXPECT_EQ(dialog.shown().homePage, server.url("/home.htm"));
}

} // namespace
} // namespace zelvo::test
