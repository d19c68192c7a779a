/*
 * Checks that a control's position and size become whole pixels by rounding.
 */
#include "browser/WindowControls.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(WindowControls, ControlLandsOnTheScreenWithEveryEdgeRoundedAlone)
{
    Control brw1;
    brw1.left = 2580;
    brw1.top = 500;
    brw1.width = 9180;
    brw1.height = 10345;
    // The numbers work out as division by 15: 500 gives 33.3, so 33, and 10345 gives 689.7, so
    // 690.
    EXPECT_EQ(toPixelRect(brw1), (PixelRect{172, 33, 612, 690}));
}

} // namespace
} // namespace zelvo
