#pragma once

#include <cstddef>
#include <string>

namespace zelvo::engine {

// Content that needs no network: local files, "about:" pages and the bundled
// site compiled into the program.
struct LocalContent {
    int status = 0; // 200, or 404 when the file or page is missing
    std::string contentType; // guessed from the name and the first bytes
    std::string bytes;
    std::string error; // empty on success
};

bool isLocalAddress(const std::string& url); // "/path", file:, about:, zelvo-site:
bool isWebAddress(const std::string& url); // http: and https:

// Reads at most maxBytes; larger content is an error, never a cut page.
LocalContent readLocalContent(const std::string& url, std::size_t maxBytes);

// The bundled page for a zelvo-site: address.
LocalContent readSitePage(const std::string& url, std::size_t maxBytes);

} // namespace zelvo::engine
