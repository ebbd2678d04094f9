#pragma once

// The sample set's layouts of the result screens (.ccbi, in "CCBFiles"): the battle-end
// banner, the victory and defeat panels, the chapter complete menu, and the item reward
// and level-up popups, over a sheet of their own pictures drawn here
// ("QUV_Texture_UI_Results.plist") and the interface sheets the game preloads.

#include <string>
#include <vector>

namespace resultlayouts {

void writeResultLayouts(const std::string& root, std::vector<std::string>& failures);

} // namespace resultlayouts
