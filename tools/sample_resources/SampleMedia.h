#pragma once

// The sample set's bitmap fonts, particle lists and sounds.

#include <string>
#include <vector>

namespace samplemedia {

// The damage and heal number fonts of the battle and the interface's number font.
void writeFonts(const std::string& root, std::vector<std::string>& failures);
// The particle lists of the summoning and reward effects, with their images embedded.
void writeParticles(const std::string& root, std::vector<std::string>& failures);
// Every sound the game names: short effects and looping tunes, synthesised.
void writeSounds(const std::string& root, std::vector<std::string>& failures);

} // namespace samplemedia
