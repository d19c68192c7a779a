/*
 * Builds addresses of the bundled site and maps them back to resource paths. The lookup checks the
 * scheme, drops query and fragment, checks the host, decodes the path and then tests its segments.
 * Testing after decoding matters: "%2e%2e" is seen as ".." and refused. A failed step ends the
 * lookup with nullopt.
 */
#include "browser/BundledSite.h"

#include "base/Utf8.h"

namespace zelvo {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both hex digits must exist before they are read: "%4" at the end fails, "%41" passes.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = hexValue(text[i + 1]);
        const int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "%2e" gives 2 * 16 + 14 = 46, a dot. Decoding is done once, so "%252e" becomes the
        // literal text "%2e".
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool staysInsideSite(std::string_view path)
{
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        // An empty segment is allowed only at the very end, so "", "a" and "a/" pass while "/a"
        // and "a//b" are refused.
        if (segment == ".." || segment == "." || (segment.empty() && end < path.size()))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::string SiteAddress(std::string_view page)
{
    // A leading slash left in place would produce an empty first segment, which the lookup
    // refuses.
    while (page.starts_with('/'))
        page.remove_prefix(1);
    return std::string(kSiteScheme) + "://" + std::string(kSiteHost) + "/" + std::string(page);
}

bool IsSiteAddress(std::string_view uri)
{
    // The size test comes first so that the index after the scheme is in range.
    return uri.size() > kSiteScheme.size() && uri[kSiteScheme.size()] == ':'
        && utf8::equalsNoCase(uri.substr(0, kSiteScheme.size()), kSiteScheme);
}

std::optional<std::string> SiteResourcePath(std::string_view uri)
{
    if (!IsSiteAddress(uri))
        return std::nullopt;
    std::string_view rest = uri.substr(kSiteScheme.size() + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (!rest.starts_with("//"))
        return std::nullopt;
    rest.remove_prefix(2);
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !utf8::equalsNoCase(host, kSiteHost))
        return std::nullopt;
    // Without a slash after the host, the clamped start yields an empty path, which becomes
    // index.htm below.
    auto path = percentDecode(rest.substr(std::min(slash + 1, rest.size())));
    if (!path || !staysInsideSite(*path))
        return std::nullopt;
    if (path->empty())
        *path = "index.htm";
    return std::string(kSiteResourceRoot) + *path;
}

} // namespace zelvo
