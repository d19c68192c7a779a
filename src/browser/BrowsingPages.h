#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvo {

// Problems with a site's certificate, as bits. The values are those of
// GLib's GTlsCertificateFlags, so the engine passes its flags straight in.
enum TlsProblem : unsigned {
    kTlsUnknownIssuer = 1u << 0,
    kTlsWrongHost = 1u << 1,
    kTlsNotYetValid = 1u << 2,
    kTlsExpired = 1u << 3,
    kTlsRevoked = 1u << 4,
    kTlsInsecure = 1u << 5,
    kTlsOtherError = 1u << 6,
};

// One sentence per problem, in a fixed order; a general sentence when no
// known bit is set.
std::string tlsErrorText(unsigned flags);

inline constexpr std::string_view kTlsErrorTitle = "Connection not secure";
inline constexpr std::string_view kCrashTitle = "This page stopped";

// The page shown instead of a site whose certificate is refused. No way past
// it: the load has been stopped.
std::string TlsErrorPage(std::string_view host, std::string_view address, unsigned flags);

// Why a page's process ended.
enum class PageEnd {
    kCrashed,
    kStopped, // by the user, or by Zelvo on the user's behalf
    kTooMuchMemory, // more than the cap allows (PageMemory.h)
};

// The page shown in a pane whose page process has ended; `memoryCap` is
// named for kTooMuchMemory.
std::string CrashPage(std::string_view address, PageEnd why, std::uint64_t memoryCap = 0);

} // namespace zelvo
