#include "browser/Permissions.h"

#include "base/Utf8.h"

namespace zelvo {

namespace {

std::string_view wants(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::Geolocation: return "wants to know your location.";
    case PermissionKind::Notifications: return "wants to show notifications.";
    case PermissionKind::Camera: return "wants to use your camera.";
    case PermissionKind::Microphone: return "wants to use your microphone.";
    case PermissionKind::CameraAndMicrophone: return "wants to use your camera and microphone.";
    case PermissionKind::Screen: return "wants to see your screen.";
    case PermissionKind::PointerLock: return "wants to hide and capture the mouse pointer.";
    case PermissionKind::Clipboard: return "wants to read the clipboard.";
    case PermissionKind::DeviceInfo: return "wants to list your cameras and microphones.";
    case PermissionKind::MediaKeys: return "wants to play protected media.";
    case PermissionKind::StorageAccess: return "wants to use its cookies and data inside another site.";
    case PermissionKind::MultipleDownloads: return "wants to download several files.";
    case PermissionKind::Unknown: break;
    }
    return "wants a permission Zelvo does not know.";
}

} // namespace

PermissionDecision decidePermission(std::string_view origin, PermissionKind kind, const PermissionAnswers& answers)
{
    // Pages without an origin of their own (about:blank, data:) cannot be named
    // in a prompt, so they cannot be asked about either.
    if (kind == PermissionKind::Unknown || origin.empty() || origin == "null")
        return PermissionDecision::Deny;
    // Answers are looked up by origin and kind together, so one given for Camera does not settle
    // CameraAndMicrophone; that still gives Ask.
    const auto it = answers.find({std::string(origin), kind});
    if (it == answers.end())
        return PermissionDecision::Ask;
    return it->second ? PermissionDecision::Allow : PermissionDecision::Deny;
}

std::string permissionQuestion(std::string_view origin, PermissionKind kind)
{
    return "The site " + utf8::sanitize(origin) + " " + std::string(wants(kind));
}

std::string loginMessage(std::string_view host, unsigned port, std::string_view realm, bool forProxy, bool retry)
{
    std::string site = utf8::sanitize(host);
    // Port 0 and the standard web ports 80 and 443 are left out; 8080 is shown as ":8080" after
    // the host.
    if (port != 0 && port != 80 && port != 443)
        site += ":" + std::to_string(port);
    std::string text = (forProxy ? "The proxy " : "The site ") + site + " asks for a user name and password.";
    if (!realm.empty()) {
        std::string said = utf8::sanitize(realm);
        // Line breaks and other control characters become spaces, so the realm cannot start a line
        // of its own in the message. The cast matters where char is signed: bytes from 0x80 up
        // would be negative, and UTF-8 letters would be blanked.
        for (char& ch : said)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
                ch = ' ';
        // The view points into said, which must stay alive and unchanged until the text is joined.
        // A shorter view means the realm was cut, and an ellipsis marks that.
        const std::string_view shown = utf8::left(said, kLongestShownRealmChars);
        text += "\nIt says: \u201C" + std::string(shown) + (shown.size() < said.size() ? "\u2026" : "") + "\u201D";
    }
    if (retry)
        text += "\nThe last user name or password was not accepted.";
    return text;
}

} // namespace zelvo
