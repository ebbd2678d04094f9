#pragma once

#include <string>

namespace host {

// The device's own identity, standing in for the advertising identifier: a random
// UUID in upper case, made on first use and kept in the data folder (readable by its
// owner only), so every launch answers the same; within a launch it never changes,
// even when the folder cannot keep it. Empty only when no random bytes can be had.
// Main thread.
std::string deviceIdentifier();

} // namespace host
