#include "Helper/QuvJson.h"

#include <cmath>
#include <exception>
#include <limits>

bool QuvJson::parse(const std::string& text, Json::Value& out)
{
    out = Json::Value();
    try {
        Json::Reader reader;
        const char* begin = text.data();
        if (reader.parse(begin, begin + text.size(), out, true))
            return true;
    } catch (const std::exception&) {
        // The reader throws past its nesting limit.
    }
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
        return value.isInt() ? value.asInt() : 0;
    case Json::realValue: {
        const double real = value.asDouble();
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
        return value.isUInt64() ? value.asUInt64() : 0;
    case Json::realValue: {
        const double real = value.asDouble();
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
