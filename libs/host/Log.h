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

    // Writes the text as one line (the caller adds the newline) and flushes; a line of no
    // stated level is a debug line. Whatever else in it could end, break or disguise a
    // line is written escaped (see appendEscaped), so text from outside quoted in a line
    // can never forge lines of its own.
    static void write(std::string_view text) { write(Level::Debug, text); }
    static void write(Level level, std::string_view text);
    // An empty sink restores standard output.
    static void setSink(Sink sink);

    // The least level shown on standard output.
    static void setLevel(Level level);
    static Level level();
    // "debug", "info", "warning" or "error".
    static bool parseLevel(const std::string& name, Level& level);

    // Appends the text with every byte of a control character (C0, DEL, C1, the line and
    // paragraph separators, the bidirectional overrides), every byte that is not part of
    // well-formed UTF-8 and the backslash written as \xNN, so each line reads back as
    // exactly the text written; printable UTF-8 (Chinese text too) stays as it is. For
    // lines that do not go through write (the terminal's error lines).
    static void appendEscaped(std::string& line, std::string_view text);
    static std::string escaped(std::string_view text);
};

} // namespace host
