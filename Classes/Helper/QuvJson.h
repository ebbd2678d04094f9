#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <json/json.h>

// Reading and writing outside JSON (the game server's replies) without exceptions. jsoncpp
// throws on a read of the wrong kind (asInt of a string, [] of an array); every read of
// outside data goes through these, which test the kind first. Two reading rules, told
// apart by name:
// - to... and ...Of: lenient, a value of the wrong kind or out of range reads as the
//   default (0, false, empty);
// - read...: strict, a missing (null) value reads as 0, but a value of the wrong kind or
//   a number the target cannot hold is refused (false, out untouched), so the caller can
//   skip it and keep what it had.
class QuvJson {
public:
    // What one text may hold before it is parsed: the parsed tree costs a hundred bytes
    // and more a value, so a 16 MB reply of empty objects would take most of a gigabyte.
    // No real reply comes near either bound.
    static constexpr size_t kMaxValues = 200000;
    static constexpr size_t kMaxStringBytes = 64 * 1024;

    // Parses text (comments allowed). False, with out null, for malformed text, nesting
    // deeper than the reader accepts, more than kMaxValues values or a string (a key
    // too) longer than kMaxStringBytes; why, when asked, names the bound a text passed
    // (empty for malformed text).
    static bool parse(const std::string& text, Json::Value& out, std::string* why = nullptr);

    // Three-space styled text with members in key order and a final line feed, the
    // form the server's request bodies take.
    static std::string styled(const Json::Value& value);

    // The member of an object; the null value for a missing key or a value that is
    // not an object.
    static const Json::Value& member(const Json::Value& object, const char* key);

    // Conversions with jsoncpp's meaning where jsoncpp has one (null 0, booleans 0 and
    // 1, reals truncated); a value of another kind, or out of range, gives 0.
    static int toInt(const Json::Value& value);
    static uint64_t toUInt64(const Json::Value& value);
    // Null false, numbers non-zero; other kinds false.
    static bool toBool(const Json::Value& value);
    // Strings as they are, null empty, booleans "true"/"false", numbers in decimal;
    // arrays and objects empty.
    static std::string toString(const Json::Value& value);

    // The same conversions of a member.
    static int intOf(const Json::Value& object, const char* key) { return toInt(member(object, key)); }
    static uint64_t uint64Of(const Json::Value& object, const char* key) { return toUInt64(member(object, key)); }
    static bool boolOf(const Json::Value& object, const char* key) { return toBool(member(object, key)); }
    static std::string stringOf(const Json::Value& object, const char* key) { return toString(member(object, key)); }

    // The member when it is an array; an empty array otherwise.
    static const Json::Value& arrayMember(const Json::Value& object, const char* key);

    // Strict reads; reals are truncated toward zero.
    static bool readUInt64(const Json::Value& value, uint64_t& out);
    static bool readUInt32(const Json::Value& value, uint32_t& out);
    static bool readInt(const Json::Value& value, int& out);
    static bool readFloat(const Json::Value& value, float& out);
};
