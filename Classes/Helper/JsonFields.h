#pragma once

#include <cstdint>

#include <json/value.h>

// Reads of server JSON that never throw: each tests the value's kind first. A missing
// (null) value reads as 0; a value of the wrong kind, or a number the target cannot
// hold, is refused (false) so the caller can skip it.
namespace JsonFields {

// The member of an object; null when the value is no object or has no such member.
const Json::Value& member(const Json::Value& object, const char* key);
// Whether the member is an array (a missing one counts as an empty array).
const Json::Value& arrayMember(const Json::Value& object, const char* key);

bool readUInt64(const Json::Value& value, uint64_t& out);
bool readUInt32(const Json::Value& value, uint32_t& out);
bool readInt(const Json::Value& value, int& out);
bool readFloat(const Json::Value& value, float& out);

} // namespace JsonFields
