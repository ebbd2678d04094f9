/*
 * Turns outside JSON text into a jsoncpp tree and reads values out of it without letting jsoncpp
 * throw. parse first scans the raw text against the size bounds, and only then hands it to the
 * reader; it catches the reader's exceptions and leaves the output null on any failure. member and
 * arrayMember look up keys only on objects and fall back to shared static values, so lookups can
 * be chained on any value. The to... conversions turn a wrong kind or an out-of-range number into
 * a default, while the read... ones share readWhole and report a refusal, leaving their output as
 * it was.
 */
#include "Helper/QuvJson.h"

#include <cmath>
#include <exception>
#include <limits>

#include "Helper/SaturatingCast.h"

namespace {

// Counts, without parsing, what the text would make: an upper bound of its values (every
// comma and every opening bracket may start one) and its longest string. Comments are
// skipped as the reader skips them, so quotes or brackets inside them count for nothing.
// False, with the reason, once a bound is passed.
bool withinBounds(const std::string& text, std::string& why)
{
    // Starts at one for the top-level value; "[1,2]" then counts 1 + '[' + ',' = 3.
    size_t values = 1;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '"') {
            // The length runs from the byte after the opening quote to the closing one, in raw
            // bytes with escapes included.
            const size_t start = ++i;
            while (i < size && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            if (i - start > QuvJson::kMaxStringBytes) {
                why = "a string longer than " + std::to_string(QuvJson::kMaxStringBytes) + " bytes";
                return false;
            }
        } else if (c == '/' && i + 1 < size && text[i + 1] == '/') {
            // Either line break ends a line comment.
            while (i < size && text[i] != '\n' && text[i] != '\r')
                ++i;
        } else if (c == '/' && i + 1 < size && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // Leaves i on the comment's closing slash so the loop's increment steps past it; an
            // unclosed comment swallows the rest of the text.
            i = end == std::string::npos ? size : end + 1;
        } else if ((c == ',' || c == '[' || c == '{') && ++values > QuvJson::kMaxValues) {
            why = "more than " + std::to_string(QuvJson::kMaxValues) + " values";
            return false;
        }
    }
    return true;
}

} // namespace

bool QuvJson::parse(const std::string& text, Json::Value& out, std::string* why)
{
    // Reset first so that every early return leaves out null.
    out = Json::Value();
    std::string bound;
    if (!withinBounds(text, bound)) {
        if (why)
            *why = bound;
        return false;
    }
    // Cleared only once the bounds pass, so a bounds failure keeps its reason and malformed text
    // leaves why empty.
    if (why)
        why->clear();
    try {
        Json::Reader reader;
        const char* begin = text.data();
        // The last argument keeps comments in the tree; a false return falls through to the reset
        // below.
        if (reader.parse(begin, begin + text.size(), out, true))
            return true;
    } catch (const std::exception&) {
        // The reader throws past its nesting limit.
    }
    // A throw or a failed parse may leave a partly built tree, which is dropped here.
    out = Json::Value();
    return false;
}

std::string QuvJson::styled(const Json::Value& value)
{
    // StyledWriter, not toStyledString: the latter indents with tabs in this jsoncpp.
    Json::StyledWriter writer;
    return writer.write(value);
}

const Json::Value& QuvJson::member(const Json::Value& object, const char* key)
{
    // A function-local static, so the returned reference stays valid for the rest of the program.
    static const Json::Value null;
    if (!object.isObject())
        return null;
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : null;
}

int QuvJson::toInt(const Json::Value& value)
{
    switch (value.type()) {
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
        // An integer outside int's range, such as 3000000000, gives 0 rather than a wrapped value.
        return value.isInt() ? value.asInt() : 0;
    case Json::realValue: {
        const double real = value.asDouble();
        // Written as a negated range test so that NaN, which fails every comparison, also gives 0;
        // 2147483647.9 passes and truncates to 2147483647.
        if (!(real > -2147483649.0 && real < 2147483648.0))
            return 0;
        return static_cast<int>(real);
    }
    default:
        return 0;
    }
}

uint64_t QuvJson::toUInt64(const Json::Value& value)
{
    switch (value.type()) {
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
        // Only negative integers fail isUInt64 here, and they read as 0.
        return value.isUInt64() ? value.asUInt64() : 0;
    case Json::realValue: {
        const double real = value.asDouble();
        // The open bounds admit -0.9, which truncates to 0, and refuse 2^64 and NaN.
        if (!(real > -1.0 && real < 18446744073709551616.0))
            return 0;
        return static_cast<uint64_t>(real);
    }
    default:
        return 0;
    }
}

bool QuvJson::toBool(const Json::Value& value)
{
    switch (value.type()) {
    case Json::booleanValue:
        return value.asBool();
    case Json::intValue:
        return value.asInt64() != 0;
    case Json::uintValue:
        return value.asUInt64() != 0;
    case Json::realValue: {
        const double real = value.asDouble();
        // NaN compares unequal to zero, so it is tested separately to read as false.
        return real != 0.0 && !std::isnan(real);
    }
    default:
        return false;
    }
}

std::string QuvJson::toString(const Json::Value& value)
{
    switch (value.type()) {
    case Json::stringValue:
    case Json::booleanValue:
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return value.asString();
    default:
        return std::string();
    }
}

namespace {

const Json::Value& emptyArray()
{
    // Returned when a member is not an array, so callers can iterate the result without checking
    // it.
    static const Json::Value value(Json::arrayValue);
    return value;
}

// Whole numbers as the reads convert them; reals are truncated toward zero.
bool readWhole(const Json::Value& value, double& out)
{
    switch (value.type()) {
    case Json::nullValue:
        out = 0;
        return true;
    case Json::booleanValue:
        out = value.asBool() ? 1 : 0;
        return true;
    case Json::intValue:
        out = static_cast<double>(value.asInt64());
        return true;
    case Json::uintValue:
        out = static_cast<double>(value.asUInt64());
        return true;
    case Json::realValue:
        out = std::trunc(value.asDouble());
        // NaN is refused here; infinities pass and are then refused by the callers' range checks.
        return !std::isnan(out);
    default:
        return false;
    }
}

} // namespace

const Json::Value& QuvJson::arrayMember(const Json::Value& object, const char* key)
{
    const Json::Value& value = member(object, key);
    return value.isArray() ? value : emptyArray();
}

bool QuvJson::readUInt64(const Json::Value& value, uint64_t& out)
{
    // Exact for the whole range, which a double is not.
    if (value.isUInt64()) {
        out = value.asUInt64();
        return true;
    }
    double whole = 0;
    // Reached by every value that is not a non-negative integer; -1 and 2^64 are refused, and 3.9
    // reads as 3.
    if (!readWhole(value, whole) || whole < 0 || whole >= 18446744073709551616.0)
        return false;
    out = static_cast<uint64_t>(whole);
    return true;
}

bool QuvJson::readUInt32(const Json::Value& value, uint32_t& out)
{
    uint64_t wide = 0;
    // 4294967295 is accepted and 4294967296 refused.
    if (!readUInt64(value, wide) || wide > std::numeric_limits<uint32_t>::max())
        return false;
    out = static_cast<uint32_t>(wide);
    return true;
}

bool QuvJson::readInt(const Json::Value& value, int& out)
{
    double whole = 0;
    // -2147483648.7 has already been truncated to -2147483648, so it is accepted.
    if (!readWhole(value, whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(whole);
    return true;
}

bool QuvJson::readFloat(const Json::Value& value, float& out)
{
    // Null reads as 0 and booleans as 0 or 1; strings, arrays and objects are refused.
    if (!value.isNull() && !value.isNumeric() && !value.isBool())
        return false;
    out = saturatingFloat(value.asDouble());
    return true;
}
