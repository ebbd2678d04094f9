#pragma once

#include <cstddef>
#include <string>

namespace host {

// Replaces the file at path with the bytes: writes a temporary file in the same
// folder, flushes it to disk, then renames it over the target, so readers see either
// the old or the new contents, never a torn file. False on any failure (the old file
// is then untouched). The new file gets the permission bits of mode (0600 keeps a
// secret to its owner).
bool writeFileAtomically(const std::string& path, const void* data, size_t size, unsigned int mode = 0644);

// Reads a whole regular file of at most maxSize bytes. False for a missing file, a
// directory or device or a larger file, with the reason in readError().
bool readRegularFile(const std::string& path, size_t maxSize, std::string& out);

// True when the path names an existing regular file (not a folder or device).
bool isRegularFile(const std::string& path);

} // namespace host
