#include "browser/ProgressBarModel.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zelvo {

bool ProgressBarModel::setValue(long long value)
{
    if (value < kMin || value > kMax)
        return false;
    value_ = static_cast<int>(value);
    return true;
}

void ProgressBarModel::Apply(int progress, int progressMax)
{
    setValue(progress);
    if (progress == -1)
        setValue(0);
    if (progress <= 0 || progressMax <= 0)
        return;
    // The product is a 32-bit integer: one that overflows skips the statement.
    const std::int64_t product = static_cast<std::int64_t>(progress) * 100;
    if (product > std::numeric_limits<std::int32_t>::max())
        return;
    // Assigning the quotient to the integer value rounds half to even.
    const double share = std::nearbyint(static_cast<double>(product) / static_cast<double>(progressMax));
    if (share >= kMin && share <= kMax)
        setValue(static_cast<long long>(share));
}

} // namespace zelvo
