#pragma once

// The sample set's layouts (.ccbi, in "CCBFiles"), written with the layout writer over
// sheets drawn here: the UI kit's overlays (alert, hint, busy indicator, tutorial spotlight
// and tip, badge) and button faces, and the screens of the start road (the splash with its
// timeline, the new player's menu with its heroes to choose, the dialogs) and of the home
// menu (its bars, main panel and settings panel), and the battle scene with the five
// tutorial overlays of the first battle.

#include <string>
#include <vector>

namespace samplelayouts {

void writeLayouts(const std::string& root, std::vector<std::string>& failures);

// The button faces' layout files, each a sprite.
std::vector<std::string> buttonFaceLayouts();

} // namespace samplelayouts
