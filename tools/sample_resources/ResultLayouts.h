#pragma once

// The sample set's layouts of the result screens (.ccbi, in "CCBFiles"): the battle-end
// banner, the victory and defeat panels, the chapter complete menu, and the item reward
// and level-up popups, over pictures drawn here and the interface sheets the game preloads.

#include <string>
#include <vector>

#include "SpriteSheet.h"

namespace resultlayouts {

void writeResultLayouts(const std::string& root, std::vector<std::string>& failures);

// The panels' and popups' pictures, which the preloaded "QUV_Texture_UI_3" holds, and the
// banner's, which the battle atlas "QUV_Texture_Skill" holds.
std::vector<sampleart::Picture> resultPictures();
std::vector<sampleart::Picture> battleBannerPictures();

} // namespace resultlayouts
