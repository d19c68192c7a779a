#include "base/ShownLines.h"
#include "base/Utf8.h"
#include "browser/BrowsingPages.h"
#include "browser/TextZoom.h"
#include "browser/engine/BrowsingServers.h"
#include "browser/engine/Downloads.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/EngineTestSupport.h"
#include "browser/engine/WebViewControl.h"
#include "browser/gtk/DownloadsView.h"
#include "browser/gtk/FindBar.h"
#include "browser/gtk/Pane.h"
#include "browser/gtk/PanePrompts.h"
#include "support/MainWindowFixture.h"
#include "support/ScreenEvents.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>
#include <gtk/gtkunixprint.h>

#include <map>
#include <optional>

namespace zelvo::test {
namespace {

using namespace std::chrono_literals;

class Browsing : public MainWindowTest {
protected:
    // Waits for the top pane's first load, so that it cannot get mixed up with the pages a test
    // loads afterwards.
    MainWindow& open()
    {
        MainWindow& w = openWindow();
        w.show();
        waitFor([&] { return !w.pane(PaneId::Top).browser().Busy(); });
        return w;
    }
    void press(MainWindow& w, guint keyval, GdkModifierType state = GdkModifierType(0)) { pressKey(w, keyval, state); }
    // Asks for an idle pane as well as the title, so a page that has its title but is still
    // loading does not pass.
    bool shows(Pane& pane, const std::string& title)
    {
        return waitFor([&] { return !pane.browser().Busy() && pane.browser().LocationName() == title; });
    }
};

TEST_F(Browsing, ShortcutsActOnTheTargetPane)
{
    server.route("/one", answer("<title>one</title>"));
    server.route("/two", answer("<title>two</title><p>kiwi and kiwi</p>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    // Two pages are loaded one after the other to give Alt+Left and Alt+Right a history to move
    // in.
    pane.navigateAndShow(server.url("/one"));
    ASSERT_TRUE(shows(pane, "one"));
    pane.navigateAndShow(server.url("/two"));
    ASSERT_TRUE(shows(pane, "two"));

    press(w, GDK_KEY_F5);
    // The first load was hit one and F5 must cause hit two. The title would not change on a reload
    // and so could not show it.
    EXPECT_TRUE(waitFor([&] { return server.hits("/two") == 2 && !pane.browser().Busy(); }));
    press(w, GDK_KEY_Left, GDK_MOD1_MASK);
    EXPECT_TRUE(shows(pane, "one"));
    press(w, GDK_KEY_Right, GDK_MOD1_MASK);
    EXPECT_TRUE(shows(pane, "two"));

    int level = 0;
    // Shift is sent along because on many keyboards plus is the shifted form of another key.
    press(w, GDK_KEY_plus, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
    // Passing nullopt makes this a query: level receives the current zoom and nothing is changed.
    pane.browser().ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, std::nullopt, level);
    EXPECT_EQ(level, kDefaultTextZoomLevel + 1);
    press(w, GDK_KEY_0, GDK_CONTROL_MASK);
    pane.browser().ExecWB(BrowserControl::kZoomCommand, BrowserControl::kDontPromptUser, std::nullopt, level);
    EXPECT_EQ(level, kDefaultTextZoomLevel);

    press(w, GDK_KEY_l, GDK_CONTROL_MASK);
    EXPECT_TRUE(waitFor([&] { return pane.addressBox().get_entry()->has_focus(); }));

    press(w, GDK_KEY_f, GDK_CONTROL_MASK);
    ASSERT_TRUE(pane.findBar().isOpen());
    EXPECT_TRUE(pane.findBar().entry().has_focus());
    // Setting the text is enough to start the search; no Enter is pressed.
    pane.findBar().entry().set_text("kiwi");
    EXPECT_TRUE(waitFor([&] { return pane.findBar().countText() == "2 matches"; }));
    press(w, GDK_KEY_Escape);
    EXPECT_FALSE(pane.findBar().isOpen());
}

TEST_F(Browsing, PasswordDialogNamesTheSiteAndLogsIn)
{
    PageServer site(PageServer::Kind::BasicAuth, "<title>members</title>");
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(site.url("/"));
    ASSERT_TRUE(waitFor([&] { return pane.prompts().authDialog() != nullptr; }));
    // Use this reference only up to the response: after it the pane drops the dialog and
    // authDialog() goes back to null.
    AuthDialog& dialog = *pane.prompts().authDialog();
    // The message must name both the host and the realm sent by the server, so the user can tell
    // who is asking.
    EXPECT_NE(dialog.message().find("127.0.0.1"), std::string::npos);
    EXPECT_NE(dialog.message().find("Zelvo test"), std::string::npos);
    EXPECT_FALSE(dialog.password().get_visibility());
    dialog.user().set_text("ada");
    dialog.password().set_text("lovelace");
    dialog.response(Gtk::RESPONSE_OK);
    EXPECT_TRUE(shows(pane, "members"));
    EXPECT_TRUE(waitFor([&] { return pane.prompts().authDialog() == nullptr; }));
}

// The engine hands a pane one password question at a time, so two waiting
// questions, one of which the site withdraws, are raised here as the engine
// raises them.
TEST_F(Browsing, WithdrawnPasswordQuestionLeavesTheOthersQueued)
{
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    engine::WebViewControl& view = pane.webView();
    std::vector<std::string> answers;
    // Raises one question the way the engine does and records how it is answered, as "realm:user"
    // or "realm:refused". The realm is copied into the reply because the reply can run long after
    // this call has returned.
    auto ask = [&](unsigned id, const std::string& realm) {
        view.requests().onAuthenticate({id, "127.0.0.1", 80, realm}, [&answers, realm](auto answer) {
            answers.push_back(realm + (answer ? ":" + answer->user : ":refused"));
        });
    };
    // Only the first question gets a dialog at once; the other two wait behind it.
    ask(1, "Archive");
    ask(2, "Backstage");
    ask(3, "Cellar");
    ASSERT_NE(pane.prompts().authDialog(), nullptr);
    EXPECT_NE(pane.prompts().authDialog()->message().find("Archive"), std::string::npos);

    // The waiting question is withdrawn first and the shown one second, so the next dialog must
    // skip Backstage and go straight to Cellar.
    view.requests().onAuthenticationGone(2); // waiting, not on show
    view.requests().onAuthenticationGone(1); // on show
    ASSERT_TRUE(waitFor([&] {
        return pane.prompts().authDialog()
            && pane.prompts().authDialog()->message().find("Cellar") != std::string::npos;
    }));
    pane.prompts().authDialog()->user().set_text("ada");
    pane.prompts().authDialog()->response(Gtk::RESPONSE_OK);
    EXPECT_TRUE(waitFor([&] { return pane.prompts().authDialog() == nullptr; }));
    // Exactly one entry: withdrawn questions get no reply at all, not even a refusal.
    EXPECT_EQ(answers, std::vector<std::string>{"Cellar:ada"});
}

TEST_F(Browsing, PermissionStripAsksOnceAndTheAnswerHoldsForTheRun)
{
    server.route("/ask",
                 answer("<title>asking</title><script>navigator.geolocation.getCurrentPosition("
                        "p => document.title = 'allowed', e => document.title = 'refused ' + e.code)</script>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/ask"));
    ASSERT_TRUE(waitFor([&] { return pane.prompts().permissionStrip().get_visible(); }));
    EXPECT_EQ(pane.prompts().permissionText(), "The site " + server.base() + " wants to know your location.");
    // The page sees this as an ordinary denial, geolocation error code 1, and writes it into its
    // title.
    pane.prompts().answerPermission(false);
    EXPECT_TRUE(waitFor([&] { return pane.browser().LocationName() == "refused 1"; }));
    EXPECT_FALSE(pane.prompts().permissionStrip().get_visible());
    pane.browser().Refresh();
    // The title already reads "refused 1" from the first load, so the hit count is needed to see
    // that the reload reached the server. The strip must stay hidden, because the earlier answer
    // is used again.
    EXPECT_TRUE(waitFor([&] { return server.hits("/ask") == 2 && pane.browser().LocationName() == "refused 1"; }));
    EXPECT_FALSE(pane.prompts().permissionStrip().get_visible());
}

TEST_F(Browsing, DownloadsShowInThePaneAndTheStatusPageArchiveIsSaved)
{
    TempDir folder;
    server.route("/file.zip", answer("zip bytes", "application/zip"));
    server.route("/update.zip", answer("new release", "application/zip"));
    MainWindow& w = open();
    engine::Downloads& downloads = w.engine().downloads();
    // Sends the files to the temporary folder; it has to be set before the first download starts.
    downloads.setFolder(folder.path());
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/file.zip"));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(folder / "file.zip"); }));
    // The newest download is last in the list. Its id is kept because the list grows with the
    // second download below.
    const engine::Downloads::Id first = downloads.items().back().id;
    EXPECT_TRUE(pane.downloads().shows(first));
    // The file can exist before all its bytes are written, so its content is read after the pane
    // says "Saved".
    EXPECT_TRUE(waitFor([&] { return pane.downloads().statusText(first) == "Saved"; }));
    EXPECT_EQ(readFile(folder / "file.zip"), "zip bytes");

    // This load goes through the status view, not through the pane, yet its download must appear
    // in the target pane as well.
    w.webstatus().Navigate(server.url("/update.zip"));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(folder / "update.zip"); }));
    const engine::Downloads::Id archive = downloads.items().back().id;
    EXPECT_TRUE(pane.downloads().shows(archive));
    EXPECT_TRUE(waitFor([&] { return pane.downloads().statusText(archive) == "Saved"; }));
    EXPECT_EQ(readFile(folder / "update.zip"), "new release");
}

// Answers every print dialog that comes on screen with Cancel, as soon as it
// is there: the dialog runs a loop of its own until it is answered.
class PrintDialogsCancelled {
public:
    PrintDialogsCancelled() : poll_(g_timeout_add(20, onPoll, this)) {}
    ~PrintDialogsCancelled() { g_source_remove(poll_); }
    PrintDialogsCancelled(const PrintDialogsCancelled&) = delete;
    PrintDialogsCancelled& operator=(const PrintDialogsCancelled&) = delete;

    int dialogs = 0;
    GtkWindow* parent = nullptr; // of the last one

private:
    static gboolean onPoll(gpointer self)
    {
        auto* seen = static_cast<PrintDialogsCancelled*>(self);
        GList* windows = gtk_window_list_toplevels();
        for (GList* l = windows; l; l = l->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
                ++seen->dialogs;
                seen->parent = gtk_window_get_transient_for(GTK_WINDOW(l->data));
                gtk_dialog_response(GTK_DIALOG(l->data), GTK_RESPONSE_CANCEL);
            }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }

    guint poll_;
};

// Ctrl+P opens the print dialog for the pane's page over the main window;
// cancelling it leaves the page as it was.
TEST_F(Browsing, CtrlPOpensThePrintDialogForThePage)
{
    server.route("/letter", answer("<title>letter</title><p>Dear reader</p>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/letter"));
    ASSERT_TRUE(shows(pane, "letter"));

    // The dialog runs until it is answered, so it is answered from a timer.
    PrintDialogsCancelled seen;
    press(w, GDK_KEY_p, GDK_CONTROL_MASK);
    EXPECT_TRUE(waitFor([&] { return seen.dialogs > 0; }));
    EXPECT_EQ(seen.parent, w.gobj());
    EXPECT_EQ(pane.browser().LocationName(), "letter");
    EXPECT_FALSE(pane.browser().Busy());
}

// The transparent div covers the page, so a click anywhere is the user action that full screen
// requires. The title then records the outcome: "full", "refused", or "left" once full screen
// ends.
constexpr char kFullScreenPage[] =
    "<html><head><title>video</title><style>div{position:fixed;inset:0}</style></head><body>"
    "<video width=160 height=90></video>"
    "<div onclick=\"document.querySelector('video').requestFullscreen()"
    ".then(() => document.title = 'full', e => document.title = 'refused')\"></div>"
    "<script>document.onfullscreenchange = () => { if (!document.fullscreenElement) document.title = 'left' }"
    "</script></body></html>";

// A video in full screen takes the page out of the pane into a window of its own; Esc,
// and a page whose process dies, bring it back.
TEST_F(Browsing, FullScreenPageGetsAWindowAndEscOrACrashBringsItBack)
{
    server.route("/video", answer(kFullScreenPage));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    Gtk::Widget& view = pane.webViewWidget();
    pane.navigateAndShow(server.url("/video"));
    ASSERT_TRUE(shows(pane, "video"));
    // The click at (10, 10) needs a view that has already been given its size; before that it
    // would fall outside.
    ASSERT_TRUE(waitFor([&] { return view.get_allocated_width() > 20; }));

    click(view, 10, 10);
    ASSERT_TRUE(waitFor([&] { return pane.browser().LocationName() == "full"; }));
    ASSERT_NE(pane.fullScreenWindow(), nullptr);
    // The same view widget is moved to the new window; it is not a second view of the page.
    EXPECT_TRUE(view.is_ancestor(*pane.fullScreenWindow()));
    EXPECT_TRUE(waitFor([&] {
        auto state = pane.fullScreenWindow()->get_window()->get_state();
        return (state & Gdk::WINDOW_STATE_FULLSCREEN) != 0;
    }));

    // Sent to the view and not to the main window, since the view now sits in another window.
    pressKey(view, GDK_KEY_Escape);
    EXPECT_TRUE(waitFor([&] { return pane.browser().LocationName() == "left"; }));
    EXPECT_EQ(pane.fullScreenWindow(), nullptr);
    EXPECT_TRUE(view.is_ancestor(pane.browserWidget()));

    click(view, 10, 10);
    ASSERT_TRUE(waitFor([&] { return pane.fullScreenWindow() != nullptr; }));
    // Kills the process while the page is still in full screen, so no script is left to report the
    // end; the pane must put the view back without it.
    pane.webView().terminateWebProcess();
    EXPECT_TRUE(waitFor([&] { return pane.fullScreenWindow() == nullptr; }));
    EXPECT_TRUE(view.is_ancestor(pane.browserWidget()));
    EXPECT_TRUE(shows(pane, std::string(kCrashTitle)));
}

// A script that never ends: once the page stops answering the user's input,
// the pane says so, and stopping the page gives a page Refresh can reload.
TEST_F(Browsing, PageThatStopsAnsweringCanBeStopped)
{
    // The endless loop starts 300 ms after the script runs, which leaves time for the load to
    // finish and the title to be seen.
    server.route("/busy", answer("<title>busy</title><script>setTimeout(() => { for (;;) {} }, 300)</script>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/busy"));
    ASSERT_TRUE(shows(pane, "busy"));
    // By now the loop is running, but nothing has been asked of the page, so the strip must not
    // show yet.
    spinFor(500ms);
    EXPECT_FALSE(pane.prompts().unresponsiveStrip().get_visible());
    // Input is what exposes the hang: the page gets a click and a key press that it cannot answer.
    click(pane.webViewWidget(), 10, 10);
    pressKey(pane.webViewWidget(), GDK_KEY_a);
    ASSERT_TRUE(waitFor([&] { return pane.prompts().unresponsiveStrip().get_visible(); }, 15s));

    pane.prompts().answerUnresponsive(true);
    EXPECT_TRUE(shows(pane, std::string(kCrashTitle)));
    EXPECT_FALSE(pane.prompts().unresponsiveStrip().get_visible());
    // The route is replaced before the refresh, or the reloaded page would hang again.
    server.route("/busy", answer("<title>calm</title>"));
    pane.runToolbarCommand("Refresh");
    EXPECT_TRUE(shows(pane, "calm"));
}

// A page that shows alert after alert never lets the pane start the next
// load. The pane soon offers to stop it, and stopping it goes on to where
// the user asked to go.
TEST_F(Browsing, StoppingAPageOfEndlessAlertsGoesWhereTheUserAsked)
{
    server.route("/before", answer("<title>before</title>"));
    server.route("/alerts",
                 answer("<title>alerts</title><script>setTimeout(() => { for (;;) alert('x'); }, 300)</script>"));
    server.route("/elsewhere", answer("<title>elsewhere</title>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    const struct {
        const char* asked;
        std::function<void()> go;
        const char* lands;
    } cases[] = {
        {"an address", [&] { pane.navigateAndShow(server.url("/elsewhere")); }, "elsewhere"},
        {"Back", [&] { pane.runToolbarCommand("Back"); }, "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        pane.navigateAndShow(server.url("/before"));
        ASSERT_TRUE(shows(pane, "before"));
        pane.navigateAndShow(server.url("/alerts"));
        ASSERT_TRUE(shows(pane, "alerts"));
        spinFor(600ms);
        c.go();
        ASSERT_TRUE(waitFor([&] { return pane.prompts().unresponsiveStrip().get_visible(); }, 15s));
        EXPECT_EQ(pane.browser().LocationName(), "alerts");

        EXPECT_TRUE(pane.prompts().dialogStrip().get_visible());

        pane.prompts().answerUnresponsive(true);
        EXPECT_TRUE(shows(pane, c.lands));
        EXPECT_FALSE(pane.prompts().unresponsiveStrip().get_visible());
        EXPECT_FALSE(pane.prompts().dialogStrip().get_visible());
    }
}

// A page that opens the print dialog again the moment it closes would keep
// the whole window behind it. After three, the next waits: the window is the
// user's again and the page can be left.
TEST_F(Browsing, APageThatPrintsAgainAndAgainLetsTheUserGo)
{
    server.route("/printer",
                 answer("<title>printer</title><script>setTimeout(() => { for (;;) print(); }, 300)</script>"));
    server.route("/elsewhere", answer("<title>elsewhere</title>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    PrintDialogsCancelled seen;
    pane.navigateAndShow(server.url("/printer"));
    EXPECT_TRUE(waitFor([&] { return seen.dialogs == 3; }));
    EXPECT_EQ(seen.parent, GTK_WINDOW(w.gobj()));
    spinFor(500ms);
    EXPECT_EQ(seen.dialogs, 3);

    pane.navigateAndShow(server.url("/elsewhere"));
    ASSERT_TRUE(waitFor([&] { return pane.prompts().unresponsiveStrip().get_visible(); }, 15s));
    pane.prompts().answerUnresponsive(true);
    EXPECT_TRUE(shows(pane, "elsewhere"));
    EXPECT_LE(seen.dialogs, 5);
}

// Each password dialog holds the window until it is answered. A page that
// asks again as soon as one is closed is refused without asking after two,
// until the user asks the pane for a page again.
TEST_F(Browsing, APageThatAsksForAPasswordAgainAndAgainIsRefusedAfterTwo)
{
    LoopbackServer::Response locked;
    locked.status = 401;
    locked.headers["WWW-Authenticate"] = "Basic realm=\"again\"";
    server.route("/locked", locked);
    server.route("/asker", answer("<title>asker</title><script>setInterval(() => fetch('/locked'), 50)</script>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    const auto dialogOnShow = [&] { return pane.prompts().authDialog() && pane.prompts().authDialog()->get_visible(); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pane.navigateAndShow(server.url("/asker"));
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(waitFor(dialogOnShow));
            pane.prompts().authDialog()->response(Gtk::RESPONSE_CANCEL);
            spinFor(20ms);
        }
        const int asked = server.hits("/locked");
        EXPECT_FALSE(waitFor(dialogOnShow, 600ms));
        EXPECT_GT(server.hits("/locked"), asked + 3) << "the page went on asking";
    }
}

int filesIn(const std::filesystem::path& folder)
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A page that saves file after file by itself would fill the download
// folder. Its first download goes through; the next ones wait for the
// user's leave, asked once in the permission strip. Links the user clicks
// are the user's own and always go through.
TEST_F(Browsing, APageThatDownloadsByItselfNeedsLeaveForMoreThanOneFile)
{
    TempDir folder;
    server.route("/file.bin", answer("bytes", "application/octet-stream"));
    server.route("/flood",
                 answer("<title>flood</title><script>let i = 0; setInterval(() => { const a = "
                        "document.createElement('a'); a.href = '/file.bin?' + ++i; a.download = 'f.bin'; "
                        "document.body.appendChild(a); a.click(); }, 50)</script>"));
    server.route("/link",
                 answer("<title>link</title><a href='/file.bin' download='mine.bin' "
                        "style='position:fixed;inset:0'>save</a>"));
    MainWindow& w = open();
    engine::Downloads& downloads = w.engine().downloads();
    downloads.setFolder(folder.path());
    const std::size_t listed = downloads.items().size(); // the engine's, of earlier tests too
    Pane& pane = w.pane(w.targetPane());

    pane.navigateAndShow(server.url("/link"));
    ASSERT_TRUE(shows(pane, "link"));
    Gtk::Widget& view = pane.webViewWidget();
    ASSERT_TRUE(waitFor([&] { return view.get_allocated_width() > 20; }));
    for (int clicks = 1; clicks <= 2; ++clicks) {
        click(view, 20, 20);
        EXPECT_TRUE(waitFor([&] { return filesIn(folder.path()) == clicks; })) << clicks;
    }
    EXPECT_FALSE(pane.prompts().permissionStrip().get_visible());

    pane.navigateAndShow(server.url("/flood"));
    ASSERT_TRUE(waitFor([&] { return pane.prompts().permissionStrip().get_visible(); }));
    EXPECT_EQ(pane.prompts().permissionText(), "The site " + server.base() + " wants to download several files.");
    spinFor(500ms);
    EXPECT_EQ(filesIn(folder.path()), 3);
    EXPECT_EQ(downloads.items().size(), listed + 3) << "refused downloads are not listed";

    pane.prompts().answerPermission(true);
    EXPECT_TRUE(waitFor([&] { return filesIn(folder.path()) > 5; }));
}

// A page's alert, confirm and prompt show in a strip above the page, naming
// the site; the page goes on with the user's answer. Clicks and keys go
// through the X server, as a user's would.
TEST_F(Browsing, PageDialogsAskInAStripAndThePageGetsTheAnswer)
{
    server.route("/ask", [](const std::string& query) {
        const std::map<std::string, std::string> scripts = {
            {"alert", "alert('Saved'); document.title = 'after alert'"},
            {"confirm", "document.title = confirm('Sure?') ? 'yes' : 'no'"},
            {"prompt", "document.title = 'got ' + prompt('Name?', 'cat')"},
        };
        return LoopbackServer::Response{.body = "<title>asking</title><script>setTimeout(() => { " + scripts.at(query)
                                            + " }, 100)</script>"};
    });
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    PanePrompts& prompts = pane.prompts();
    Gtk::Widget& ok = prompts.dialogOk();
    Gtk::Widget& cancel = prompts.dialogCancel();
    const std::string heading = "The page at " + server.base() + " says:";
    const struct {
        const char* kind;
        std::string shown;
        std::function<void()> answer;
        const char* title;
    } cases[] = {
        {"alert", heading + "\nSaved", [&] { clickOnScreen(ok, 4, 4); }, "after alert"},
        {"confirm", heading + "\nSure?", [&] { clickOnScreen(ok, 4, 4); }, "yes"},
        {"confirm", heading + "\nSure?", [&] { clickOnScreen(cancel, 4, 4); }, "no"},
        {"prompt", heading + "\nName?",
         [&] {
             EXPECT_EQ(prompts.dialogEntry().get_text(), "cat");
             EXPECT_TRUE(prompts.dialogEntry().has_focus());
             prompts.dialogEntry().set_text("");
             pressKeysOnScreen({GDK_KEY_d, GDK_KEY_o, GDK_KEY_g, GDK_KEY_Return});
         },
         "got dog"},
        {"prompt", heading + "\nName?", [&] { pressKeysOnScreen({GDK_KEY_Escape}); }, "got null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " -> " + c.title);
        pane.navigateAndShow(server.url(std::string("/ask?") + c.kind));
        ASSERT_TRUE(waitFor([&] { return prompts.dialogStrip().get_visible(); }));
        spinFor(200ms); // laid out and drawn where the pointer will go
        EXPECT_EQ(prompts.dialogText(), c.shown);
        EXPECT_EQ(cancel.get_visible(), std::string(c.kind) != "alert");
        c.answer();
        EXPECT_TRUE(shows(pane, c.title));
        EXPECT_FALSE(prompts.dialogStrip().get_visible());
    }
}

// A page's text is cut to what the strip can show: laid out whole, 2 MB held
// the window for a minute and a half.
TEST_F(Browsing, AHugeAlertIsShownCut)
{
    server.route("/huge",
                 answer("<title>huge</title><script>setTimeout(() => { alert('word '.repeat(400000)); "
                        "document.title = 'done' }, 100)</script>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/huge"));
    ASSERT_TRUE(waitFor([&] { return pane.prompts().dialogStrip().get_visible(); }));
    const std::string shown = pane.prompts().dialogText();
    EXPECT_LT(shown.size(), 1200u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
    pane.prompts().answerDialog(true);
    EXPECT_TRUE(shows(pane, "done"));
}

// Leaving a page that asks first waits for the user: Stay keeps it, Leave
// goes on.
TEST_F(Browsing, APageThatAsksBeforeItIsLeftKeepsTheUserUntilTheyLeave)
{
    server.route("/form",
                 answer("<title>form</title><body style='height:100vh'><script>addEventListener("
                        "'beforeunload', e => { e.preventDefault(); e.returnValue = ''; })</script>"));
    server.route("/next", answer("<title>next</title>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/form"));
    ASSERT_TRUE(shows(pane, "form"));
    click(pane.webViewWidget(), 20, 20); // a page asks only once the user has used it
    spinFor(200ms);

    pane.navigateAndShow(server.url("/next"));
    ASSERT_TRUE(waitFor([&] { return pane.prompts().dialogStrip().get_visible(); }));
    EXPECT_EQ(pane.prompts().dialogText(),
              "The page at " + server.base()
                  + " asks whether you want to leave it. What you entered on it may be "
                    "lost.");
    pane.prompts().answerDialog(false);
    spinFor(300ms);
    EXPECT_EQ(pane.browser().LocationName(), "form");

    pane.navigateAndShow(server.url("/next"));
    ASSERT_TRUE(waitFor([&] { return pane.prompts().dialogStrip().get_visible(); }));
    pane.prompts().answerDialog(true);
    EXPECT_TRUE(shows(pane, "next"));
}

// The text GTK's tooltip window shows, if it is on screen.
std::optional<std::string> tooltipOnScreen()
{
    std::optional<std::string> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (g_strcmp0(G_OBJECT_TYPE_NAME(w->data), "GtkTooltipWindow") != 0
            || !gtk_widget_get_mapped(GTK_WIDGET(w->data)))
            continue;
        std::function<void(GtkWidget*)> find = [&](GtkWidget* widget) {
            if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget))
                shown = gtk_label_get_text(GTK_LABEL(widget));
            else if (GTK_IS_CONTAINER(widget))
                gtk_container_forall(
                    GTK_CONTAINER(widget),
                    [](GtkWidget* child, gpointer f) { (*static_cast<std::function<void(GtkWidget*)>*>(f))(child); },
                    &find);
        };
        find(GTK_WIDGET(w->data));
    }
    g_list_free(windows);
    return shown;
}

// A page words its own tooltips; the one on screen is cut to what a
// tooltip shows. Laid out whole, 2 MB held the window for minutes.
TEST_F(Browsing, APagesLongTooltipIsShownCut)
{
    server.route("/tip",
                 answer("<title>tip</title><div style='position:fixed;inset:0'></div><script>"
                        "document.querySelector('div').title = 'word '.repeat(40000)</script>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/tip"));
    ASSERT_TRUE(shows(pane, "tip"));
    spinFor(200ms);
    ASSERT_TRUE(movePointerOnScreen(pane.webViewWidget(), 50, 50));
    spinFor(50ms);
    ASSERT_TRUE(movePointerOnScreen(pane.webViewWidget(), 60, 60));
    ASSERT_TRUE(waitFor([] { return tooltipOnScreen().has_value(); }, 10s));
    const std::string shown = *tooltipOnScreen();
    EXPECT_EQ(utf8::length(shown), kLongestShownTooltipChars + 2);
    EXPECT_EQ(shown.substr(0, 10), "word word ");
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
}

bool aPopUpIsMapped()
{
    bool mapped = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* l = windows; l; l = l->next)
        mapped = mapped
            || (gtk_window_get_window_type(GTK_WINDOW(l->data)) == GTK_WINDOW_POPUP
                && gtk_widget_get_mapped(GTK_WIDGET(l->data)));
    g_list_free(windows);
    return mapped;
}

// The engine's list of a <select> held the window for 38 s at 100,000
// options. Up to 10,000 it opens as ever; a longer one stays shut, and the
// arrow keys still change the choice.
TEST_F(Browsing, AChoiceOfTooManyOptionsOpensNoListButTakesTheArrowKeys)
{
    server.route("/choose", [](const std::string& query) {
        return LoopbackServer::Response{
            .body = "<title>0</title><select style='position:fixed;left:0;top:0;width:300px;height:40px' "
                    "onchange='document.title = this.selectedIndex'></select><script>const s = "
                    "document.querySelector('select'); for (let i = 0; i < "
                + query + "; ++i) s.add(new Option('option ' + i));</script>"};
    });
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    for (const int options : {3, 10001}) {
        SCOPED_TRACE(options);
        pane.navigateAndShow(server.url("/choose?" + std::to_string(options)));
        ASSERT_TRUE(shows(pane, "0"));
        spinFor(200ms);
        ASSERT_TRUE(clickOnScreen(pane.webViewWidget(), 20, 20));
        EXPECT_EQ(waitFor(aPopUpIsMapped, 1s), options == 3);
        pressKeysOnScreen({GDK_KEY_Escape});
        EXPECT_TRUE(waitFor([] { return !aPopUpIsMapped(); }));
        pressKeysOnScreen({GDK_KEY_Down});
        EXPECT_TRUE(shows(pane, "1"));
    }
}

// A page's suggestion list of a few 200 KB labels: the engine asked the X
// server for a window wider than it can draw, and the server's refusal ended
// the program. The page's input still takes the typing.
TEST_F(Browsing, SuggestionsTooWideToDrawDoNotEndTheProgram)
{
    server.route("/suggest",
                 answer("<title>suggest</title><input list=d oninput='document.title = this.value' "
                        "style='position:fixed;left:0;top:0;width:300px;height:40px'><datalist id=d>"
                        "</datalist><script>for (let k = 0; k < 3; ++k) "
                        "d.appendChild(new Option('word '.repeat(40000) + k))</script>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/suggest"));
    ASSERT_TRUE(shows(pane, "suggest"));
    spinFor(200ms);
    ASSERT_TRUE(clickOnScreen(pane.webViewWidget(), 20, 20));
    spinFor(100ms);
    ASSERT_TRUE(pressKeysOnScreen({GDK_KEY_w, GDK_KEY_o}));
    EXPECT_TRUE(shows(pane, "wo"));
    pressKeysOnScreen({GDK_KEY_Escape});
}

// The text of the first mapped popover of `window` (the engine's bubble of a
// form field's error message is one), if any.
std::optional<std::string> popoverText(Gtk::Window& window)
{
    std::optional<std::string> shown;
    std::function<void(GtkWidget*, bool)> find = [&](GtkWidget* widget, bool inPopover) {
        inPopover = inPopover || (GTK_IS_POPOVER(widget) && gtk_widget_get_mapped(widget));
        if (inPopover && GTK_IS_LABEL(widget) && !shown)
            shown = gtk_label_get_text(GTK_LABEL(widget));
        if (GTK_IS_CONTAINER(widget)) {
            struct Walk {
                std::function<void(GtkWidget*, bool)>* find;
                bool inPopover;
            } walk{&find, inPopover};
            gtk_container_forall(
                GTK_CONTAINER(widget),
                [](GtkWidget* child, gpointer data) {
                    auto* w = static_cast<Walk*>(data);
                    (*w->find)(child, w->inPopover);
                },
                &walk);
        }
    };
    find(GTK_WIDGET(window.gobj()), false);
    return shown;
}

// A form field's error message, which the page words, is cut too: 2 MB
// held the window for 2.3 s each time the page showed it.
TEST_F(Browsing, APagesLongFieldMessageIsShownCut)
{
    server.route("/field",
                 answer("<title>field</title><form><input required></form><script>setTimeout(() => {"
                        " const i = document.querySelector('input'); i.setCustomValidity('word '.repeat("
                        "400000)); i.reportValidity() }, 100)</script>"));
    MainWindow& w = open();
    Pane& pane = w.pane(w.targetPane());
    pane.navigateAndShow(server.url("/field"));
    ASSERT_TRUE(waitFor([&] { return popoverText(w).has_value(); }));
    const std::string shown = *popoverText(w);
    EXPECT_EQ(utf8::length(shown), kLongestShownLabelChars + 1);
    EXPECT_EQ(shown.substr(0, 10), "word word ");
}

// However many files the user saves, the page keeps its room: the strip
// grows to four rows and scrolls beyond them, and lists a hundred, ended
// ones going first, the oldest of them.
TEST_F(Browsing, ManyDownloadsLeaveThePageItsRoom)
{
    TempDir folder;
    server.route("/file.zip", answer("zip bytes", "application/zip"));
    MainWindow& w = open();
    engine::Downloads& downloads = w.engine().downloads();
    downloads.setFolder(folder.path());
    Pane& pane = w.pane(w.targetPane());
    Gtk::Widget& page = pane.webViewWidget();
    spinFor(200ms);
    const int roomBefore = page.get_allocated_height();

    std::vector<engine::Downloads::Id> ids;
    for (int i = 0; i < 105; ++i)
        ids.push_back(downloads.start(server.url("/file.zip?" + std::to_string(i))));
    ASSERT_TRUE(waitFor([&] { return pane.downloads().statusText(ids.back()) == "Saved"; }));
    ASSERT_TRUE(waitFor([&] {
        return std::ranges::all_of(
            ids, [&](auto id) { return downloads.find(id)->state != engine::Downloads::State::Running; });
    }));
    spinFor(200ms);
    const int strip = pane.downloads().get_allocated_height();
    EXPECT_GT(strip, 40);
    EXPECT_LT(strip, 250);
    EXPECT_GE(page.get_allocated_height(), roomBefore - strip - 10);
    EXPECT_EQ(std::ranges::count_if(ids, [&](auto id) { return pane.downloads().shows(id); }), 100);
    EXPECT_TRUE(pane.downloads().shows(ids.back()));
    downloads.setFolder(engine::Downloads::defaultFolder());
}

TEST_F(Browsing, KilledPaneRecoversWhileTheOtherGoesOn)
{
    server.route("/page", answer("<title>page</title>"));
    server.route("/other", answer("<title>other</title>"));
    MainWindow& w = open();
    // Both panes are needed, so the split is made and applied before either of them navigates.
    w.layout().ClickSplit();
    w.applyLayout();
    Pane& top = w.pane(PaneId::Top);
    Pane& bottom = w.pane(PaneId::Bottom);
    top.navigateAndShow(server.url("/page"));
    ASSERT_TRUE(shows(top, "page"));
    top.webView().terminateWebProcess();
    ASSERT_TRUE(shows(top, std::string(kCrashTitle)));
    // Loaded while the top pane still shows its crash message, to prove that one dead page does
    // not hold up the other pane.
    bottom.navigateAndShow(server.url("/other"));
    EXPECT_TRUE(shows(bottom, "other"));
    top.runToolbarCommand("Refresh");
    EXPECT_TRUE(shows(top, "page"));
}

} // namespace
} // namespace zelvo::test
