/*
 * Turns a featured-content feed into a FeaturedPicture. ReadFeaturedPicture checks size and
 * nesting before json-glib sees the text, then finds the "image" object and lets readImage collect
 * its fields. The member helpers accept a null object and answer with null, an empty string or 0,
 * so lookups can be chained without checks in between. Addresses pass through webAddress and texts
 * through oneLine, and a result without a usable picture address is dropped.
 */
#include "sidebar/featured/FeaturedPicture.h"

#include <json-glib/json-glib.h>

#include <cmath>
#include <memory>

namespace zelvo {

namespace {

// A feed nests about eight levels; json-glib's parser recurses once per level.
constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxAddressBytes = 4096;
// Well within int, so sideMember's final cast cannot overflow.
constexpr double kMaxSide = 100000;

// Lets unique_ptr release the parser on every return path.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Bracket depth outside strings, without parsing.
bool nestsWithin(std::string_view json, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

JsonObject* objectMember(JsonObject* object, const char* name)
{
    JsonNode* node = object ? json_object_get_member(object, name) : nullptr;
    // The pointer is borrowed from the parser's tree and must not be freed or outlive the parser.
    return node && JSON_NODE_HOLDS_OBJECT(node) ? json_node_get_object(node) : nullptr;
}

std::string stringMember(JsonObject* object, const char* name)
{
    JsonNode* node = object ? json_object_get_member(object, name) : nullptr;
    if (!node || !JSON_NODE_HOLDS_VALUE(node) || json_node_get_value_type(node) != G_TYPE_STRING)
        return {};
    const char* text = json_node_get_string(node);
    return text ? text : "";
}

int sideMember(JsonObject* object, const char* name)
{
    JsonNode* node = object ? json_object_get_member(object, name) : nullptr;
    if (!node || !JSON_NODE_HOLDS_VALUE(node))
        return 0;
    // The parser yields either number type: 640 and 640.0 both give 640, while 640.5 or the string
    // "640" gives 0.
    const GType type = json_node_get_value_type(node);
    double value = 0;
    if (type == G_TYPE_INT64)
        value = static_cast<double>(json_node_get_int(node));
    else if (type == G_TYPE_DOUBLE)
        value = json_node_get_double(node);
    else
        return 0;
    if (!std::isfinite(value) || value < 1 || value > kMaxSide || value != std::floor(value))
        return 0;
    return static_cast<int>(value);
}

bool hasPrefixNoCase(const std::string& text, const char* prefix)
{
    return g_ascii_strncasecmp(text.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

// An http or https address, in ASCII as a service writes it (non-ASCII
// characters percent-encoded); "//host/..." takes https. Anything else is none.
std::string webAddress(std::string address)
{
    // Done before the length check, so the added "https:" counts towards the limit.
    if (address.starts_with("//"))
        address = "https:" + address;
    if (address.size() > kMaxAddressBytes
        || !(hasPrefixNoCase(address, "http://") || hasPrefixNoCase(address, "https://")))
        return {};
    for (const char c : address) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            return {};
    }
    return address;
}

// One line of valid UTF-8, blanks folded, at most kMaxFeaturedTextLength characters.
std::string oneLine(const std::string& text)
{
    // Returns a newly allocated copy, freed once the loop has folded it.
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    std::string folded;
    bool blank = false;
    for (const char* p = valid; *p != '\0'; ++p) {
        const bool space = *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r';
        if (space) {
            // A blank is only remembered here and written before the next visible character, so
            // leading and trailing ones vanish: "  a \n b " becomes "a b".
            blank = !folded.empty();
            continue;
        }
        if (blank)
            folded += ' ';
        blank = false;
        folded += *p;
    }
    g_free(valid);
    if (static_cast<std::size_t>(g_utf8_strlen(folded.c_str(), -1)) <= kMaxFeaturedTextLength)
        return folded;
    // Keeps 299 characters to leave room for the ellipsis, making 300. Cutting by character never
    // splits a UTF-8 sequence.
    gchar* cut = g_utf8_substring(folded.c_str(), 0, static_cast<glong>(kMaxFeaturedTextLength - 1));
    std::string shortened = std::string(cut) + "\u2026";
    g_free(cut);
    return shortened;
}

FeaturedPicture readImage(JsonObject* image)
{
    FeaturedPicture picture;
    JsonObject* thumbnail = objectMember(image, "thumbnail");
    JsonObject* original = objectMember(image, "image");
    picture.thumbnail = webAddress(stringMember(thumbnail, "source"));
    picture.thumbnailWidth = sideMember(thumbnail, "width");
    picture.thumbnailHeight = sideMember(thumbnail, "height");
    picture.original = webAddress(stringMember(original, "source"));
    // Address and size are replaced together, so the size always belongs to the picture named. If
    // the original is missing too, the thumbnail stays empty and the caller returns nothing.
    if (picture.thumbnail.empty()) {
        picture.thumbnail = picture.original;
        picture.thumbnailWidth = sideMember(original, "width");
        picture.thumbnailHeight = sideMember(original, "height");
    }
    picture.filePage = webAddress(stringMember(image, "file_page"));
    picture.description = oneLine(stringMember(objectMember(image, "description"), "text"));
    picture.artist = oneLine(stringMember(objectMember(image, "artist"), "text"));
    return picture;
}

} // namespace

std::optional<FeaturedPicture> ReadFeaturedPicture(std::string_view json)
{
    if (json.empty() || json.size() > kMaxFeaturedFeedBytes || !nestsWithin(json, kMaxDepth))
        return std::nullopt;
    // The parser owns the nodes read below; the picture holds copies of their strings, so it can
    // outlive it.
    std::unique_ptr<JsonParser, Unref> parser(json_parser_new_immutable());
    GError* error = nullptr;
    if (!json_parser_load_from_data(parser.get(), json.data(), static_cast<gssize>(json.size()), &error)) {
        g_clear_error(&error);
        return std::nullopt;
    }
    JsonNode* root = json_parser_get_root(parser.get());
    JsonObject* image =
        root && JSON_NODE_HOLDS_OBJECT(root) ? objectMember(json_node_get_object(root), "image") : nullptr;
    if (!image)
        return std::nullopt;
    FeaturedPicture picture = readImage(image);
    if (picture.thumbnail.empty())
        return std::nullopt;
    return picture;
}

} // namespace zelvo
