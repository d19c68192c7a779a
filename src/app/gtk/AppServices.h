#pragma once

#include "base/OutsideAddresses.h"

#include <filesystem>

namespace zelvo {

namespace engine {
class EngineContext;
}

// What the whole program shares, created once at start and passed explicitly.
struct AppServices {
    OutsideAddresses addresses;
    std::filesystem::path dataDir; // the user data files and the news page
    std::filesystem::path configDir; // the settings file
    std::filesystem::path cacheDir; // $XDG_CACHE_HOME/zelvo: the news feeds' last good copies
    engine::EngineContext* engine = nullptr;
};

} // namespace zelvo
