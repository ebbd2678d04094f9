#pragma once

#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "Screens/NodeText.h"

class CardSmallControl;
class CharacterAttribute;

// A hero's row of a list: name, current health limit, attack and defence, and its small
// card with quality, ready pose and level (no name). Missing members are skipped.
void showHeroRow(CharacterAttribute* hero, cc::CCLabelTTF* name, cc::CCLabelTTF* health, cc::CCLabelTTF* attack,
                 cc::CCLabelTTF* defence, CardSmallControl* card);
