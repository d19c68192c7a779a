#pragma once

namespace zelvo::ui {

// Pages word the text of some of the engine's own widgets: a tooltip (any
// element's title), the bubble of a form field's error message. The engine
// hands GTK the whole text, which GTK wraps and lays out whole: 2 MB of
// title held the window for over three minutes, 2 MB of error message for
// 2.3 s each time the page showed it. From this call on, no label of the
// program shows more than kLongestShownLabelChars characters and
// kMostShownLabelLines lines, and no tooltip more than
// kLongestShownTooltipChars and kMostShownTooltipLines.
void keepLabelsShort();

} // namespace zelvo::ui
