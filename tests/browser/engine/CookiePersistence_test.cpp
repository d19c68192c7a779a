#include "browser/engine/EngineContext.h"
#include "browser/engine/WebViewControl.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace zelvo::test {
namespace {

// A site's cookie set in one run is there in the next: the engine keeps its
// cookie store under the profile's data folder, not in memory.
TEST(CookiePersistence, ACookieSurvivesANewEngineContextOnTheSameFolders)
{
    TempDir profile;
    const engine::EnginePaths paths{profile / "data", profile / "cache"};
    LoopbackServer server;
    LoopbackServer::Response set;
    set.body = "<title>set</title>";
    set.headers["Set-Cookie"] = "remembered=yes; Max-Age=3600; Path=/";
    server.route("/set", set);
    LoopbackServer::Response read;
    read.body = "<html><head><script>document.title = 'cookie:' + document.cookie;</script></head></html>";
    server.route("/read", read);

    {
        auto first = std::make_unique<engine::EngineContext>(paths);
        engine::WebViewControl view(*first);
        ASSERT_TRUE(view.Navigate(server.url("/set")));
        ASSERT_TRUE(waitFor([&] { return view.LocationName() == "set" && !view.Busy(); }));
        spinFor(std::chrono::milliseconds(500)); // let the store reach the disk
    }

    engine::EngineContext second(paths);
    engine::WebViewControl view(second);
    ASSERT_TRUE(view.Navigate(server.url("/read")));
    EXPECT_TRUE(waitFor([&] { return view.LocationName() == "cookie:remembered=yes"; }))
        << "title: " << view.LocationName();
}

} // namespace
} // namespace zelvo::test
