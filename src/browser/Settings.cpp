#include "browser/Settings.h"

#include "base/AtomicFile.h"
#include "base/DataDirectory.h"
#include "base/DataFileText.h"
#include "base/Text.h"
#include "base/Utf8.h"

#include <array>
#include <charconv>
#include <utility>

namespace zelvo {

namespace {

constexpr std::size_t kMaxSettingsBytes = 256u << 10;
constexpr std::size_t kMaxFeedAddressBytes = 2048;

// One row of the settings table. parse has to accept what format returns for a default Settings,
// because parseLine restores a default by passing it through both.
struct Key {
    std::string_view name;
    bool (*parse)(Settings&, std::string_view value); // false: damaged, keep the default
    std::string (*format)(const Settings&);
    bool omitWhenEmpty = false; // an empty value is the default: no line
};

bool parseHomePage(Settings& s, std::string_view v)
{
    // An empty home page counts as damaged, so parseLine puts the bundled start page back.
    if (v.empty())
        return false;
    s.homePage = std::string(v);
    return true;
}

bool parseJavascript(Settings& s, std::string_view v)
{
    // The match is exact: "On" or "1" is damaged, not a second spelling.
    if (v != "on" && v != "off")
        return false;
    s.javascriptEnabled = v == "on";
    return true;
}

bool parseCookies(Settings& s, std::string_view v)
{
    const auto policy = cookiePolicyFromName(v);
    if (policy)
        s.cookiePolicy = *policy;
    return policy.has_value();
}

bool parseTextSize(Settings& s, std::string_view v)
{
    int level = -1;
    // The end pointer has to reach the end of the value, otherwise "3x" would pass as 3. An empty
    // value fails with an error code, and "-1" is read but falls to the range check.
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
    if (ec != std::errc() || end != v.data() + v.size() || level < Settings::kMinTextSize
        || level > Settings::kMaxTextSize)
        return false;
    s.textSizeLevel = level;
    return true;
}

// The row is a template argument rather than a captured value because Key holds plain function
// pointers, which cannot carry a row number.
template <std::size_t Row>
bool parseNewsFeed(Settings& s, std::string_view v)
{
    // Empty has to pass: it means the category's default address, and it is also what parseLine
    // sends to reset a damaged line.
    if (!v.empty() && !feedAddressProblem(v).empty())
        return false;
    s.newsFeeds[Row] = std::string(v);
    return true;
}

template <std::size_t Row>
std::string formatNewsFeed(const Settings& s)
{
    return s.newsFeeds[Row];
}

// The position gives the row, so "news_feed_1" belongs to newsFeeds[0] and "news_feed_12" to
// newsFeeds[11].
constexpr std::string_view kNewsFeedKeys[kNewsFeedCount] = {
    "news_feed_1", "news_feed_2", "news_feed_3", "news_feed_4",  "news_feed_5",  "news_feed_6",
    "news_feed_7", "news_feed_8", "news_feed_9", "news_feed_10", "news_feed_11", "news_feed_12",
};

// Builds the table at compile time, 4 + 12 = 16 rows. The 4 has to equal the number of rows
// written out by hand: a larger number would leave rows with null function pointers, which
// formatSettings would call.
template <std::size_t... Rows>
constexpr auto makeKeys(std::index_sequence<Rows...>)
{
    return std::array<Key, 4 + sizeof...(Rows)>{{
        {"home_page", parseHomePage, [](const Settings& s) { return s.homePage; }},
        {"javascript", parseJavascript,
         [](const Settings& s) { return std::string(s.javascriptEnabled ? "on" : "off"); }},
        {"cookies", parseCookies, [](const Settings& s) { return std::string(cookiePolicyName(s.cookiePolicy)); }},
        {"text_size", parseTextSize, [](const Settings& s) { return std::to_string(s.textSizeLevel); }},
        Key{kNewsFeedKeys[Rows], parseNewsFeed<Rows>, formatNewsFeed<Rows>, true}...,
    }};
}

// Every setting in one place: its key, how it is read and how it is written.
constexpr auto kKeys = makeKeys(std::make_index_sequence<kNewsFeedCount>());

// Only text is folded to lower case, so prefix has to be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i])
            return false;
    }
    return true;
}

// A file edited on Windows may end its lines with CR.
std::string_view trim(std::string_view s)
{
    return text::trimBack(text::trimFront(s), " \t\r");
}

// The backslash is escaped too, so that a value holding a backslash followed by the letter n is
// not read back as a line feed.
std::string escape(std::string_view value)
{
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> unescape(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none,
        // which makes the value damaged.
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

const Key* findKey(std::string_view name)
{
    for (const Key& key : kKeys)
        if (key.name == name)
            return &key;
    return nullptr;
}

// Splits at the first '=', so a value may contain more of them. When a key occurs twice the later
// line wins, even a damaged one: "text_size=3" followed by "text_size=9" ends at the default 2.
void parseLine(std::string_view line, SettingsText& out)
{
    const std::size_t eq = line.find('=');
    const Key* key = eq == std::string_view::npos ? nullptr : findKey(trim(line.substr(0, eq)));
    if (!key) {
        // Blank lines are dropped here and do not come back on the next save.
        if (!trim(line).empty())
            out.otherLines.emplace_back(trim(line));
        return;
    }
    // Trimming comes before unescaping, so a real CR at the line's end is removed while an escaped
    // \r inside the value survives.
    const auto value = unescape(trim(line.substr(eq + 1)));
    if (!value || !key->parse(out.settings, *value))
        key->parse(out.settings, key->format(Settings{}));
}

} // namespace

// Returns the first problem found, as a sentence. The scheme is tested first because rest, from
// which the host is cut, begins right after it.
std::string feedAddressProblem(std::string_view address)
{
    std::string_view rest;
    if (startsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else if (startsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else
        return "Only http and https addresses can be news feeds.";
    if (address.size() > kMaxFeedAddressBytes)
        return "The address is too long.";
    for (const char c : address) {
        // Without the cast, bytes of 0x80 and above could be negative where char is signed, and
        // non-ASCII addresses would be refused as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f')
            return "The address contains blanks or control characters.";
    }
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    host.remove_prefix(host.rfind('@') == std::string_view::npos ? 0 : host.rfind('@') + 1);
    if (host.empty() || host.front() == ':')
        return "The address has no host.";
    return {};
}

std::string_view cookiePolicyName(CookiePolicy policy)
{
    switch (policy) {
    case CookiePolicy::Always: return "always";
    case CookiePolicy::Never: return "never";
    // Leaves the switch for the return below, which also gives a value outside the enum the
    // default policy's name.
    case CookiePolicy::NoThirdParty: break;
    }
    return "no-third-party";
}

// Inverts cookiePolicyName by trying each policy, so the spellings live in one place. A new policy
// has to be added to this list as well, or its saved name reads as damaged.
std::optional<CookiePolicy> cookiePolicyFromName(std::string_view name)
{
    for (CookiePolicy p : {CookiePolicy::Always, CookiePolicy::NoThirdParty, CookiePolicy::Never})
        if (cookiePolicyName(p) == name)
            return p;
    return std::nullopt;
}

SettingsText parseSettings(std::string_view text)
{
    SettingsText out;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        // On a last line without a line feed nl is npos, and substr then takes all that is left.
        parseLine(text.substr(0, nl), out);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    return out;
}

std::string formatSettings(const SettingsText& settings)
{
    std::string out;
    for (const Key& key : kKeys) {
        const std::string value = key.format(settings.settings);
        // Feed rows without an address are left out; the other keys are written even at their
        // default value.
        if (!(key.omitWhenEmpty && value.empty()))
            out += std::string(key.name) + "=" + escape(value) + "\n";
    }
    // Kept lines are written as they were read; a line feed inside one (only
    // possible when set by code) must not add a line. A CR inside a line is
    // read as part of it, so it stays: dropping it would join the text around
    // it into something else, even a key ("home\r_page=x").
    for (std::string line : settings.otherLines) {
        std::erase(line, '\n');
        out += line + "\n";
    }
    return utf8::sanitize(out);
}

Settings SettingsFile::load()
{
    const auto text = datafile::readText(path(), kMaxSettingsBytes);
    // A failed read becomes empty text, which parses to the defaults and also clears the lines
    // kept from an earlier load.
    SettingsText parsed = parseSettings(text.value_or(std::string()));
    otherLines_ = std::move(parsed.otherLines);
    return parsed.settings;
}

Result<> SettingsFile::save(const Settings& settings) const
{
    if (Result<> made = ensurePrivateDirectory(dir_); !made)
        return made;
    return writeFileAtomically(path(), formatSettings({settings, otherLines_}));
}

} // namespace zelvo
