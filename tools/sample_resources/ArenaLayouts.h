#pragma once

// The sample set's layouts of the arena (its page and row, the points exchange popup, the
// result menu) and of the hero collection book (its entrance, page and group row), in
// "CCBFiles", over a sheet of their own pictures drawn here ("QUV_Texture_UI_Arena.plist")
// and the interface sheets the game preloads.

#include <string>
#include <vector>

namespace arenalayouts {

void writeArenaLayouts(const std::string& root, std::vector<std::string>& failures);

} // namespace arenalayouts
