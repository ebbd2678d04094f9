#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "Helper/QuvJson.h"

// A good reply of the server with each of its parts taken away in turn, to show that a
// reader requires every part the reply carries: every member of every object, and the
// parts of the first entry of every list (each entry of a list has the same parts).
namespace replyparts {

struct Without {
    std::string part;  // the part gone, as "box.equipments[0].uid"
    std::string body;  // the reply without it
    // For a case a table adds: the uid of a hero or item the test takes from the account
    // before the answer comes (0: none).
    uint64_t gone = 0;
};

namespace detail {

inline void collect(const Json::Value& value, const std::string& path, std::vector<std::pair<std::string, Json::Value>>& out)
{
    if (value.isObject()) {
        for (const std::string& key : value.getMemberNames()) {
            const std::string part = path.empty() ? key : path + "." + key;
            Json::Value without = value;
            without.removeMember(key);
            out.emplace_back(part, without);
            std::vector<std::pair<std::string, Json::Value>> inner;
            collect(value[key], part, inner);
            for (auto& each : inner) {
                Json::Value outer = value;
                outer[key] = each.second;
                out.emplace_back(each.first, outer);
            }
        }
    } else if (value.isArray() && !value.empty()) {
        std::vector<std::pair<std::string, Json::Value>> inner;
        collect(value[0], path + "[0]", inner);
        for (auto& each : inner) {
            Json::Value outer = value;
            outer[0] = each.second;
            out.emplace_back(each.first, outer);
        }
    }
}

} // namespace detail

// The good reply (JSON text) without each of its parts in turn; empty when it does not parse.
inline std::vector<Without> eachPartMissing(const std::string& good)
{
    Json::Value reply;
    if (!QuvJson::parse(good, reply))
        return {};
    std::vector<std::pair<std::string, Json::Value>> variants;
    detail::collect(reply, "", variants);
    std::vector<Without> out;
    for (const auto& each : variants)
        out.push_back({each.first, QuvJson::styled(each.second), 0});
    return out;
}

// How often a request ("GET players") is among those sent.
inline size_t timesSent(const std::vector<std::string>& sent, const std::string& request)
{
    size_t times = 0;
    for (const std::string& each : sent)
        times += each == request;
    return times;
}

} // namespace replyparts
