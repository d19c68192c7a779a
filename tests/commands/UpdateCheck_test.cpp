/*
 * Checks how the text of a status page becomes an update state, and how a state becomes a panel
 * text. The release number is read from up to three characters after the first P tag, or from
 * characters 3 to 5 when there is none. A page without a usable number gives Unknown. A click is
 * decided from the panel text alone, so a changed text has to be changed in the click lookup too.
 */
#include "commands/UpdateCheck.h"

#include "base/OutsideAddresses.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(UpdateCheck, StatusPageTable)
{
    struct Case {
        const char* source;
        UpdateState state;
    };
    // 124 counts as newer and 123 does not, so the limit lies between them. Digits are read up to
    // the first other character, which is why a leading blank or minus sign gives no number at
    // all.
    const Case cases[] = {
        {"<html><body><P>124</P></body></html>", UpdateState::UpdateAvailable},
        {"<html><body><P>123</P></body></html>", UpdateState::UpToDate},
        {"<html><body><P>099</P></body></html>", UpdateState::UpToDate},
        {"<html><body><p>124</p></body></html>", UpdateState::UpdateAvailable},
        {"<html><body><p>200<p>100</body></html>", UpdateState::UpdateAvailable}, // the first <P> counts
        {"<P>9</P>", UpdateState::UpToDate}, // "9</": the number is 9
        {"<P>12", UpdateState::UpToDate}, // text ends sooner
        {"<html><body>no paragraph</body></html>", UpdateState::Unknown},
        {"ab124 without paragraphs", UpdateState::UpdateAvailable}, // characters 3 to 5
        {"<P>abc</P>", UpdateState::Unknown},
        {"<P> 124</P>", UpdateState::Unknown}, // a blank is not a digit
        {"<P>-12</P>", UpdateState::Unknown},
        {"<P>", UpdateState::Unknown},
        {"", UpdateState::Unknown},
        {"<P>\xC3\xA9"
         "12</P>",
         UpdateState::Unknown},
        {"<P>\xD9\xA1\xD9\xA2\xD9\xA4", UpdateState::Unknown}, // Arabic-Indic digits are not ours
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkForUpdate(std::string_view(c.source)).state, c.state) << c.source;
    // Having no page at all gives the same state as an empty page.
    EXPECT_EQ(checkForUpdate(std::nullopt).state, UpdateState::Unknown);
}

TEST(UpdateCheck, CountsCharactersNotBytes)
{
    // Without "<P>", characters 3 to 5: the two leading characters are two bytes each.
    EXPECT_EQ(releaseNumberFromStatusPage("\xC3\xA9\xC3\xA9"
                                          "125x"),
              125);
    // Character 3 is the digit 1 and character 4 a letter, so reading stops there and the number
    // is 1.
    EXPECT_EQ(releaseNumberFromStatusPage("\xC3\xA9\xC3\xA9"
                                          "1\xC3\xA9"),
              1);
}

TEST(UpdateCheck, PanelTextsAndWidths)
{
    const UpdateStatus available = updateStatusFor(UpdateState::UpdateAvailable);
    EXPECT_EQ(available.text, "Update available");
    EXPECT_EQ(available.widthTwips, 2000);
    const UpdateStatus upToDate = updateStatusFor(UpdateState::UpToDate);
    EXPECT_EQ(upToDate.text, "Zelvo is up to date");
    EXPECT_EQ(upToDate.widthTwips, 2100);
    EXPECT_EQ(updateStatusFor(UpdateState::Unknown).text, "Update status unknown");
}

TEST(UpdateCheck, LargePageIsReadInOnePass)
{
    // 50 MiB of filler come before the paragraph, so finding it takes a search of the whole page.
    // Cutting the page back to that size removes the paragraph, and characters 3 to 5 are then
    // xxx, which is no number.
    std::string page(50u << 20, 'x');
    page += "<p>124</p>";
    EXPECT_EQ(checkForUpdate(std::string_view(page)).state, UpdateState::UpdateAvailable);
    page.resize(50u << 20);
    EXPECT_EQ(checkForUpdate(std::string_view(page)).state, UpdateState::Unknown);
}

TEST(UpdateCheck, StatusClick)
{
    struct Case {
        const char* text;
        StatusClickAction action;
    };
    // Case is ignored but blanks count: with one at the end, the first text no longer matches and
    // leads to the up-to-date box.
    const Case cases[] = {
        {"Update available", StatusClickAction::DownloadUpdate},
        {"UPDATE AVAILABLE", StatusClickAction::DownloadUpdate},
        {"Update status unknown", StatusClickAction::CheckAgain},
        {"Zelvo is up to date", StatusClickAction::ShowUpToDateBox},
        {"Status: Zelvo is up to date", StatusClickAction::ShowUpToDateBox},
        {"Update available ", StatusClickAction::ShowUpToDateBox},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusClickAction(c.text), c.action) << c.text;
}

TEST(UpdateCheck, AddressesOnTheMakersSite)
{
    OutsideAddresses addresses;
    addresses.makerSite = "http://127.0.0.1:8080/";
    EXPECT_EQ(statusPageAddress(addresses), "http://127.0.0.1:8080/ZelvoStatus.htm");
    EXPECT_EQ(updateArchiveAddress(addresses), "http://127.0.0.1:8080/ZelvoQV.zip");
}

} // namespace
} // namespace zelvo
