#pragma once

#include <cstdint>

#include <json/value.h>

// Reads of server JSON that tell a refused value from 0 (QuvJson's reads give 0 for
// both): a missing (null) value reads as 0; a value of the wrong kind, or a number the
// target cannot hold, is refused (false) so the caller can skip it and keep what it had.
namespace JsonFields {

// The member when it is an array; an empty array otherwise.
const Json::Value& arrayMember(const Json::Value& object, const char* key);

bool readUInt64(const Json::Value& value, uint64_t& out);
bool readUInt32(const Json::Value& value, uint32_t& out);
bool readInt(const Json::Value& value, int& out);
bool readFloat(const Json::Value& value, float& out);

} // namespace JsonFields
