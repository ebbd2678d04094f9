#pragma once

// The summoning and shop part of the sample set: the summoning entrance and its top-tier
// popup, the draw and recruit effects with their animations, the shop hub, the copper draw
// with its coin sheets, and the brocade bag shop with its reward popup and reward nodes,
// written with the layout writer over a sheet drawn here ("QUV_Texture_UI_Summon.plist",
// read by the layouts that name it). The bag's opening effect is looked up in the animation
// cache, so its frames go into a preloaded sheet and its animation into the shared list.

#include <functional>
#include <string>
#include <vector>

#include "Image.h"
#include "SpriteSheet.h"

namespace summonshoplayouts {

struct Picture {
    std::string frame;
    std::function<sampleart::Image()> paint;
};

void writeSummonShopLayouts(const std::string& root, std::vector<std::string>& failures);

// The bag's opening frames, for a preloaded sheet.
std::vector<Picture> preloadedPictures();
// "QUV_Effect_Dianjiang_Update" over those frames.
void addSummonShopAnimations(sampleart::AnimationList& animations);

} // namespace summonshoplayouts
