#pragma once

#include <cstddef>
#include <string>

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

} // namespace hostile
