#pragma once

namespace zelvo::ui {

// Installs Zelvo's look once per screen: the small sizes the windows were
// drawn for, in the desktop's own UI font, and the bookmark bars' title font.
void installStyles();

// Adds a style sheet for every window of the default screen, above the theme.
// Returns false when there is no screen yet or the sheet does not parse.
bool addScreenStyles(const char* css);

} // namespace zelvo::ui
