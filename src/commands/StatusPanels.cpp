/*
 * Describes the status bar's panels and maps a clicked panel's key to its command. The two tables
 * are tied only by the key text, so a key renamed in one and not in the other makes the click
 * yield None.
 */
#include "commands/StatusPanels.h"

#include "base/Utf8.h"
#include "commands/CommandTexts.h"

#include <utility>

namespace zelvo {

// The leading number is written by hand and counts from 1, so panel 5 is array element 4. If
// panels move, kProgressPanelIndex and kUpdateStatusPanelIndex have to follow.
const std::array<StatusPanel, kStatusPanelCount>& statusPanels()
{
    // The status panel starts 2100 wide, the width of its up-to-date text.
    static constexpr std::array<StatusPanel, kStatusPanelCount> kPanels = {{
        {1, "ClearBooks", "Clear Bookmarks ", "Click here to erase all saved bookmarks", 1860},
        {2, "Internet", "Internet Options ", "Click here to change all internet options", 1890},
        {3, "Email", "Email Page", "Click here to email the current web page", 1200},
        {4, "QL", "Quick Bookmarks", "Click here for Quick Bookmarks", 1620},
        {5, "PBar", "", "Loading web page", 10105},
        {6, "Status", texts::kStatusAtStart, "Click here to download updates if needed", 2100},
        {7, "Donate", "Tip Jar", "Thank you so much for your support", 1000},
        {8, "Help", "Help", "Click for help", 900},
    }};
    return kPanels;
}

StatusCommand commandForPanelKey(std::string_view key)
{
    // Some keys differ in case from the panel table, "ql" for "QL" and "Clearbooks" for
    // "ClearBooks", so the comparison must ignore case. No key occurs twice, so the order does not
    // affect the result.
    static constexpr std::pair<std::string_view, StatusCommand> kOrder[] = {
        {"ql", StatusCommand::QuickBookmarks},         {"Help", StatusCommand::Help},
        {"Internet", StatusCommand::InternetOptions},  {"Donate", StatusCommand::TipJar},
        {"Email", StatusCommand::EmailPage},           {"Status", StatusCommand::UpdateStatus},
        {"Clearbooks", StatusCommand::ClearBookmarks},
    };
    for (const auto& [value, command] : kOrder) {
        if (utf8::equalsNoCase(key, value))
            return command;
    }
    return StatusCommand::None;
}

} // namespace zelvo
