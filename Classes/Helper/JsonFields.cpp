/*
 * The refusing JSON reads. Each converts its value through readWhole, or through an exact unsigned
 * path, and checks it against the target's range. It writes out only when it returns true.
 */
#include "Helper/JsonFields.h"

#include <cmath>
#include <limits>

#include "Helper/QuvJson.h"
#include "Helper/SaturatingCast.h"

namespace JsonFields {

namespace {

const Json::Value& emptyArray()
{
    // Static, so arrayMember can return a reference that outlives the call.
    static const Json::Value value(Json::arrayValue);
    return value;
}

// Whole numbers as the reads convert them; reals are truncated toward zero.
bool readWhole(const Json::Value& value, double& out)
{
    // Strings, arrays and objects fall to default and are refused. Null gives 0 and a bool gives 0
    // or 1.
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
        // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2. NaN is refused. An infinity
        // passes here, but the range checks of the callers refuse it.
        out = std::trunc(value.asDouble());
        return !std::isnan(out);
    default:
        return false;
    }
}

} // namespace

const Json::Value& arrayMember(const Json::Value& object, const char* key)
{
    const Json::Value& value = QuvJson::member(object, key);
    return value.isArray() ? value : emptyArray();
}

bool readUInt64(const Json::Value& value, uint64_t& out)
{
    // Exact for the whole range, which a double is not.
    if (value.isUInt64()) {
        out = value.asUInt64();
        return true;
    }
    double whole = 0;
    // The bound is 2^64, so -1 and reals such as 1e20 are refused.
    if (!readWhole(value, whole) || whole < 0 || whole >= 18446744073709551616.0)
        return false;
    out = static_cast<uint64_t>(whole);
    return true;
}

bool readUInt32(const Json::Value& value, uint32_t& out)
{
    uint64_t wide = 0;
    // 4294967296 is refused here even though readUInt64 accepts it.
    if (!readUInt64(value, wide) || wide > std::numeric_limits<uint32_t>::max())
        return false;
    out = static_cast<uint32_t>(wide);
    return true;
}

bool readInt(const Json::Value& value, int& out)
{
    double whole = 0;
    if (!readWhole(value, whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(whole);
    return true;
}

bool readFloat(const Json::Value& value, float& out)
{
    // Reals are not truncated here, unlike the whole-number reads. A null value reads through
    // asDouble.
    if (!value.isNull() && !value.isNumeric() && !value.isBool())
        return false;
    out = saturatingFloat(value.asDouble());
    return true;
}

} // namespace JsonFields
