#include "browser/Permissions.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(Permissions, AsksOnceThenKeepsTheAnswerForTheSiteAndKind)
{
    const PermissionAnswers answers{
        {{"https://a.example", PermissionKind::Geolocation}, true},
        {{"https://a.example", PermissionKind::Notifications}, false},
    };
    using K = PermissionKind;
    using D = PermissionDecision;
    struct Case {
        const char* origin;
        PermissionKind kind;
        PermissionDecision expected;
    } const cases[] = {
        {"https://a.example", K::Geolocation, D::Allow},
        {"https://a.example", K::Notifications, D::Deny},
        {"https://a.example", K::Camera, D::Ask},
        {"http://a.example", K::Geolocation, D::Ask},
        {"https://a.example:8443", K::Geolocation, D::Ask},
        {"https://b.example", K::PointerLock, D::Ask},
        {"https://a.example", K::Unknown, D::Deny},
        {"", K::Geolocation, D::Deny},
        {"null", K::Notifications, D::Deny},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decidePermission(c.origin, c.kind, answers), c.expected)
            << c.origin << " kind " << static_cast<int>(c.kind);
}

TEST(Permissions, QuestionNamesTheSite)
{
    EXPECT_EQ(permissionQuestion("http://127.0.0.1:8080", PermissionKind::Geolocation),
              "The site http://127.0.0.1:8080 wants to know your location.");
    EXPECT_EQ(permissionQuestion("https://a.example", PermissionKind::CameraAndMicrophone),
              "The site https://a.example wants to use your camera and microphone.");
}

} // namespace
} // namespace zelvo
