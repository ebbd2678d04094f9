#pragma once

#include <string>

namespace cc {

// Writes "Engine: ", the formatted message (cut at 16,383 characters) and a newline
// to standard output. The format must be a literal: never pass outside text as format.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line saying why a file was refused: "Engine: <file>: <reason>". Control
// characters in the name (it may come from a data file) are written escaped, so a name
// cannot break or forge lines; the reason is the reader's own phrase, never file contents.
void CCLogRefusal(const std::string& file, const std::string& reason);

} // namespace cc
