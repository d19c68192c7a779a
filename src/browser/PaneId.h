#pragma once

namespace zelvo {

// Top is brw1 with Add1, tb1, up1/down1, brw1timer, BM1 and TopBar; Bottom is
// brw2 with Add2, tb2, up2/down2, brw2timer, BM2 and BottomBar.
enum class PaneId { Top, Bottom };

} // namespace zelvo
