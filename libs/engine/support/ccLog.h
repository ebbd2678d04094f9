#pragma once

#include <string>

namespace cc {

// Writes "Engine: ", the formatted message (cut at 16,383 characters) and a newline
// to standard output. The format must be a literal: never pass outside text as format.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line saying why something was refused: "Engine: <file>: <reason>". <file> names
// the file, or what was refused where no file is at hand. The reason is the reader's own
// phrase, formatted as CCLog's; it may quote names and values taken from the data,
// never the data itself. Control characters in both parts are written escaped, so
// nothing from outside can break or forge lines.
void CCLogRefusal(const std::string& file, const char* reasonFormat, ...) __attribute__((format(printf, 2, 3)));

} // namespace cc
