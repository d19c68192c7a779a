#include "browser/BrowsingPages.h"
#include "browser/PageMemory.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

constexpr std::uint64_t kMB = 1ull << 20;
constexpr std::uint64_t kGB = 1ull << 30;

TEST(PageMemory, APageMayHoldHalfTheMachineAndNeverMoreThanFourGigabytes)
{
    const struct {
        std::uint64_t physical;
        std::uint64_t cap;
    } cases[] = {
        {0, 4 * kGB}, // not known
        {2 * kGB, 1 * kGB}, {6 * kGB, 3 * kGB}, {8 * kGB, 4 * kGB}, {64 * kGB, 4 * kGB}, {1536 * kMB, 768 * kMB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageMemoryCapFor(c.physical), c.cap) << c.physical;
}

TEST(PageMemory, AmountsReadAsAPersonSaysThem)
{
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {300 * kMB, "300 MB"},     {768 * kMB, "768 MB"}, {kGB - 1, "1023 MB"},    {kGB, "1 GB"},
        {kGB + kGB / 2, "1.5 GB"}, {4 * kGB, "4 GB"},     {4 * kGB - 1, "3.9 GB"}, {12 * kGB + kGB / 4, "12.2 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoryAmountText(c.bytes), c.text) << c.bytes;
}

TEST(PageMemory, TheEndedPageSaysItTookTooMuch)
{
    const std::string page = CrashPage("http://x/", PageEnd::kTooMuchMemory, 4 * kGB);
    EXPECT_NE(page.find("stopped because it took more than 4 GB of memory"), std::string::npos);
    EXPECT_NE(page.find("Refresh"), std::string::npos);
    EXPECT_EQ(CrashPage("http://x/", PageEnd::kCrashed).find("memory"), std::string::npos);
}

} // namespace
} // namespace zelvo
