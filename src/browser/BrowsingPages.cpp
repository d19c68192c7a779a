#include "browser/BrowsingPages.h"

#include "base/Utf8.h"
#include "browser/ErrorPage.h"
#include "browser/PageMemory.h"

#include <array>
#include <utility>

namespace zelvo {

namespace {

// The order here is the order of the sentences in the text. Flags 10 (2 + 8) give the wrong-host
// sentence, then the expired one.
constexpr std::array<std::pair<unsigned, std::string_view>, 7> kTlsSentences{{
    {kTlsUnknownIssuer, "The certificate is not signed by an authority this computer trusts."},
    {kTlsWrongHost, "The certificate belongs to a different site."},
    {kTlsNotYetValid, "The certificate is not valid yet."},
    {kTlsExpired, "The certificate has expired."},
    {kTlsRevoked, "The certificate has been revoked."},
    {kTlsInsecure, "The certificate uses an insecure algorithm."},
    {kTlsOtherError, "The certificate could not be checked."},
}};

// Title and body go in as markup, unescaped, and the title is used twice.
std::string page(std::string_view title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + std::string(title)
        + "</title>\n<style>body{font-family:sans-serif;margin:3em;color:#1c2733}code{word-break:break-all}</style>"
          "</head>\n<body><h1>"
        + std::string(title) + "</h1>\n" + body + "</body></html>\n";
}

std::string escaped(std::string_view text)
{
    return EscapeHtml(utf8::sanitize(text));
}

} // namespace

std::string tlsErrorText(unsigned flags)
{
    std::string text;
    for (const auto& [bit, sentence] : kTlsSentences) {
        // Bits outside the table are skipped, so a value such as 128 leaves the text empty and
        // gets the general sentence below.
        if (!(flags & bit))
            continue;
        if (!text.empty())
            text += ' ';
        text += sentence;
    }
    return text.empty() ? std::string("The certificate could not be checked.") : text;
}

std::string TlsErrorPage(std::string_view host, std::string_view address, unsigned flags)
{
    return page(kTlsErrorTitle,
                "<p>Zelvo stopped loading <code>" + escaped(address) + "</code> because the identity of <strong>"
                    + escaped(host) + "</strong> cannot be confirmed.</p>\n<p>" + escaped(tlsErrorText(flags))
                    + "</p>\n<p>Someone may be trying to read or change what you send to this site.</p>");
}

std::string CrashPage(std::string_view address, PageEnd end, std::uint64_t memoryCap)
{
    std::string why;
    switch (end) {
    case PageEnd::kCrashed: why = "The page stopped working."; break;
    case PageEnd::kStopped: why = "The page was stopped."; break;
    case PageEnd::kTooMuchMemory:
        why = "The page was stopped because it took more than " + memoryAmountText(memoryCap) + " of memory.";
        break;
    }
    return page(kCrashTitle,
                "<p>" + why
                    + " The other pane and the rest of Zelvo are not affected.</p>\n"
                      "<p>Press Refresh to load <code>"
                    + escaped(address) + "</code> again.</p>");
}

} // namespace zelvo
