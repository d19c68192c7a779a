#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 helpers shared by everything that counts characters. A "character"
// here is a Unicode code point.
namespace zelvo::utf8 {

bool isValid(std::string_view text);

// Bytes of the code point starting at text[pos] (1 for a stray byte), so a
// scan never stops inside a character even on damaged input.
std::size_t sequenceLength(std::string_view text, std::size_t pos);

// Number of code points; each invalid byte counts as one.
std::size_t length(std::string_view text);

// Byte offset of the code point with the given zero-based index, or
// text.size() when the text is shorter.
std::size_t offsetOf(std::string_view text, std::size_t charIndex);

// The first n code points (the whole text when it is shorter).
std::string_view left(std::string_view text, std::size_t n);

// Code points [start, start + count) by zero-based index.
std::string_view mid(std::string_view text, std::size_t start, std::size_t count = std::string_view::npos);

// Valid UTF-8 for any input: invalid bytes become U+FFFD.
std::string sanitize(std::string_view text);

// Text from a file the Windows program may have written: valid UTF-8 stays
// as it is, anything else is read as Windows-1252.
std::string fromLegacyBytes(std::string_view bytes);

// Upper-cases the first code point (ASCII and Latin-1 letters, plus anything
// ICU knows) and keeps the rest.
std::string capitalizeFirst(std::string_view text);

// ASCII-only case folding, enough for the fixed texts the program searches for.
std::string asciiLower(std::string_view text);

// Case-insensitive (ASCII) search; returns npos when absent.
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace zelvo::utf8
