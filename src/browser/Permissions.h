#pragma once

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

} // namespace zelvo
