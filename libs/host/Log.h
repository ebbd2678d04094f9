#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

// Where log lines go: standard output by default, showing the lines of the chosen level
// and above (warnings and errors unless asked for more). Tests install a sink to read
// them; a sink gets every line, whatever the level.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(std::string_view)>;

    // Writes the text as it is (the caller adds the newline) and flushes; a line of no
    // stated level is a debug line.
    static void write(std::string_view text) { write(Level::Debug, text); }
    static void write(Level level, std::string_view text);
    // An empty sink restores standard output.
    static void setSink(Sink sink);

    // The least level shown on standard output.
    static void setLevel(Level level);
    static Level level();
    // "debug", "info", "warning" or "error".
    static bool parseLevel(const std::string& name, Level& level);
};

} // namespace host
