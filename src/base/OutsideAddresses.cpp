/*
 * Builds page addresses under a base that may come without its trailing slash.
 */
#include "base/OutsideAddresses.h"

namespace zelvo {

std::string OutsideAddresses::makerPage(const std::string& path) const
{
    std::string base = makerSite;
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + (path.starts_with('/') ? path.substr(1) : path);
}

} // namespace zelvo
