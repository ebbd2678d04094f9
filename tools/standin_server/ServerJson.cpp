/*
 * Turns request text into JSON and replies into text, and checks text that comes from outside.
 * parseJson reads one strict value under a nesting limit, and writeJson gives compact UTF-8.
 * cleanText decodes UTF-8 one code point at a time and refuses broken, overlong, surrogate,
 * out-of-range and control characters. FieldReader reads typed members of one object, and
 * FieldReader::text relies on cleanText for its check. fail keeps only the first reason, and every
 * read returns false as soon as a reason is set, so a handler may run several reads and test ok()
 * once.
 */
#include "ServerJson.h"

#include <memory>

namespace standin {

bool parseJson(const std::string& text, Json::Value& out)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = false;
    builder["stackLimit"] = 16;
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Cleared first, and again on failure, so a refused body is always null and never a half-read
    // value.
    out = Json::Value();
    // The reader throws when the nesting limit is passed.
    try {
        if (reader->parse(text.data(), text.data() + text.size(), &out, &errors))
            return true;
    } catch (const std::exception&) {
    }
    out = Json::Value();
    return false;
}

std::string writeJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool cleanText(const std::string& text, std::u32string& characters)
{
    characters.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t point;
        size_t length;
        if (lead < 0x80) {
            point = lead;
            length = 1;
        } else if ((lead & 0xe0) == 0xc0) {
            // The lead byte's payload bits start the code point, and each continuation byte then
            // adds six bits: "é" as 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
            point = lead & 0x1f;
            length = 2;
        } else if ((lead & 0xf0) == 0xe0) {
            point = lead & 0x0f;
            length = 3;
        } else if ((lead & 0xf8) == 0xf0) {
            point = lead & 0x07;
            length = 4;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3f);
        }
        // Indexed by sequence length, this is the smallest point that length may carry; 0xC0 0x80
        // decodes to 0, which is below 0x80, so it is refused as overlong.
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Covers the C0 controls, DEL and the C1 range, so tab and newline are refused too.
        const bool control = point < 0x20 || (point >= 0x7f && point < 0xa0);
        if (point < kSmallest[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff) || control)
            return false;
        i += length;
        characters.push_back(point);
    }
    return true;
}

bool cleanText(const std::string& text, size_t& characters)
{
    std::u32string decoded;
    const bool clean = cleanText(text, decoded);
    // Counts code points, not bytes: "中" is three bytes and one character. On failure the count
    // covers only the characters decoded before the bad one.
    characters = decoded.size();
    return clean;
}

FieldReader::FieldReader(const Json::Value& object) : m_object(object)
{
    if (!object.isObject())
        m_reason = "the body is not a JSON object";
}

bool FieldReader::fail(const std::string& reason)
{
    if (m_reason.empty())
        m_reason = reason;
    return false;
}

bool FieldReader::has(const char* key) const { return m_object.isObject() && !m_object.get(key, Json::Value()).isNull(); }

const Json::Value& FieldReader::member(const char* key) const
{
    static const Json::Value null;
    if (!m_object.isObject())
        return null;
    const Json::Value* found = m_object.find(key, key + std::char_traits<char>::length(key));
    // A missing member, or one of another kind, gives the shared static null, so callers can keep
    // reading from it without a failure being recorded.
    return found && found->isObject() ? *found : null;
}

bool FieldReader::text(const char* key, std::string& out, size_t maxBytes)
{
    if (!ok())
        return false;
    const Json::Value& value = m_object[key];
    size_t characters = 0;
    if (!value.isString())
        return fail(std::string("\"") + key + "\" must be text");
    const std::string read = value.asString();
    // maxBytes bounds bytes: with 16, five three-byte characters (15 bytes) pass and six (18
    // bytes) fail.
    if (read.empty() || read.size() > maxBytes || !cleanText(read, characters))
        return fail(std::string("\"") + key + "\" is empty, too long or not clean text");
    out = read;
    return true;
}

bool FieldReader::integer(const char* key, int64_t& out, int64_t low, int64_t high)
{
    if (!ok())
        return false;
    const Json::Value& value = m_object[key];
    // The kind is tested before asInt64, which would throw on a string or on a number beyond
    // int64.
    if (!value.isInt64() || value.asInt64() < low || value.asInt64() > high)
        return fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    out = value.asInt64();
    return true;
}

bool FieldReader::unsignedId(const char* key, uint64_t& out)
{
    if (!ok())
        return false;
    const Json::Value& value = m_object[key];
    if (!value.isUInt64() || value.asUInt64() == 0)
        return fail(std::string("\"") + key + "\" must be a positive whole number");
    out = value.asUInt64();
    return true;
}

bool FieldReader::boolean(const char* key, bool& out)
{
    if (!ok())
        return false;
    const Json::Value& value = m_object[key];
    if (!value.isBool())
        return fail(std::string("\"") + key + "\" must be true or false");
    out = value.asBool();
    return true;
}

} // namespace standin
