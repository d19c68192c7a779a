#include "browser/engine/EngineContext.h"
#include "browser/engine/WebViewControl.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace zelvo::test {
namespace {

// Nothing shows the icons of visited sites, so the engine keeps no store of
// them, a record of where the user has been. One kept by an earlier build
// goes with the history, and only with it.
TEST(BrowsingData, NoIconStoreOfVisitedSitesAndAnOldOneGoesWithTheHistory)
{
    TempDir profile;
    const engine::EnginePaths paths{profile / "data", profile / "cache"};
    LoopbackServer server;
    server.route("/page",
                 LoopbackServer::Response{.body = "<html><head><title>page</title>"
                                                  "<link rel=\"icon\" href=\"/icon.png\"></head></html>"});
    engine::EngineContext context(paths);
    engine::WebViewControl view(context);
    ASSERT_TRUE(view.Navigate(server.url("/page")));
    ASSERT_TRUE(waitFor([&] { return view.LocationName() == "page" && !view.Busy(); }));
    spinFor(std::chrono::milliseconds(300));
    const std::filesystem::path icons = paths.cacheDir / "icondatabase";
    EXPECT_FALSE(std::filesystem::exists(icons));

    std::filesystem::create_directories(icons);
    writeFile(icons / "WebpageIcons.db", "icons of visited sites");
    const auto clear = [&](unsigned kinds) {
        std::optional<bool> done;
        context.clearBrowsingData(kinds, [&](bool ok) { done = ok; });
        return waitFor([&] { return done.has_value(); }) && *done;
    };
    ASSERT_TRUE(clear(engine::kBrowsingCache | engine::kBrowsingCookies));
    EXPECT_TRUE(std::filesystem::exists(icons / "WebpageIcons.db"));
    ASSERT_TRUE(clear(engine::kBrowsingHistory));
    EXPECT_FALSE(std::filesystem::exists(icons));
}

} // namespace
} // namespace zelvo::test
