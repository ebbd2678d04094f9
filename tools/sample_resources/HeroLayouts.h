#pragma once

// The sample set's hero screens (.ccbi): the fight-team panel, the hero card page with its
// review panel and team strip (both sub-files), and the roster with its hero and soul rows,
// over a sheet of their own pictures ("QUV_Texture_UI_Hero.plist"). The light behind the
// hero's picture is an animation of the shared list, so its frames go into the preloaded
// cards sheet.

#include <string>
#include <vector>

#include "EquipmentLayouts.h"

namespace herolayouts {

// The light's frames.
std::vector<equipmentlayouts::Picture> preloadedPictures();
// "QUV_Anim_Hero_Light_Background" over its frames.
void addHeroAnimations(sampleart::AnimationList& animations);

void writeHeroLayouts(const std::string& root, std::vector<std::string>& failures);

} // namespace herolayouts
