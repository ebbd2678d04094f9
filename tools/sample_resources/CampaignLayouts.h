#pragma once

// The campaign road's part of the sample set: the chapter map with its normal and elite
// backgrounds, a chapter's stage list and its row, the reinforcement picker and its row,
// and the small card they show, written with the layout writer. Their pictures, the cities
// and the fire over them go into a preloaded sheet that no battle releases
// ("QUV_Texture_UI_5.plist"), so no screen of the road reads a sheet of its own; the fire's
// animation goes into the shared animation list.

#include <functional>
#include <string>
#include <vector>

#include "Image.h"
#include "SpriteSheet.h"

namespace samplelayouts {

using CampaignPicture = sampleart::Picture;

// The plate under each city with its name ("QUV_UI_Chapter_Name_Background.png"): the map
// hangs the plate's picture 0.7 of its height up into the city's picture and writes the name
// in its middle. The plate's face, drawn across the picture's middle, lies wholly in the
// city's picture, whose bottom is left clear for it: a tutorial's arrow under the city stops
// short of its name.
constexpr int kNamePlateWidth = 160, kNamePlateHeight = 70, kNamePlateFace = 28;
static_assert(kNamePlateHeight * 2 / 10 >= kNamePlateFace / 2, "the face's foot is at the city's foot or above it");

void writeCampaignLayouts(const std::string& root, std::vector<std::string>& failures);

// The screens' pictures, the cities (open and locked, by chapter picture) and the fire's frames.
std::vector<CampaignPicture> chapterMapPictures();
// "QUV_Effect_City_OnFire" over the fire's frames.
void addCampaignAnimations(sampleart::AnimationList& animations);

} // namespace samplelayouts
