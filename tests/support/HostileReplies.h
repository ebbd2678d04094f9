#pragma once

#include <cstddef>
#include <string>

#include "Helper/QuvJson.h"

// Server reply bodies a hostile or broken server could send, built at test time.
namespace hostile {

// The body cut off half-way, as a dropped connection would leave it.
inline std::string truncated(const std::string& body) { return body.substr(0, body.size() / 2); }

// An object whose one member nests deeper than the JSON reader goes.
inline std::string nestedPastDepth() { return "{\"x\": " + std::string(2000, '[') + std::string(2000, ']') + "}"; }

// A JSON list of count entries, each made by entry(i).
template <class Entry>
std::string list(size_t count, Entry entry)
{
    std::string text = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ",";
        text += entry(i);
    }
    return text + "]";
}

// The JSON body with the member at path taken away (keys joined by '.', a number naming
// an entry of a list); the body unchanged when it names nothing.
inline std::string without(const std::string& body, const std::string& path)
{
    Json::Value root;
    if (!QuvJson::parse(body, root))
        return body;
    Json::Value* at = &root;
    std::string rest = path;
    for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1)) {
        const std::string key = rest.substr(0, dot);
        at = at->isArray() ? &(*at)[Json::ArrayIndex(std::stoul(key))] : &(*at)[key];
    }
    if (!at->isObject() || !at->isMember(rest))
        return body;
    at->removeMember(rest);
    return QuvJson::styled(root);
}

} // namespace hostile
