#include "browser/ScriptDialogText.h"

#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

std::string lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += (i > 1 ? "\n" : "") + std::to_string(i);
    return text;
}

TEST(ScriptDialogText, MessagesAreCutToWhatTheStripShows)
{
    const std::string thousandAccents = [] {
        std::string s;
        for (std::size_t i = 0; i < kLongestDialogMessageChars; ++i)
            s += "\u00e9";
        return s;
    }();
    const struct {
        const char* what;
        std::string message;
        std::string shown;
    } cases[] = {
        {"short", "Saved.", "Saved."},
        {"empty", "", ""},
        {"exactly the longest, in two-byte characters", thousandAccents, thousandAccents},
        {"one character too long", thousandAccents + "x", thousandAccents + "\u2026"},
        {"the most lines", lines(12), lines(12)},
        {"one line too many", lines(13), lines(12) + "\u2026"},
        {"a trailing break after the last line", lines(12) + "\n", lines(12) + "\u2026"},
        {"not UTF-8", "caf\xe9", "caf\ufffd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownDialogMessage(c.message), c.shown);
    }
}

TEST(ScriptDialogText, AHugeMessageKeepsItsStartWholeCharactersOnly)
{
    std::string huge;
    for (int i = 0; i < 500000; ++i)
        huge += "\u20ac "; // three bytes and a blank
    const std::string shown = shownDialogMessage(huge);
    EXPECT_TRUE(utf8::isValid(shown));
    EXPECT_EQ(utf8::length(shown), kLongestDialogMessageChars + 1);
    EXPECT_EQ(shown.substr(0, 8), "\u20ac \u20ac ");
}

TEST(ScriptDialogText, PromptTextIsOneCappedLineAndTheHeadingNamesTheSite)
{
    EXPECT_EQ(shownPromptText("two\nlines\tand\rtab"), "two lines and tab");
    EXPECT_EQ(utf8::length(shownPromptText(std::string(5000, 'a'))), kLongestPromptTextChars);
    EXPECT_EQ(dialogHeading("https://a.example"), "The page at https://a.example says:");
    EXPECT_EQ(dialogHeading(""), "This page says:");
    EXPECT_EQ(dialogHeading("null"), "This page says:");
    EXPECT_EQ(leavePageQuestion("http://127.0.0.1:8080"),
              "The page at http://127.0.0.1:8080 asks whether you want to "
              "leave it. What you entered on it may be lost.");
}

} // namespace
} // namespace zelvo
