#pragma once

// The sample set's layouts of the hero growth popups (.ccbi, in "CCBFiles"): the large
// card, the numbers panel, the description and dismantle popups, the replace and material
// tables with their rows, the upgrade and evolve screens, over a sheet of their own pictures
// drawn here ("QUV_Texture_UI_HeroGrowth.plist", with the skill icons), and the upgrade and
// evolve effect sheets with their animation lists.

#include <string>
#include <vector>

namespace herogrowthlayouts {

void writeHeroGrowthLayouts(const std::string& root, std::vector<std::string>& failures);

} // namespace herogrowthlayouts
