#pragma once

#include <string>
#include <string_view>

namespace zelvo {

// Turns what a user or a caller typed into an address the engine can load:
// full addresses stay as they are, absolute file paths become file:// URIs,
// bare host names become "http://" addresses. Returns an empty string when
// there is nothing loadable (empty text, or a script address).
std::string NormalizeTypedAddress(std::string_view text);

// Whether typed text is meant as an address rather than words to search for:
// words contain a blank, or have no dot, colon or slash and are not
// "localhost". A blank inside a "scheme://" address or an absolute path is
// part of it.
bool LooksLikeAddress(std::string_view text);

// "file://" plus the path, percent-encoded so that '#', '?', '%', spaces and
// non-ASCII bytes survive as part of the file name.
std::string FileUriFromPath(std::string_view absolutePath);

} // namespace zelvo
