/*
 * Keeps a copy of each feed on disk and settles what to show once a fetch has ended. Each copy is
 * one file named by a hash of its address: a short text header, then the feed's bytes unchanged.
 * ConditionalHeaders turns the validators of a copy into request headers; SettleFeedAnswer then
 * stores a feed that has stories, renews the copy on a 304, or falls back to a copy that is still
 * young enough. A copy that cannot be read or parsed counts as none.
 */
#include "sidebar/NewsCache.h"

#include "base/AtomicFile.h"
#include "base/DataDirectory.h"
#include "sidebar/FeedReader.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace zelvo {

namespace {

// parse() accepts only files that begin with exactly this line, so a changed layout needs a
// changed line here.
constexpr std::string_view kMagic = "zelvo-feed-copy 1\n";
constexpr std::string_view kSuffix = ".feed";
constexpr std::size_t kMaxHeaderValue = 4096;

// Sixteen hex digits give a name of fixed length, without the slashes of an address. Two addresses
// could share a hash, which is why load() compares the address kept in the file.
std::string hashName(std::string_view address)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : address) {
        // The cast stops a signed char from being sign-extended, which would give non-ASCII
        // addresses other names on other platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(name) + std::string(kSuffix);
}

// A header value the service sent: one line, not too long; else dropped.
std::string headerValue(std::string_view value)
{
    if (value.size() > kMaxHeaderValue || value.find_first_of("\r\n") != std::string_view::npos)
        return {};
    return std::string(value);
}

// parse() expects these lines in this order. A line break inside a value would shift the lines
// after it, so headerValue empties such a value; the body comes last and needs no escaping.
std::string format(const CachedFeed& copy)
{
    std::string out(kMagic);
    out += "address " + headerValue(copy.address) + "\n";
    out += "etag " + headerValue(copy.etag) + "\n";
    out += "last-modified " + headerValue(copy.lastModified) + "\n";
    out += "stored " + std::to_string(copy.storedAt) + "\n\n";
    return out + copy.body;
}

// Takes the line "name value\n" from the front of `text`.
std::optional<std::string> takeLine(std::string_view& text, std::string_view name)
{
    // For "etag abc" the line break is at 8, so 8 - 4 - 1 = 3 characters are taken from position
    // 5. An empty value is valid, and a mismatch leaves the text untouched.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || text.substr(0, name.size()) != name || text.size() <= name.size()
        || text[name.size()] != ' ')
        return std::nullopt;
    std::string value(text.substr(name.size() + 1, end - name.size() - 1));
    text.remove_prefix(end + 1);
    return value;
}

std::optional<CachedFeed> parse(std::string_view text)
{
    if (!text.starts_with(kMagic))
        return std::nullopt;
    text.remove_prefix(kMagic.size());
    CachedFeed copy;
    // Each call consumes its line from the front of the text, so the order has to match format().
    auto address = takeLine(text, "address");
    auto etag = takeLine(text, "etag");
    auto modified = takeLine(text, "last-modified");
    auto stored = takeLine(text, "stored");
    if (!address || !etag || !modified || !stored || !text.starts_with('\n'))
        return std::nullopt;
    const auto [end, ec] = std::from_chars(stored->data(), stored->data() + stored->size(), copy.storedAt);
    // The whole value has to be a number: "12x" is refused.
    if (ec != std::errc() || end != stored->data() + stored->size())
        return std::nullopt;
    copy.address = std::move(*address);
    copy.etag = std::move(*etag);
    copy.lastModified = std::move(*modified);
    copy.body = std::string(text.substr(1));
    return copy;
}

// Untitled items do not count, just as ReadFeedStories leaves them out of the headline list.
bool hasStories(const std::string& bytes, const std::string& address)
{
    const auto items = ReadFeedItems(bytes, address);
    return std::any_of(items.begin(), items.end(), [](const ParsedFeedItem& item) { return item.title.has_value(); });
}

// The epoch of the file clock depends on the library, so times are converted to the system clock
// before they are compared in seconds.
std::int64_t nowOf(const std::filesystem::file_time_type& time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

} // namespace

bool IsFresh(const CachedFeed& copy, std::int64_t now)
{
    return now - copy.storedAt <= kCachedFeedMaxAgeSeconds;
}

std::filesystem::path NewsCache::fileFor(std::string_view address) const
{
    return dir_ / hashName(address);
}

std::optional<CachedFeed> NewsCache::load(std::string_view address) const
{
    // Room for the largest body, four header values of full length, and 256 bytes for the first
    // line, the names and the separators.
    const Result<std::string> text = readFileCapped(fileFor(address), kMaxCachedFeedBytes + 4 * kMaxHeaderValue + 256);
    if (!text)
        return std::nullopt;
    std::optional<CachedFeed> copy = parse(text.value());
    if (!copy || copy->address != address || copy->body.size() > kMaxCachedFeedBytes)
        return std::nullopt;
    return copy;
}

Result<> NewsCache::store(const CachedFeed& copy)
{
    if (copy.body.size() > kMaxCachedFeedBytes)
        return Failure{"larger than " + std::to_string(kMaxCachedFeedBytes) + " bytes"};
    // An address that headerValue would empty could never match again in load(), so it is refused
    // here.
    if (headerValue(copy.address) != copy.address || copy.address.empty())
        return Failure{"no address to keep it under"};
    if (Result<> made = ensurePrivateDirectory(dir_); !made)
        return made;
    const std::filesystem::path file = fileFor(copy.address);
    if (Result<> written = writeFileAtomically(file, format(copy)); !written)
        return written;
    removeStale(file);
    return {};
}

// Copies of addresses no longer asked for would stay for ever; they go once
// they are too old to be shown.
void NewsCache::removeStale(const std::filesystem::path& keep) const
{
    // With an error code the iterator of an unreadable directory equals the end, and the loop does
    // not run.
    std::error_code ec;
    const auto now = nowOf(std::filesystem::file_time_type::clock::now());
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const auto& path = entry.path();
        // Spares the copy just written and files with another extension.
        if (path == keep || path.extension() != kSuffix)
            continue;
        // Age goes by the file's modification time, which saves parsing each copy; every store()
        // writes the file anew and so renews it.
        const auto written = std::filesystem::last_write_time(path, ec);
        if (!ec && now - nowOf(written) > kCachedFeedMaxAgeSeconds)
            std::filesystem::remove(path, ec);
    }
}

// A copy without validators adds no headers, which leaves an ordinary request.
HeaderList ConditionalHeaders(const CachedFeed& copy)
{
    HeaderList headers;
    if (!copy.etag.empty())
        headers.emplace_back("If-None-Match", copy.etag);
    if (!copy.lastModified.empty())
        headers.emplace_back("If-Modified-Since", copy.lastModified);
    return headers;
}

std::optional<std::string> SettleFeedAnswer(NewsCache& cache, const std::string& address, const FeedAnswer& answer,
                                            std::int64_t now)
{
    // A successful answer without stories is not stored, so it cannot replace a good copy.
    if (answer.ok && hasStories(answer.bytes, address)) {
        // The fresh answer is shown either way; a copy that cannot be kept is fetched again next time.
        (void)cache.store({address, headerValue(answer.etag), headerValue(answer.lastModified), now, answer.bytes});
        return answer.bytes;
    }
    std::optional<CachedFeed> copy = cache.load(address);
    if (copy && answer.status == 304) {
        // The service confirmed the copy, so its age starts again from now, however old it was.
        copy->storedAt = now;
        (void)cache.store(*copy); // a copy that cannot be rewritten is still current now
        return std::move(copy->body);
    }
    if (copy && IsFresh(*copy, now))
        return std::move(copy->body);
    // Reached without a usable copy: the caller gets the answer even though it has no stories.
    if (answer.ok)
        return answer.bytes;
    return std::nullopt;
}

} // namespace zelvo
