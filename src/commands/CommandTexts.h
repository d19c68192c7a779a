/*
 * Holds the commands' wording as compile-time views over string literals, so nothing is built at
 * start-up and the text lasts for the whole program. The update texts are more than wording:
 * statusClickAction compares the panel's text with two of them, so they double as the panel's
 * state.
 */
#pragma once

#include <string_view>

// The fixed texts of the status bar commands, the submission rules dialog and
// the help window. Lines inside composed texts are separated by "\r".
namespace zelvo::texts {

inline constexpr std::string_view kMessageTitle = "Zelvo";
inline constexpr std::string_view kMailFailureTitle = "Zelvo QV";

inline constexpr std::string_view kNoUpdates = "No updates are available. Zelvo is up to date!";
inline constexpr std::string_view kClearBookmarksQuestion = "Are you sure you want to clear all of your bookmarks?";
inline constexpr std::string_view kNoMailClient = "No email client can be found.";

// The panel has to show this constant and kUpdateUnknown as they stand, letter case aside, or a
// click on it no longer finds its action.
inline constexpr std::string_view kUpdateAvailable = "Update available";
inline constexpr std::string_view kUpToDate = "Zelvo is up to date";
inline constexpr std::string_view kUpdateUnknown = "Update status unknown";
// Equals neither compared text, so a click before the first check leads to the up-to-date box.
inline constexpr std::string_view kStatusAtStart = "Status: Zelvo is up to date";

inline constexpr std::string_view kPageMailSubject = "You've gotta check this out.";
inline constexpr std::string_view kSubmissionSubject = "Dear sir, I want to place my link in Zelvo.";
// Ends in a blank because mailSignatureLine appends the product page directly.
inline constexpr std::string_view kSignaturePrefix = "Emailed from Zelvo QV at ";
inline constexpr std::string_view kSlogan = "The world's fastest browser, and it's free!";

inline constexpr std::string_view kQuickBookmarksCaption = "Quick Bookmarks";
inline constexpr std::string_view kRulesCaption = "The rules...sort of.";
inline constexpr std::string_view kRulesOkCaption = "&OK";
// HelpWindow passes data() of this view as a C string, which works because the view covers a whole
// literal and its terminating zero follows.
inline constexpr std::string_view kHelpCaption = "Help";
// Adjacent literals join without a separator, so each piece except the last ends in its own blank.
inline constexpr std::string_view kRules =
    "Get the exposure you want to thousands of users! Yup, you can post your website here for free, no "
    "strings attached. We like to try and keep it wholesome here so please, nothing obscene and no links to "
    "sites containing viruses, spyware, adware, etc. (All links will be verified). Please include a link and "
    "a graphic for the button and we'll work with it. Your link should be included in the Quick Bookmarks "
    "within a day or two provided it is accepted. When the status bar indicates an update is available, click "
    "the status bar and download it and your site should be there in the updated version of Zelvo. Since this "
    "is a free service and there is a limited amount of space, your button/link will eventually be rotated "
    "out. If it's rotated out, you can re-submit it back into the rotation. (This is a cool spot for your "
    "MySpace account and a photo of yourself). Good luck!";

} // namespace zelvo::texts
