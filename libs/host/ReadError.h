#pragma once

#include <string>

namespace host {

// Why the last reader of outside bytes on this thread refused them: a short phrase of
// the reader's own ("nested too deep", "truncated"), never anything read from the
// input; empty when the last read succeeded. The file, property-list, image and sound
// readers leave it behind, so the layers above can say in one log line why a file did
// not load.
const std::string& readError();

// Records the reason and returns false, for `return refuse("truncated");`.
bool refuse(const std::string& reason);

// Readers clear it as they start.
void clearReadError();

} // namespace host
