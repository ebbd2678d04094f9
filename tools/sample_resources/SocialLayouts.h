#pragma once

// The sample set's layouts of the social and reward screens (.ccbi): the friend list, the
// friend search and their player row, a player's detail popup, the message list and its
// row, the reward centre and the achievement list with their rows, the gift-code dialog and
// the gift's contents, and the announcements popup with one announcement's body; over a
// sheet of their own pictures drawn here ("QUV_Texture_UI_Social.plist").

#include <string>
#include <vector>

namespace sociallayouts {

// Writes the sheet beside root and the layouts under root + folder ("CCBFiles/" in the
// sample set).
void writeSocialLayouts(const std::string& root, std::vector<std::string>& failures,
                        const std::string& folder = "CCBFiles/");

} // namespace sociallayouts
