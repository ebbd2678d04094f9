#pragma once

// The sample set's layouts (.ccbi, in "CCBFiles"), written with the layout writer over
// sheets drawn here: the UI kit's overlays (alert, hint, busy indicator, tutorial spotlight
// and tip, badge) and button faces, and the screens of the start road (the splash with its
// timeline, the new player's menu with its heroes to choose, the dialogs) and of the home
// menu (its bars, main panel and settings panel), and the battle scene with the five
// tutorial overlays of the first battle.

#include <string>
#include <vector>

#include "SpriteSheet.h"

namespace samplelayouts {

void writeLayouts(const std::string& root, std::vector<std::string>& failures);

// The new player's menu's and the home menu's pictures, which the preloaded
// "QUV_Texture_UI_4" holds, and the battle scene's, which the battle atlas "QUV_Texture_Skill"
// holds (their layouts name those sheets).
std::vector<sampleart::Picture> roadScreenPictures();
std::vector<sampleart::Picture> battleScenePictures();

// The button faces' layout files, each a sprite.
std::vector<std::string> buttonFaceLayouts();

} // namespace samplelayouts
