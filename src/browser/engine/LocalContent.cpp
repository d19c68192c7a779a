/*
 * Serves addresses that need no network. readLocalContent() picks a reader by the form of the
 * address: bundled site, about: page or file. Failures from all of them are built by failure(),
 * with empty bytes and an error text. Sizes are checked before content is returned, so a body is
 * whole or absent.
 */
#include "browser/engine/LocalContent.h"

#include "base/AtomicFile.h"
#include "base/Utf8.h"
#include "browser/BundledSite.h"
#include "browser/engine/GOwned.h"

#include <gio/gio.h>

#include <filesystem>

// Generated with the bundled data; referring to it keeps the resources linked in.
extern "C" GResource* zelvo_get_resource(void);

namespace zelvo::engine {

namespace {

// The length test guards the index that follows. The colon must come right after the name, so
// "https:" does not match "http".
bool hasScheme(const std::string& url, std::string_view scheme)
{
    return url.size() > scheme.size() && url[scheme.size()] == ':'
        && utf8::equalsNoCase(std::string_view(url).substr(0, scheme.size()), scheme);
}

// Looks at the name and at most the first 4096 bytes. GIO content types are not MIME types on
// every platform, hence the second call; without a result the type is plain binary.
std::string guessType(const std::string& name, const std::string& bytes)
{
    const auto* data = reinterpret_cast<const guchar*>(bytes.data());
    const OwnedString type(
        g_content_type_guess(name.c_str(), data, std::min<std::size_t>(bytes.size(), 4096), nullptr));
    const OwnedString mime(type ? g_content_type_get_mime_type(type.get()) : nullptr);
    return mime ? mime.get() : "application/octet-stream";
}

LocalContent failure(int status, std::string error)
{
    LocalContent content;
    content.status = status;
    content.error = std::move(error);
    return content;
}

// The status is 200 although the read failed, so callers must look at the error, not the status,
// to tell success.
LocalContent tooLarge(std::size_t maxBytes)
{
    return failure(200, "larger than " + std::to_string(maxBytes) + " bytes");
}

std::string pathOf(const std::string& url)
{
    if (!url.empty() && url.front() == '/')
        return url;
    const OwnedString path(g_filename_from_uri(url.c_str(), nullptr, nullptr));
    return path ? path.get() : "";
}

LocalContent readFile(const std::string& url, std::size_t maxBytes)
{
    const std::string path = pathOf(url);
    std::error_code ec;
    // The error code overload keeps a failed lookup from throwing; directories and devices are
    // turned away here too.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return failure(404, "no such file");
    if (std::filesystem::file_size(path, ec) > maxBytes)
        return tooLarge(maxBytes);
    // One byte past the cap tells a file that grew meanwhile from one that fits.
    Result<std::string> bytes = readFileCapped(path, maxBytes + 1);
    if (!bytes)
        return failure(500, "cannot read the file");
    LocalContent content;
    content.bytes = std::move(bytes).value();
    // With a cap of 100, up to 101 bytes are requested, and a result of 101 is rejected.
    if (content.bytes.size() > maxBytes)
        return tooLarge(maxBytes);
    content.status = 200;
    content.contentType = guessType(path, content.bytes);
    return content;
}

} // namespace

bool isLocalAddress(const std::string& url)
{
    return (!url.empty() && url.front() == '/') || hasScheme(url, "file") || hasScheme(url, "about")
        || IsSiteAddress(url);
}

bool isWebAddress(const std::string& url)
{
    return hasScheme(url, "http") || hasScheme(url, "https");
}

LocalContent readSitePage(const std::string& url, std::size_t maxBytes)
{
    (void)zelvo_get_resource();
    const auto resource = SiteResourcePath(url);
    if (!resource)
        return failure(404, "not a page of the bundled site");
    const OwnedBytes data(g_resources_lookup_data(resource->c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
    if (!data)
        return failure(404, "no such page in the bundled site");
    gsize size = 0;
    // This pointer belongs to data, so the bytes are copied into the content before data is
    // released.
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(data.get(), &size));
    LocalContent content;
    if (size <= maxBytes)
        content.bytes.assign(bytes, size);
    if (size > maxBytes)
        return tooLarge(maxBytes);
    content.status = 200;
    content.contentType = guessType(*resource, content.bytes);
    return content;
}

LocalContent readLocalContent(const std::string& url, std::size_t maxBytes)
{
    // The site and about: tests must precede isLocalAddress(), which accepts those forms too and
    // would send them to readFile().
    if (IsSiteAddress(url))
        return readSitePage(url, maxBytes);
    if (hasScheme(url, "about")) {
        // The whole address is compared, ignoring case, so "about:blank#x" counts as unknown.
        if (!utf8::equalsNoCase(url, "about:blank"))
            return failure(404, "unknown about: page");
        LocalContent blank;
        blank.status = 200;
        blank.contentType = "text/html";
        return blank;
    }
    if (isLocalAddress(url))
        return readFile(url, maxBytes);
    // Web addresses end here as well, since this reader does no network work.
    return failure(0, "not a loadable address");
}

} // namespace zelvo::engine
