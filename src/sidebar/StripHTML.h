#pragma once

#include <string>

namespace zelvo {

// Turns feed text into plain text: removes markup tags, then replaces a fixed
// list of character entities ("&quot;", "&amp;", ...), turns line feeds into
// blanks, halves runs of blanks once, and turns every other "&" into "+".
//
// A "<" with no ">" anywhere after it takes only the character after it along
// (a whole UTF-8 character, never a single byte), so valid UTF-8 in gives
// valid UTF-8 out. Runs in linear time.
std::string StripHTML(const std::string& html);

} // namespace zelvo
