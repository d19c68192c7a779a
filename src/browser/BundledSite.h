#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// Zelvo carries the maker's site inside the program, so it can be shown
// offline: "zelvo-site://velmarch/ZelvoStatus.htm" is the bundled
// "/ZelvoStatus.htm".
inline constexpr std::string_view kSiteScheme = "zelvo-site";
inline constexpr std::string_view kSiteHost = "velmarch";
inline constexpr std::string_view kSiteResourceRoot = "/org/zelvo/Zelvo/site/";

// "zelvo-site://velmarch/" + page (page without a leading slash).
std::string SiteAddress(std::string_view page);

bool IsSiteAddress(std::string_view uri);

// The resource path that serves a site address, or nullopt for anything that
// is not a site address, names another host, or tries to leave the site
// ("..", backslashes, NUL after decoding). The bare site serves index.htm.
std::optional<std::string> SiteResourcePath(std::string_view uri);

} // namespace zelvo
