#pragma once

// A word-for-word transcription of the markup cleaner: remove one tag, search
// again from where it began; then each replacement row over the whole text.
// Quadratic on purpose; the tests and the benchmark hold the fast one against it.

#include "base/Utf8.h"

#include <string>
#include <string_view>

namespace zelvo::test {

inline std::string replaceNoCaseReference(const std::string& text, std::string_view find, std::string_view with)
{
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = utf8::findNoCase(text, find, pos)) != std::string::npos; pos = hit + find.size())
        out.append(text, pos, hit - pos).append(with);
    return out.append(text, pos, std::string::npos);
}

inline std::string stripHtmlReference(const std::string& html)
{
    std::string s = html;
    std::size_t r = 0;
    for (std::size_t p; (p = s.find('<', r)) != std::string::npos; r = p) {
        std::size_t q = s.find('>', p + 1);
        // Without a ">", the "<" and the one character after it go.
        if (q == std::string::npos)
            q = p + utf8::sequenceLength(s, p + 1);
        s.erase(p, q - p + 1);
    }
    static constexpr std::string_view kRows[][2] = {
        {"&quot;", "\""}, {"&#039;", "'"}, {"&#8220;", "\""}, {"&#8221;", "\""}, {"#151;", ""},  {"&#36;", "$"},
        {"&#8217;", "'"}, {"\n", " "},     {"  ", " "},       {"&#38;", "+"},    {"&amp;", "+"}, {"&", "+"},
    };
    for (const auto& row : kRows)
        s = replaceNoCaseReference(s, row[0], row[1]);
    return s;
}

} // namespace zelvo::test
