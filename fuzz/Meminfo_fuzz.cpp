// The /proc/meminfo reader and the meter it feeds: any text gives a sane
// reading or none, and any reading gives sane bars and captions.
#include "FuzzSupport.h"

#include "sidebar/MemoryMeter.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace zelvo;

namespace {

void checkView(const MemoryMeterView& view)
{
    fuzz::check(view.inUseBarTwips >= 0 && view.inUseBarTwips <= kFullBarTwips, "in-use bar within the meter");
    fuzz::check(view.freeBarTwips >= 0 && view.freeBarTwips <= kFullBarTwips, "free bar within the meter");
    // Needed besides the two checks above: each bar could be within the meter while both together
    // run past its end.
    fuzz::check(view.inUseBarTwips + view.freeBarTwips <= kFullBarTwips, "bars fit the meter together");
    fuzz::check(!view.inUseText.empty() && view.inUseText.back() == '%', "in-use text is a percentage");
    // A search for the sign catches a negative value wherever it stands in the text, without
    // reading the number back.
    fuzz::check(view.inUseText.find('-') == std::string::npos && view.freeText.find('-') == std::string::npos,
                "no negative percentage");
    fuzz::check(view.inUseCaption.ends_with(" MB") && view.inUseCaption.find('-') == std::string::npos,
                "in-use caption is whole megabytes", view.inUseCaption);
    fuzz::check(view.freeCaption.find('-') == std::string::npos, "free caption is never negative", view.freeCaption);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto status = parseMeminfo(fuzz::bytesOf(data, size));
    if (status) {
        // Has to come before the load is recomputed, because the unsigned subtraction there would
        // wrap if more were available than the total.
        fuzz::check(status->totalBytes > 0 && status->availableBytes <= status->totalBytes, "available within total");
        fuzz::check(status->load >= 0 && status->load <= 100, "load is a percentage");
        // The load is recomputed from whole units of 1024 bytes and rounded down. With 3072 bytes
        // in total and 1024 available this gives 3 and 1, and (3 - 1) * 100 / 3 is 66.
        const std::uint64_t total = status->totalBytes / 1024, avail = status->availableBytes / 1024;
        fuzz::check(static_cast<std::uint64_t>(status->load) == (total - avail) * 100 / total, "load is truncated");
        checkView(memoryMeterView(*status));
    }

    // Any reading at all, however damaged, still draws a sane meter.
    FuzzedDataProvider provider(data, size);
    // These values bypass parseMeminfo, so the load may be negative or above 100, the total may be
    // 0 and more may be available than the total. The order in which they are drawn decides what a
    // saved input means. Input that runs out still gives a reading, as ConsumeIntegral then
    // returns the type's smallest value.
    MemoryStatus raw;
    raw.load = provider.ConsumeIntegral<int>();
    raw.totalBytes = provider.ConsumeIntegral<std::uint64_t>();
    raw.availableBytes = provider.ConsumeIntegral<std::uint64_t>();
    checkView(memoryMeterView(raw));
    return 0;
}
