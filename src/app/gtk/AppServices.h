#pragma once

#include "app/OutsideAddresses.h"

#include <filesystem>

namespace zelvo {

// What the whole program shares, created once at start and passed explicitly.
struct AppServices {
    OutsideAddresses addresses;
    std::filesystem::path dataDir;    // the user data files and the news page
    std::filesystem::path configDir;  // the settings file
};

} // namespace zelvo
