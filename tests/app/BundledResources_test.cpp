// Every bundled file the program asks for by name must be in the compiled
// bundle. A missing one fails quietly at run time (a black splash, an empty
// page), so the sources themselves are read for the names they use.

#include "browser/BundledSite.h"
#include "commands/UpdateCheck.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

// The program's bundle, compiled from data/zelvo.gresource.xml.
extern "C" GResource* zelvo_get_resource(void);

namespace zelvo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResourceRoot = "/org/zelvo/Zelvo/";

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void addMatches(const std::string& text, const std::regex& pattern, const std::function<void(std::string)>& add)
{
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        add((*it)[1].str());
}

// Resource paths named in the program's sources and build options: literal
// resource paths, and pages of the bundled site (by address or through the
// maker's site, which is the bundled one unless a packager points it elsewhere).
std::set<std::string> namedResources()
{
    static const std::regex resourceLiteral(R"re("(/org/zelvo/Zelvo/[^"]*[^"/])")re");
    static const std::regex siteLiteral(R"re("(zelvo-site://[^"]*)")re");
    static const std::regex sitePage(R"re((?:makerPage|SiteAddress)\(\s*"([^"]*)"\s*\))re");
    std::set<std::string> named;
    const auto addSiteAddress = [&](const std::string& address) {
        if (auto resource = SiteResourcePath(address))
            named.insert(*resource);
        else
            ADD_FAILURE() << "a site address that serves nothing: " << address;
    };
    for (const char* folder : {"src", "cmake"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZELVO_SOURCE_DIR) / folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::string text = fileText(entry.path());
            addMatches(text, resourceLiteral, [&](std::string path) { named.insert(std::move(path)); });
            addMatches(text, siteLiteral, addSiteAddress);
            addMatches(text, sitePage, [&](const std::string& page) { addSiteAddress(SiteAddress(page)); });
        }
    }
    return named;
}

std::string bundled(const std::string& path)
{
    GBytes* data = g_resource_lookup_data(zelvo_get_resource(), path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!data)
        return {};
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(data, &size));
    std::string copy(bytes, size);
    g_bytes_unref(data);
    return copy;
}

TEST(BundledResources, EveryResourceTheProgramNamesIsBundled)
{
    const std::set<std::string> named = namedResources();
    // The reading of the sources itself works: these are named in known places.
    for (const char* known : {"pictures/startup.jpg", "pictures/exit.jpg", "pictures/picture.jpg", "site/start.htm",
                              "site/ZelvoStatus.htm", "site/ZelvoHelp/ZelvoHelp4Pro.htm"})
        EXPECT_TRUE(named.count(kResourceRoot + std::string(known))) << known;

    // The update archive is asked for only when the status page names a newer
    // release than this one, which the bundled status page never does.
    const std::string archive = kResourceRoot + std::string("site/ZelvoQV.zip");
    const std::optional<int> bundledRelease =
        releaseNumberFromStatusPage(bundled(kResourceRoot + std::string("site/ZelvoStatus.htm")));
    ASSERT_TRUE(bundledRelease);
    EXPECT_LE(*bundledRelease, kRunningRelease);

    for (const std::string& path : named) {
        if (path == archive)
            continue;
        SCOPED_TRACE(path);
        const std::string bytes = bundled(path);
        EXPECT_FALSE(bytes.empty()) << "not in data/zelvo.gresource.xml";
        if (path.ends_with(".jpg")) {
            EXPECT_TRUE(bytes.starts_with("\xFF\xD8\xFF")) << "not a JPEG file";
        }
    }
}

} // namespace
} // namespace zelvo
