#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The text form shared by the data files: one value per line, every line
// ended by CR LF; a reader ends a line at CR or CR LF, a lone LF stays in the
// value. Files the Windows program wrote are in Windows-1252; Zelvo writes UTF-8.
namespace zelvo::datafile {

// A longer line keeps its first kMaxLineBytes (never half a character); the
// rest of it is skipped so the lines after it stay in place.
constexpr std::size_t kMaxLineBytes = 1u << 20;

// The file as UTF-8 text, at most maxBytes of it. NUL bytes are dropped; a
// file that is not valid UTF-8 is read as Windows-1252. Returns nothing when
// the file is missing or is not a regular file (a FIFO would block the reader).
// `windows1252`, when given, tells whether the file was read as Windows-1252.
std::optional<std::string> readText(const std::filesystem::path& path, std::size_t maxBytes,
                                    bool* windows1252 = nullptr);

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next line without its end; false when the text has no line left.
    bool next(std::string& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The first field of a line: leading and trailing spaces dropped, a value in
// double quotes loses them, an unquoted value ends at the first comma.
std::string firstField(std::string_view line);

// A whole number in a field (" 4 ", "-1"); nothing when the field is not one.
// Values beyond int's range are clamped.
std::optional<int> parseNumber(std::string_view field);

// Builds a file's content line by line.
class LineWriter {
public:
    // A one-line value. A CR would end the line early and shift every line
    // after it, so CRs are left out; a lone LF is kept, as the reader keeps it.
    void value(std::string_view text);
    // A value the reader's field rule must give back unchanged: quoted when
    // it has a comma or outer spaces.
    void field(std::string_view text);
    // " 4 ", "-1 ", or an empty line for an unset value.
    void number(std::optional<int> n);
    // Text written unchanged, its own CR LFs included, then CR LF.
    void text(std::string_view text);

    // The content, always valid UTF-8 (a stray byte would make the reader
    // take the whole file for Windows-1252).
    std::string take();

private:
    std::string out_;
};

} // namespace zelvo::datafile
