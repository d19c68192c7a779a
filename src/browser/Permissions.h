#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace zelvo {

// What a page may ask to use. Anything the engine reports that is not one of
// these is Unknown, and Unknown is always refused.
enum class PermissionKind {
    Geolocation,
    Notifications,
    Camera,
    Microphone,
    CameraAndMicrophone,
    Screen,
    PointerLock,
    Clipboard,
    DeviceInfo,
    MediaKeys,
    StorageAccess,
    MultipleDownloads, // files a page saves by itself after the first
    Unknown,
};

enum class PermissionDecision { Allow, Deny, Ask };

// The user's answers of this run, by site origin ("https://host:port") and
// kind; true is "allowed". Never written to disk.
using PermissionAnswers = std::map<std::pair<std::string, PermissionKind>, bool>;

PermissionDecision decidePermission(std::string_view origin, PermissionKind kind, const PermissionAnswers& answers);

// The question of the prompt strip, naming the site with its scheme, since
// http and https of one host are different sites:
// "The site https://a.example wants to know your location."
std::string permissionQuestion(std::string_view origin, PermissionKind kind);

// The site's own words in the log-in prompt (its realm) are one line of at
// most this many characters: a site can neither push the prompt's fields off
// the screen with them nor pass them off as the prompt's own lines.
inline constexpr std::size_t kLongestShownRealmChars = 160;

// The message of the log-in prompt: "The site 127.0.0.1:8080 asks for a user
// name and password.", then what the site says, then whether the last answer
// was refused.
std::string loginMessage(std::string_view host, unsigned port, std::string_view realm, bool forProxy, bool retry);

} // namespace zelvo
