#include "sidebar/StripHTML.h"

#include "base/Utf8.h"

#include <string_view>

namespace zelvo {

namespace {

bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix)
{
    return text.size() - pos >= prefix.size() && utf8::equalsNoCase(text.substr(pos, prefix.size()), prefix);
}

// A tag runs from "<" to the first ">" after it. Once no ">" is left, every
// "<" takes just the next character with it. Removing a tag never changes the
// text after it, so one scan with a cached position of the next ">" gives the
// same result as removing tags one by one and searching again.
std::string removeTags(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t nextClose = s.find('>');
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t open = s.find('<', pos);
        out.append(s.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos));
        if (open == std::string_view::npos)
            break;
        if (nextClose != std::string_view::npos && nextClose < open)
            nextClose = s.find('>', open + 1);
        pos = nextClose != std::string_view::npos ? nextClose + 1 : open + 1 + utf8::sequenceLength(s, open + 1);
    }
    return out;
}

struct Entity {
    std::string_view find;
    std::string_view replacement;
};

// The quotes and apostrophe entities, then "#151;" (matched without its "&").
// None of these can overlap another or be made by a replacement, so one scan
// does them all.
std::string replaceQuotesAndDash(std::string_view s)
{
    static constexpr Entity kQuotes[] = {{"&quot;", "\""}, {"&#039;", "'"}, {"&#8220;", "\""}, {"&#8221;", "\""}};
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t hit = pos;
        while (hit < s.size() && s[hit] != '&' && s[hit] != '#')
            ++hit;
        out.append(s.substr(pos, hit - pos));
        if (hit == s.size())
            break;
        pos = hit + 1;
        if (s[hit] == '#') {
            if (startsWithNoCase(s, hit, "#151;"))
                pos = hit + 5;
            else
                out += '#';
            continue;
        }
        std::string_view replacement = "&";
        for (const Entity& e : kQuotes) {
            if (startsWithNoCase(s, hit, e.find)) {
                replacement = e.replacement;
                pos = hit + e.find.size();
                break;
            }
        }
        out.append(replacement);
    }
    return out;
}

// What is left of the rows, run on the text after "#151;" went: every "&"
// becomes one of "$", "'" or "+" (a whole entity or the "&" alone), and line
// feeds become blanks with every pair of blanks then made one, so a run of n
// blanks and line feeds becomes (n + 1) / 2 blanks. These touch disjoint
// characters, so their order among themselves does not matter.
std::string replaceRest(std::string_view s)
{
    static constexpr Entity kAmpersands[] = {{"&#36;", "$"}, {"&#8217;", "'"}, {"&#38;", "+"}, {"&amp;", "+"}};
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        // A blank alone is kept as it is ((1 + 1) / 2 is 1): only an "&", a
        // line feed or two blanks in a row end the stretch copied whole.
        std::size_t hit = pos;
        while (hit < s.size()) {
            const char ch = s[hit];
            if (ch == '&' || ch == '\n'
                || (ch == ' ' && hit + 1 < s.size() && (s[hit + 1] == ' ' || s[hit + 1] == '\n')))
                break;
            ++hit;
        }
        out.append(s.substr(pos, hit - pos));
        if (hit == s.size())
            break;
        if (s[hit] != '&') {
            const std::size_t end = std::min(s.find_first_not_of(" \n", hit), s.size());
            out.append((end - hit + 1) / 2, ' ');
            pos = end;
            continue;
        }
        std::string_view replacement = "+";
        pos = hit + 1;
        for (const Entity& e : kAmpersands) {
            if (startsWithNoCase(s, hit, e.find)) {
                replacement = e.replacement;
                pos = hit + e.find.size();
                break;
            }
        }
        out.append(replacement);
    }
    return out;
}

} // namespace

std::string StripHTML(const std::string& html)
{
    return replaceRest(replaceQuotesAndDash(removeTags(html)));
}

} // namespace zelvo
