#pragma once

// The sample set's equipment screens (.ccbi): the equipment page with its item and piece
// rows, the large equipment card (a sub-file the popups embed), the info popup, the replace
// list and its row, the strengthen popup, the combine effect, the sale page and its row, and
// the sub-tab node; over a sheet of their own pictures ("QUV_Texture_UI_Equip.plist").
// The items' pictures and the effects' frames go into the preloaded cards sheet, since the
// game looks them up by name, and the level-up animation into the shared list.

#include <functional>
#include <string>
#include <vector>

#include "Image.h"
#include "SpriteSheet.h"

namespace equipmentlayouts {

struct Picture {
    std::string frame;
    std::function<sampleart::Image()> paint;
};

// "QUV_Equip_<model>.png" of every sample item, and the level-up and combine frames.
std::vector<Picture> preloadedPictures();
// "QUV_Effect_Equip_LevelUp" over its frames.
void addEquipmentAnimations(sampleart::AnimationList& animations);

void writeEquipmentLayouts(const std::string& root, std::vector<std::string>& failures);

} // namespace equipmentlayouts
