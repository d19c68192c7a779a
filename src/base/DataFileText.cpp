/*
 * Turns the bytes of a data file into UTF-8 lines and values, and values back into lines. Reading
 * goes from readText, which caps and decodes the file, to LineReader, which cuts it into lines,
 * and on to firstField and parseNumber for a line's value. LineWriter gathers its lines in one
 * string until take hands them over. Reader and writer depend on the same line ends and quotes, so
 * a change to one side needs a matching change to the other.
 */
#include "base/DataFileText.h"

#include "base/Text.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo::datafile {

namespace {

// Reads up to maxBytes of a regular file; sets `cut` when more was there.
bool readRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out, bool& cut)
{
    // O_NONBLOCK keeps open from waiting on a FIFO. The type is then checked on the open
    // descriptor, so it is the type of the very file that gets read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The extra byte shows whether the file goes past the cap: with maxBytes 10 and a 25-byte
    // file, 11 bytes are read, cut becomes true and 10 are kept.
    out.resize(std::min<std::size_t>(maxBytes + 1, static_cast<std::size_t>(st.st_size) + 1));
    std::size_t got = 0;
    while (got < maxBytes + 1) {
        if (got == out.size())
            out.resize(std::min(maxBytes + 1, out.size() * 2 + 4096));
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    cut = got > maxBytes;
    out.resize(std::min(got, maxBytes));
    return true;
}

std::size_t expectedSequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

// A cap may cut the last character of a UTF-8 file in half; without this the
// whole file would be taken for Windows-1252.
void dropUnfinishedCharacter(std::string& text)
{
    std::size_t lead = text.size();
    // Four steps back are enough for the longest UTF-8 character. For "a" followed by E2 82, lead
    // stops at 1, where three bytes are expected and two are there, so only "a" stays.
    for (int back = 0; back < 4 && lead > 0; ++back) {
        --lead;
        if ((static_cast<unsigned char>(text[lead]) & 0xC0) != 0x80)
            break;
    }
    if (lead < text.size() && expectedSequenceLength(static_cast<unsigned char>(text[lead])) > text.size() - lead)
        text.resize(lead);
}

// Longest prefix of at most maxBytes that does not end inside a character.
std::size_t characterBoundaryAtOrBefore(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = std::min(maxBytes, text.size());
    // text[end] is the first byte left out; if it continues a character, the cut would split it.
    // "aé" with a limit of 2 goes back to 1.
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

} // namespace

std::optional<std::string> readText(const std::filesystem::path& path, std::size_t maxBytes, bool* windows1252)
{
    std::string bytes;
    bool cut = false;
    if (!readRegularFile(path, maxBytes, bytes, cut))
        return std::nullopt;
    if (cut)
        dropUnfinishedCharacter(bytes);
    std::erase(bytes, '\0');
    if (windows1252)
        *windows1252 = !utf8::isValid(bytes);
    return utf8::fromLegacyBytes(bytes);
}

bool LineReader::next(std::string& line)
{
    // A final CR LF adds no empty line: "a\r\nb\r\n" gives "a" and "b".
    if (pos_ >= text_.size())
        return false;
    std::size_t end = text_.find('\r', pos_);
    if (end == std::string_view::npos)
        end = text_.size();
    const std::string_view whole = text_.substr(pos_, end - pos_);
    line.assign(whole.substr(0, characterBoundaryAtOrBefore(whole, kMaxLineBytes)));
    // Without a CR this lands one past the end, which the check at the top also takes as finished.
    pos_ = end + 1;
    if (pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    return true;
}

std::string firstField(std::string_view line)
{
    line = text::trim(line);
    if (!line.empty() && line.front() == '"') {
        line.remove_prefix(1);
        // Text after the closing quote is ignored; with no closing quote, the rest of the line is
        // the value.
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(text::trim(line.substr(0, line.find(','))));
}

std::optional<int> parseNumber(std::string_view field)
{
    field = text::trim(field);
    // from_chars accepts a minus sign but no plus sign.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Leftover characters rule a number out, so "12a" gives nothing. A number too big for long
    // long still has all its digits consumed and goes on to the range check below.
    if (field.empty() || end != field.data() + field.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return field.front() == '-' ? INT_MIN : INT_MAX;
    if (ec != std::errc())
        return std::nullopt;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void LineWriter::value(std::string_view text)
{
    for (char c : text)
        if (c != '\r')
            out_ += c;
    out_ += "\r\n";
}

void LineWriter::field(std::string_view text)
{
    const bool needsQuotes = text.find(',') != std::string_view::npos
        || (!text.empty()
            && (text::isOneOf(text.front(), text::kBlanks) || text::isOneOf(text.back(), text::kBlanks)
                || text.front() == '"'));
    if (!needsQuotes)
        return value(text);
    out_ += '"';
    // firstField ends a quoted value at the next quote, so a quote inside would cut it short.
    for (char c : text)
        if (c != '\r' && c != '"')
            out_ += c;
    out_ += "\"\r\n";
}

void LineWriter::number(std::optional<int> n)
{
    // parseNumber trims these blanks off again and reads the empty line as no value.
    if (n)
        out_ += (*n < 0 ? "" : " ") + std::to_string(*n) + " ";
    out_ += "\r\n";
}

void LineWriter::text(std::string_view text)
{
    out_ += text;
    out_ += "\r\n";
}

std::string LineWriter::take()
{
    std::string content = std::move(out_);
    // A moved-from string has unspecified content; clearing it lets the writer start afresh.
    out_.clear();
    return utf8::isValid(content) ? content : utf8::sanitize(content);
}

} // namespace zelvo::datafile
