#pragma once

// The sample set's pictures: the sprite sheets of units, effects, pick-ups and the
// interface, with their animation lists, and the loose images (map tiles, light masks).

#include <string>
#include <vector>

namespace sampleart {

// Writes every sheet, animation list and loose image below the root. Appends what failed.
void writeArt(const std::string& root, std::vector<std::string>& failures);

} // namespace sampleart
