#pragma once

#include <string>

// Text a player typed for a request path (a name searched, a gift code): blanks and control
// characters taken off both ends, nothing else, as what is sent is what the box showed.
// Empty when nothing is left, which callers refuse before asking anything. The request
// builder then percent-encodes it as exactly one path segment.
std::string typedPathText(const std::string& typed);
