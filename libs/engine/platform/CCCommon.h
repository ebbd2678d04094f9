#pragma once

namespace cc {

// Writes "Engine: ", the formatted message (cut at 16,383 characters) and a newline
// to standard output. The format must be a literal: never pass outside text as format.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace cc
