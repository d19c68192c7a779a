#include "browser/BrowsingPages.h"
#include "browser/engine/BrowsingServers.h"
#include "browser/engine/Downloads.h"
#include "browser/engine/EngineContext.h"
#include "browser/engine/EngineTestSupport.h"
#include "browser/engine/PageMemoryWatch.h"
#include "browser/engine/WebViewControl.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>

namespace zelvo::test {
namespace {

using engine::PageRequests;
using engine::WebViewControl;
using namespace std::chrono_literals;

// A real view in a shown window, so clicks and key presses reach it.
class WebViewRequests : public GuiTest {
protected:
    void SetUp() override
    {
        window.set_default_size(400, 300);
        window.add(*Glib::wrap(view.widget()));
        window.show_all();
    }
    void TearDown() override
    {
        // The window is declared last and so destroyed first. Taking the view's widget out
        // beforehand keeps the window from destroying it while view still uses it.
        window.remove();
        GuiTest::TearDown();
    }
    // The title alone could match while the page is still loading, so the view must be idle as
    // well.
    bool loaded(const std::string& title)
    {
        return waitFor([&] { return !view.Busy() && view.LocationName() == title; });
    }
    // The test:: prefix is needed: this member hides the free function of the same name.
    void click(int x, int y, guint button = 1) { test::click(*Glib::wrap(view.widget()), x, y, button); }

    LoopbackServer server;
    WebViewControl view{sharedEngine()};
    Gtk::Window window;
};

// The link is stretched over the whole page, so a click anywhere hits it without depending on
// fonts or layout.
constexpr char kFullPageLink[] =
    "<html><head><title>first</title><style>a{position:fixed;inset:0;display:block}</style></head>"
    "<body><a href=\"/second\" target=\"_blank\">go</a></body></html>";

TEST_F(WebViewRequests, ClickedNewWindowLinkOpensInTheSameView)
{
    server.route("/first", answer(kFullPageLink));
    server.route("/second", answer("<title>second</title>"));
    view.Navigate(server.url("/first"));
    ASSERT_TRUE(loaded("first"));
    click(100, 100);
    EXPECT_TRUE(loaded("second"));
    EXPECT_EQ(view.LocationURL(), server.url("/second"));
}

TEST_F(WebViewRequests, PopUpNobodyAskedForIsNotOpened)
{
    // The script opens its window while the page loads, without a click or key press behind it.
    server.route("/opener", answer("<title>opener</title><script>window.open('/popup')</script>"));
    server.route("/popup", answer("<title>popup</title>"));
    view.Navigate(server.url("/opener"));
    ASSERT_TRUE(loaded("opener"));
    // Something that must not happen cannot be waited for, so the pop-up gets half a second in
    // which it could have appeared.
    spinFor(500ms);
    EXPECT_EQ(server.hits("/popup"), 0);
    EXPECT_EQ(view.LocationName(), "opener");
}

// The items of the context menu on show, by label; the menu is closed.
std::vector<std::string> takeShownMenu(const std::string& activate = {})
{
    // GTK gives a shown menu a top-level window of its own, so the menu is found by going through
    // those windows. The list stays empty while no menu is up, which lets callers poll this
    // function. An item is activated by its exact label, including the underscore that marks its
    // shortcut letter.
    std::vector<std::string> labels;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
        // Windows that hold no menu are passed over, and so is a menu that exists but is not on
        // show. GTK_IS_MENU is false for a null child.
        if (!GTK_IS_MENU(child) || !gtk_widget_get_mapped(child))
            continue;
        GList* items = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* i = items; i; i = i->next) {
            const char* label = GTK_IS_MENU_ITEM(i->data) ? gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)) : nullptr;
            // A std::string cannot be made from a null pointer, so entries without a label are
            // left out.
            if (!label)
                continue;
            labels.push_back(label);
            if (label == activate)
                gtk_menu_item_activate(GTK_MENU_ITEM(i->data));
        }
        // Frees the list alone; the items in it still belong to the menu.
        g_list_free(items);
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(child));
    }
    g_list_free(windows);
    return labels;
}

TEST_F(WebViewRequests, ContextMenuOpensLinksAndPicturesHereNeverInANewWindow)
{
    // With no margin and fixed heights, the link fills y 0 to 100 and the picture y 100 to 200, so
    // the right clicks at (50, 50) and (50, 150) hit one each.
    server.route("/pictures",
                 answer("<title>pictures</title><style>body{margin:0}a,img{display:block;height:100px;"
                        "width:200px}</style><a href=/next>next</a><img src=/pic.svg>"));
    server.route("/pic.svg",
                 answer("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                        "<rect width='200' height='100' fill='teal'/></svg>",
                        "image/svg+xml"));
    view.Navigate(server.url("/pictures"));
    ASSERT_TRUE(loaded("pictures"));
    auto offersNewWindow = [](const std::vector<std::string>& labels) {
        return std::ranges::any_of(labels, [](const std::string& l) { return l.find("New Window") != l.npos; });
    };
    std::vector<std::string> menu;

    click(50, 50, 3);
    // The result is stored inside the condition because taking the menu also closes it; a second
    // call after the wait would find nothing.
    ASSERT_TRUE(waitFor([&] { return !(menu = takeShownMenu()).empty(); }));
    EXPECT_NE(std::ranges::find(menu, "_Open Link"), menu.end()) << testing::PrintToString(menu);
    EXPECT_FALSE(offersNewWindow(menu)) << testing::PrintToString(menu);

    click(50, 150, 3);
    // Activates the picture's item as soon as the menu is seen. The picture must then load in this
    // same view, which is told by its address.
    ASSERT_TRUE(waitFor([&] { return !(menu = takeShownMenu("Open _Image")).empty(); }));
    EXPECT_FALSE(offersNewWindow(menu)) << testing::PrintToString(menu);
    EXPECT_TRUE(waitFor([&] { return !view.Busy() && view.LocationURL() == server.url("/pic.svg"); }));
}

// Downloads from the page's menu are the user's own: each one goes through,
// where a page's second download by itself would wait for the user's leave.
TEST_F(WebViewRequests, EveryDownloadFromThePagesMenuGoesThrough)
{
    TempDir folder;
    engine::Downloads& downloads = sharedEngine().downloads();
    const std::filesystem::path before = downloads.folder();
    downloads.setFolder(folder.path());
    server.route("/file.bin", answer("bytes", "application/octet-stream"));
    server.route("/links",
                 answer("<title>links</title><style>body{margin:0}a{display:block;height:100px}</style>"
                        "<a href=/file.bin>file</a>"));
    view.Navigate(server.url("/links"));
    ASSERT_TRUE(loaded("links"));
    for (int files = 1; files <= 2; ++files) {
        click(50, 50, 3);
        std::vector<std::string> menu;
        ASSERT_TRUE(waitFor([&] { return !(menu = takeShownMenu("_Download Linked File")).empty(); }));
        ASSERT_NE(std::ranges::find(menu, "_Download Linked File"), menu.end()) << testing::PrintToString(menu);
        EXPECT_TRUE(waitFor([&] {
            return std::distance(std::filesystem::directory_iterator(folder.path()), {}) == files;
        })) << files;
    }
    downloads.setFolder(before);
}

// The page writes the outcome into its title. Error code 1 is the geolocation standard's
// "permission denied", so a refusal reads "refused 1".
constexpr char kAskLocation[] = "<title>asking</title><script>navigator.geolocation.getCurrentPosition("
                                "p => document.title = 'allowed', e => document.title = 'refused ' + e.code)</script>";

TEST_F(WebViewRequests, PermissionIsRefusedWhenNobodyAnswers)
{
    // No onPermissionAsked callback is set in this test, so the view has to refuse by itself
    // instead of leaving the page waiting.
    server.route("/ask", answer(kAskLocation));
    view.Navigate(server.url("/ask"));
    EXPECT_TRUE(waitFor([&] { return view.LocationName() == "refused 1"; }));
}

TEST_F(WebViewRequests, PermissionPromptNamesTheSiteAndGoesAwayRefusedOnNavigation)
{
    server.route("/ask", answer(kAskLocation));
    server.route("/other", answer("<title>other</title>"));
    std::vector<PageRequests::PermissionPrompt> asked;
    // From here on this variable hides the helper answer(), so the routes have to be registered
    // above it.
    std::function<void(bool)> answer;
    int gone = 0;
    // The reply is stored and not called, which keeps the question open until the navigation below
    // takes it away.
    view.requests().onPermissionAsked = [&](const PageRequests::PermissionPrompt& p, std::function<void(bool)> a) {
        asked.push_back(p);
        answer = std::move(a);
    };
    view.requests().onPermissionPromptsGone = [&] { ++gone; };
    view.Navigate(server.url("/ask"));
    ASSERT_TRUE(waitFor([&] { return !asked.empty(); }));
    // The origin is scheme, host and port without the path, the same form that serves as key for
    // remembered answers.
    EXPECT_EQ(asked[0].origin, server.base());
    EXPECT_EQ(asked[0].kind, PermissionKind::Geolocation);
    view.Navigate(server.url("/other"));
    ASSERT_TRUE(loaded("other"));
    EXPECT_EQ(gone, 1);
    answer(true); // too late: does nothing, remembers nothing
    EXPECT_EQ(sharedEngine().permissionAnswers().count({server.base(), PermissionKind::Geolocation}), 0u);
}

TEST_F(WebViewRequests, PasswordGoesThroughTheAnswerAndCancelRefuses)
{
    PageServer site(PageServer::Kind::BasicAuth, "<title>members</title>");
    std::vector<PageRequests::AuthRequest> asked;
    view.requests().onAuthenticate = [&](const PageRequests::AuthRequest& r, PageRequests::AuthReply reply) {
        asked.push_back(r);
        // The request is recorded first, so a size of 1 means the first question: that one is
        // cancelled with nullopt and later ones get the name and password.
        reply(asked.size() == 1 ? std::nullopt : std::optional<PageRequests::AuthAnswer>({"ada", "lovelace"}));
    };
    view.Navigate(site.url("/cancelled"));
    // A cancelled question must end the load without asking again, hence exactly one request and
    // an idle view.
    ASSERT_TRUE(waitFor([&] { return asked.size() == 1 && !view.Busy(); }));
    EXPECT_NE(view.LocationName(), "members");
    view.Navigate(site.url("/in"));
    ASSERT_TRUE(loaded("members"));
    // The second load asks afresh, so the earlier cancel was not remembered for the site.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].host, "127.0.0.1");
    EXPECT_EQ(asked[1].realm, "Zelvo test");
    EXPECT_FALSE(asked[1].forProxy);
}

TEST_F(WebViewRequests, SelfSignedCertificateStopsTheLoadOnAnErrorPage)
{
    PageServer site(PageServer::Kind::Tls, "<title>secret</title>");
    if (!site.ready())
        GTEST_SKIP() << "openssl could not make a test certificate";
    view.Navigate(site.url("/"));
    ASSERT_TRUE(loaded(std::string(kTlsErrorTitle)));
    // The error page stands under the address that was asked for, not under one of its own.
    EXPECT_EQ(view.LocationURL(), site.url("/"));
    const std::optional<std::string> page = view.Document();
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("127.0.0.1"), std::string::npos);
    EXPECT_NE(page->find("not signed by an authority"), std::string::npos);
    // The certificate is refused during the handshake, so the page request itself never reaches
    // the server.
    EXPECT_EQ(site.hits(), 0);
}

TEST_F(WebViewRequests, KilledPageShowsAMessageAndRefreshBringsItBack)
{
    server.route("/page", answer("<title>page</title>"));
    view.Navigate(server.url("/page"));
    ASSERT_TRUE(loaded("page"));
    view.terminateWebProcess();
    ASSERT_TRUE(loaded(std::string(kCrashTitle)));
    EXPECT_TRUE(view.crashed());
    EXPECT_TRUE(view.Refresh());
    EXPECT_TRUE(loaded("page"));
    EXPECT_FALSE(view.crashed());
    // One hit is the first load and the other the refresh; the crash message must not have fetched
    // the page again on its own.
    EXPECT_EQ(server.hits("/page"), 2);
}

// The watch ends the greedy page soon past 300 MB, and only it: the other
// view's page and process go on.
TEST_F(WebViewRequests, APageThatTakesTooMuchMemoryIsEndedAndSaysWhy)
{
    server.route("/quiet", answer("<title>quiet</title>"));
    server.route("/greedy", answer(kGreedyPage));
    WebViewControl other(sharedEngine());
    Gtk::Window otherWindow;
    otherWindow.add(*Glib::wrap(other.widget()));
    otherWindow.show_all();
    other.Navigate(server.url("/quiet"));
    ASSERT_TRUE(waitFor([&] { return !other.Busy() && other.LocationName() == "quiet"; }));

    engine::PageMemoryWatch& watch = sharedEngine().pageMemoryWatch();
    const std::uint64_t cap = watch.cap();
    watch.setCap(300ull << 20);
    // A page's process holds a quarter of that from its start.
    EXPECT_TRUE(waitFor([&] { return watch.looksOften(); }));
    view.Navigate(server.url("/greedy"));
    const bool ended = loaded(std::string(kCrashTitle));
    watch.setCap(cap);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(view.crashed());
    EXPECT_GT(watch.heldByLastEnded(), 300ull << 20);
    EXPECT_LT(watch.heldByLastEnded(), 1ull << 30);
    const std::optional<std::string> page = view.Document();
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("it took more than 300 MB of memory"), std::string::npos) << *page;
    EXPECT_EQ(view.LocationURL(), server.url("/greedy"));

    EXPECT_FALSE(other.crashed());
    EXPECT_EQ(other.Document().value_or("").find(std::string(kCrashTitle)), std::string::npos);
    other.Navigate(server.url("/quiet?again"));
    EXPECT_TRUE(waitFor([&] { return !other.Busy() && other.LocationURL() == server.url("/quiet?again"); }));
    otherWindow.remove();
}

TEST_F(WebViewRequests, FindCountsMatches)
{
    server.route("/text", answer("<title>text</title><p>Apple pie, apple tart and an APPLE.</p>"));
    view.Navigate(server.url("/text"));
    ASSERT_TRUE(loaded("text"));
    // Being optional, it tells "no result yet" from a result of 0. It is reset before the second
    // search, or that wait would end at once with the old 3.
    std::optional<unsigned> matches;
    view.findInPage().onResult = [&](unsigned n) { matches = n; };
    view.findInPage().find("apple");
    ASSERT_TRUE(waitFor([&] { return matches.has_value(); }));
    // "Apple", "apple" and "APPLE" all count, so the search ignores case.
    EXPECT_EQ(*matches, 3u);
    matches.reset();
    view.findInPage().find("pear");
    ASSERT_TRUE(waitFor([&] { return matches.has_value(); }));
    EXPECT_EQ(*matches, 0u);
    view.findInPage().end();
}

} // namespace
} // namespace zelvo::test
