/*
 * Supplies the fixed table of picture buttons and the arithmetic that centres one window over
 * another. Two helpers build the table's entries, turning a row and column into a position in
 * twips; one gives the button an address to open, the other leaves the address empty and selects
 * the submission rules. The table is built at compile time and returned by reference, so callers
 * share one copy that is never freed.
 */
#include "commands/QuickBookmarks.h"

#include <cmath>

namespace zelvo {

namespace {

// Columns step by 1995, 1980 and 1995 twips against a button width of 2000, so neighbours overlap
// by 5 or 20. The last column ends at 7970, 5 beyond the client width.
constexpr int kColumnLeft[] = {0, 1995, 3975, 5970};
// With a button height of 555, rows 0 to 2 just touch. From row 3 on each row overlaps the one
// above by 15 or 30 twips: row 2 ends at 1665 and row 3 starts at 1650.
constexpr int kRowTop[] = {0, 555, 1110, 1650, 2175, 2700, 3240};

// Row and column index the position tables directly; row 2, column 1 gives left 1995 and top 1110.
// In the constexpr table below, an index out of range does not compile.
constexpr QuickBookmarkButton site(std::string_view name, int row, int column, std::string_view tooltip,
                                   std::string_view address)
{
    return {name, row, column, kColumnLeft[column], kRowTop[row], tooltip, QuickBookmarkAction::OpenSite, address};
}

constexpr QuickBookmarkButton submission(std::string_view name, int row, int column, std::string_view tooltip)
{
    return {name, row, column, kColumnLeft[column], kRowTop[row], tooltip, QuickBookmarkAction::ShowSubmissionRules,
            {}};
}

int centred(int mainStart, int mainSize, int ownSize)
{
    // Halving as doubles leaves the rounding to the end: sizes 101 and 50 give 50.5 - 25 = 25.5,
    // and lround makes that 26. Halves round away from zero, so a window larger than the main one,
    // 101 over 50, gets -26 and starts before the main window's edge.
    return mainStart + static_cast<int>(std::lround(mainSize / 2.0 - ownSize / 2.0));
}

} // namespace

// The entry count must match kQuickBookmarkButtonCount: an extra entry does not compile, but a
// missing one leaves a nameless button at position 0, 0.
const std::array<QuickBookmarkButton, kQuickBookmarkButtonCount>& quickBookmarkButtons()
{
    // Sites that moved or closed point at their nearest living successor.
    static constexpr std::array<QuickBookmarkButton, kQuickBookmarkButtonCount> kButtons = {{
        site("cmdNews", 0, 0, "All the news", "https://www.cnn.com"),
        site("cmdTV", 0, 1, "See the real news", "https://www.drudgereport.com"),
        site("cmdamazon", 0, 2, "Read a book instead of your computer", "https://www.amazon.com"),
        submission("Command3", 0, 3, "Get your site here now!"),
        site("cmdsports", 1, 0, "Get the scores now", "https://www.espn.com"),
        site("cmdtlc", 1, 1, "Learn about the world around you", "https://www.tlc.com"),
        site("cmdMusic", 1, 2, "Rock forever", "https://www.rollingstone.com"),
        site("cmdlife", 1, 3, "Know everything", "https://www.refdesk.com"),
        site("cmdW", 2, 0, "Will it rain?", "https://weather.com"),
        site("cmdbb", 2, 1, "Best deals on the web", "https://www.bestbuy.com"),
        site("cmdtime", 2, 2, "Get the in-depth story", "https://time.com"),
        site("cmdfood", 2, 3, "Food does have flavor", "https://www.foodnetwork.com"),
        site("cmdJob", 3, 0, "Get that tech job", "https://www.dice.com"),
        site("cmdFree", 3, 1, "Get the latest software", "https://flathub.org"),
        site("cmdWow", 3, 2, "Discover new music from independent artists", "https://bandcamp.com"),
        site("cmdKelvane", 3, 3, "Explore the library of the Internet", "https://archive.org"),
        site("cmdmovie", 4, 0, "Get off the computer for a change and see a movie", "https://www.fandango.com"),
        site("cmdMD", 4, 1, "Cheaper than going to the doctor", "https://www.webmd.com"),
        site("cmdEd", 4, 2, "Learn something for a change", "https://www.discovery.com"),
        site("cmdectv", 4, 3, "Meet people who share your interests", "https://www.meetup.com"),
        site("cmdNYT", 5, 0, "Not too bad, usually", "https://www.nytimes.com"),
        site("cmdMSN", 5, 1, "Any place better?", "https://www.msn.com"),
        site("cmdMS", 5, 2, "The Bible", "https://www.microsoft.com"),
        site("cmdWT", 5, 3, "The real news", "https://www.washingtontimes.com"),
        submission("Command1", 6, 0, "Get your site here now!"),
        submission("Command2", 6, 1, "Here too"),
        site("cmdEnt", 6, 2, "Nothing but games.", "https://www.gamespot.com"),
        submission("Command4", 6, 3, "Don't forget me"),
    }};
    return kButtons;
}

WindowPlace centreOver(int mainLeft, int mainTop, int mainWidth, int mainHeight, int ownWidth, int ownHeight)
{
    return {centred(mainLeft, mainWidth, ownWidth), centred(mainTop, mainHeight, ownHeight)};
}

} // namespace zelvo
