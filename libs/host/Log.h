#pragma once

#include <functional>
#include <string_view>

namespace host {

// Where log lines go: standard output by default. Tests install a sink to read them.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    // Writes the text as it is (the caller adds the newline) and flushes.
    static void write(std::string_view text);
    // An empty sink restores standard output.
    static void setSink(Sink sink);
};

} // namespace host
