/*
 * Drives the shared engine's Downloads against loopback servers and checks what ends up in the
 * target folder. For each test the fixture sets a new folder and subscribes to updates; each
 * update replaces the item's copy in `last`. Tests run the main loop until an item leaves the
 * Running state, then compare its state, its name and the folder's contents. A download begins
 * either with a page's navigation, and then carries that view, or with a direct start(), and then
 * has none.
 */
#include "browser/engine/BrowsingServers.h"
#include "browser/engine/Downloads.h"
#include "browser/engine/EngineTestSupport.h"
#include "browser/engine/WebViewControl.h"
#include "support/GuiFixture.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zelvo::test {
namespace {

using engine::Downloads;
namespace fs = std::filesystem;

// Lists partial files as well, so an empty set shows that nothing at all was left behind.
std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class DownloadsTest : public GuiTest {
protected:
    void SetUp() override
    {
        downloads().setFolder(folder.path());
        token = downloads().subscribe([this](const Downloads::Item& item) { last[item.id] = item; });
    }
    // The subscription captures this fixture while Downloads lives on in the shared engine. It has
    // to end here, or a later update would write into a destroyed map.
    void TearDown() override
    {
        downloads().unsubscribe(token);
        GuiTest::TearDown();
    }
    static Downloads& downloads() { return sharedEngine().downloads(); }
    // The count() comes first because last[id] would insert an empty item for an id that has had
    // no update yet.
    bool ended(Downloads::Id id)
    {
        return waitFor([&] { return last.count(id) && last[id].state != Downloads::State::Running; });
    }

    TempDir folder;
    LoopbackServer server;
    int token = 0;
    // Latest copy of each item. The map is ordered by id, so rbegin() is the item with the highest
    // id.
    std::map<Downloads::Id, Downloads::Item> last;
};

TEST_F(DownloadsTest, AttachmentFromAPageIsSavedUnderItsNameWithoutOverwriting)
{
    writeFile(folder / "x.bin", "older");
    // The suggested name points out of the folder and also clashes with an existing file. The test
    // leaves the final name open and pins only that the file lies directly in the folder, does not
    // start with a dot and is a second file beside the old one.
    server.route("/get",
                 answer("new bytes", "application/octet-stream", 200,
                        {{"Content-Disposition", "attachment; filename=\"../x.bin\""}}));
    engine::WebViewControl view(sharedEngine());
    std::string announced;
    view.onDownloadRequested = [&](const std::string& uri) { announced = uri; };
    view.Navigate(server.url("/get"));
    // The page starts this download, so no id is returned to wait for; the item with the highest
    // id is taken instead.
    ASSERT_TRUE(waitFor([&] { return !last.empty() && last.rbegin()->second.state != Downloads::State::Running; }));
    const Downloads::Item item = last.rbegin()->second;
    EXPECT_EQ(item.state, Downloads::State::Finished) << item.error;
    EXPECT_EQ(announced, server.url("/get"));
    EXPECT_EQ(item.view, static_cast<const void*>(view.widget()));
    EXPECT_EQ(readFile(folder / "x.bin"), "older");
    EXPECT_EQ(item.destination.parent_path(), folder.path());
    EXPECT_EQ(readFile(item.destination), "new bytes");
    EXPECT_NE(item.name.front(), '.');
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST_F(DownloadsTest, ProgramDownloadsKeepDoubleExtensionsWhenNumbered)
{
    server.route("/a.tar.gz", answer("archive", "application/gzip"));
    const Downloads::Id first = downloads().start(server.url("/a.tar.gz"));
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(ended(first));
    const Downloads::Id second = downloads().start(server.url("/a.tar.gz"));
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(last[first].view, nullptr);
    // The number goes before both extensions: with a.tar.gz taken, the next file is a (1).tar.gz
    // and not a.tar (1).gz.
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"a.tar.gz", "a (1).tar.gz"}));
    EXPECT_EQ(readFile(folder / "a (1).tar.gz"), "archive");
}

TEST_F(DownloadsTest, BrokenTransferFailsAndLeavesNothing)
{
    // The header promises 100000 bytes, but the connection closes after 1000. The shortfall has to
    // count as a failure, not as a short but finished file.
    RawServer broken("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 100000\r\n\r\n",
                     std::string(1000, 'z'), false);
    const Downloads::Id id = downloads().start(broken.url("/update.zip"));
    ASSERT_TRUE(ended(id));
    EXPECT_EQ(last[id].state, Downloads::State::Failed);
    EXPECT_FALSE(last[id].error.empty());
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_F(DownloadsTest, RunsUnderAPartialNameAndCancelLeavesNothing)
{
    // 5000 of 100000 bytes arrive and the connection then stays open, so the download remains
    // Running until it is cancelled.
    RawServer slow("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 100000\r\n\r\n",
                   std::string(5000, 'z'), true);
    const Downloads::Id id = downloads().start(slow.url("/big.zip"));
    // The suffix belongs to the file on disk while it is incomplete; the item already shows the
    // final name.
    ASSERT_TRUE(waitFor([&] { return fs::exists(folder / "big.zip.wkdownload"); }));
    EXPECT_EQ(downloads().find(id)->name, "big.zip");
    EXPECT_EQ(downloads().find(id)->state, Downloads::State::Running);
    downloads().cancel(id);
    ASSERT_TRUE(ended(id));
    EXPECT_EQ(last[id].state, Downloads::State::Cancelled);
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_F(DownloadsTest, ErrorAnswerIsNotSavedAsTheFile)
{
    server.route("/missing.zip", answer("not here", "application/zip", 404));
    engine::WebViewControl view(sharedEngine());
    view.Navigate(server.url("/missing.zip"));
    // Busy() alone could be false before the request has even gone out, so the server's hit count
    // is checked too.
    ASSERT_TRUE(waitFor([&] { return server.hits("/missing.zip") == 1 && !view.Busy(); }));
    // A download started by mistake could show up after the load ends; this leaves time for its
    // file to appear.
    spinFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

} // namespace
} // namespace zelvo::test
