#pragma once

// The daily modes' part of the sample set: the hub, the invasion's and the hunt's start
// pages and result menus, the invasion's copper popup, the ladder's start page, summary,
// result menu and ranking with its row, and the three panels the battle scene shows in
// its modes, written with the layout writer over a sheet drawn here
// ("QUV_Texture_UI_Modes.plist", read by the layouts that name it); the panels' pictures
// are in the battle atlas "QUV_Texture_Skill", which every battle loads and releases.

#include <string>
#include <vector>

#include "LayoutWriter.h"
#include "SpriteSheet.h"

namespace modelayouts {

void writeModeLayouts(const std::string& root, std::vector<std::string>& failures);

// The battle scene's panels of the ladder, the invasion and the hunt: their layout files,
// bound to the scene under its members, placed by their origin at the top of the screen.
layoutwriter::Node ladderPanel();
layoutwriter::Node invasionPanel();
layoutwriter::Node huntPanel();
// Their pictures.
std::vector<sampleart::Picture> battlePanelPictures();

} // namespace modelayouts
