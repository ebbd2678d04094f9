#pragma once

#include <string>

namespace cc {

// Writes "Engine: ", the formatted message (cut at 16,383 characters) and a newline
// to standard output. The format must be a literal: never pass outside text as format.
// The message is one line: control characters in it, the format's own too, are written
// escaped by the host's log, so text from outside quoted in it cannot forge lines.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line saying why something was refused: "Engine: <file>: <reason>". <file> names
// the file, or what was refused where no file is at hand. The reason is the reader's own
// phrase, formatted as CCLog's; it may quote names and values taken from the data,
// never the data itself. Control characters in both parts are written escaped, as
// every log line's are.
void CCLogRefusal(const std::string& file, const char* reasonFormat, ...) __attribute__((format(printf, 2, 3)));

// Caps the refusal lines of one read (a file, a reply) while it lives, on its thread:
// the first kShownLines are logged, the others only counted, and when it ends one line
// gives their count. A reader puts one around each read; a cap inside another (a sheet
// read for an animation list) counts toward the outer one.
class CCRefusalCap {
public:
    static const unsigned int kShownLines = 20;

    explicit CCRefusalCap(const std::string& source);
    ~CCRefusalCap();
    CCRefusalCap(const CCRefusalCap&) = delete;
    CCRefusalCap& operator=(const CCRefusalCap&) = delete;

private:
    std::string m_source;
    bool m_outermost;
};

} // namespace cc
