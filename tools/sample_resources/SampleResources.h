#pragma once

// The sample resource set: everything the game reads from its resource folder, made by
// code in this repository (art drawn, sounds synthesised, scripts, tables and layouts
// written from the sample content).

#include <string>
#include <vector>

namespace sampleresources {

// Writes the whole set below the root folder. Returns the files that could not be
// written (empty on success).
std::vector<std::string> writeSampleResources(const std::string& root);

} // namespace sampleresources
