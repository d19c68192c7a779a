#pragma once

namespace zelvo::ui {

// Installs Zelvo's look once per screen: the small sizes the windows were
// drawn for, in the desktop's own UI font, and the bookmark bars' title font.
void installStyles();

} // namespace zelvo::ui
