#pragma once

#include <string>

#include "label_nodes/CCLabelTTF.h"

class CardSmallControl;
class CharacterAttribute;

// Writes the text into a layout label that may be missing.
inline void setLabelText(cc::CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}

// A hero's row of a list: name, current health limit, attack and defence, and its small
// card with quality, ready pose and level (no name). Missing members are skipped.
void showHeroRow(CharacterAttribute* hero, cc::CCLabelTTF* name, cc::CCLabelTTF* health, cc::CCLabelTTF* attack,
                 cc::CCLabelTTF* defence, CardSmallControl* card);
