#pragma once

// The sample set's bitmap fonts, particle lists and sounds.

#include <string>
#include <vector>

#include "SpriteSheet.h"

namespace samplemedia {

// The interface's number font.
void writeFonts(const std::string& root, std::vector<std::string>& failures);
// The damage and heal number fonts of the battle: their glyph strips go into a sheet, and
// their descriptions, written once the sheet is laid out, name its texture as their page.
std::vector<sampleart::Picture> battleFontPictures();
void writeBattleFonts(const std::string& root, const std::string& page, const sampleart::SheetLayout& sheet,
                      std::vector<std::string>& failures);
// The particle lists of the summoning and reward effects, with their images embedded.
void writeParticles(const std::string& root, std::vector<std::string>& failures);
// Every sound the game names: short effects and looping tunes, synthesised.
void writeSounds(const std::string& root, std::vector<std::string>& failures);

} // namespace samplemedia
