#pragma once

// JSON in and out of the stand-in server. Request bodies come from outside: they are parsed
// with a nesting limit and read field by field with a kind test before every conversion
// (jsoncpp's conversions throw on the wrong kind), so a bad field is a refusal, never a throw.

#include <cstdint>
#include <string>

#include <json/json.h>

namespace standin {

// False for text that is not one JSON value, or nests deeper than 16.
bool parseJson(const std::string& text, Json::Value& out);
// Compact text with members in key order.
std::string writeJson(const Json::Value& value);

// Reads the members of a request object; the first problem is kept as the reason and makes
// every later read fail too, so a handler checks once after its reads.
class FieldReader {
public:
    explicit FieldReader(const Json::Value& object);

    // Text of 1 to maxBytes bytes of valid UTF-8 without control characters.
    bool text(const char* key, std::string& out, size_t maxBytes);
    // A whole number from low to high.
    bool integer(const char* key, int64_t& out, int64_t low, int64_t high);
    bool unsignedId(const char* key, uint64_t& out);
    bool boolean(const char* key, bool& out);
    // Whether the member is there and not null.
    bool has(const char* key) const;
    // The member when it is an object; null otherwise (no failure).
    const Json::Value& member(const char* key) const;

    bool ok() const { return m_reason.empty(); }
    const std::string& reason() const { return m_reason; }
    bool fail(const std::string& reason);

private:
    const Json::Value& m_object;
    std::string m_reason;
};

// Whether the text is valid UTF-8 without control characters; its characters are counted.
bool cleanText(const std::string& text, size_t& characters);
// The same, giving the characters themselves.
bool cleanText(const std::string& text, std::u32string& characters);

} // namespace standin
