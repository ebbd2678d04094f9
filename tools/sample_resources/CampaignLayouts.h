#pragma once

// The campaign road's part of the sample set: the chapter map with its normal and elite
// backgrounds, a chapter's stage list and its row, the reinforcement picker and its row,
// and the small card they show, written with the layout writer over a sheet drawn here
// ("QUV_Texture_UI_Campaign.plist", read by the layouts that name it). The cities and the
// fire over them are looked up by name, so they go into the chapter map's preloaded sheet,
// and the fire's animation into the shared animation list.

#include <functional>
#include <string>
#include <vector>

#include "Image.h"
#include "SpriteSheet.h"

namespace samplelayouts {

struct CampaignPicture {
    std::string frame;
    std::function<sampleart::Image()> paint;
};

void writeCampaignLayouts(const std::string& root, std::vector<std::string>& failures);

// The cities (open and locked, by chapter picture) and the fire's frames.
std::vector<CampaignPicture> chapterMapPictures();
// "QUV_Effect_City_OnFire" over the fire's frames.
void addCampaignAnimations(sampleart::AnimationList& animations);

} // namespace samplelayouts
