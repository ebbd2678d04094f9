#pragma once

#include <string>

#include "Battle/Item.h"

// A pick-up that adds a unit to the player's snake: a captured soldier of the loot's
// model, or the friend's lent hero.
class SummonNpcItem : public Item {
public:
    static SummonNpcItem* create();
    // The soldier pick-up a fallen unit leaves: it shows the fallen unit's figure (its
    // texture id) and summons the model at the level.
    static SummonNpcItem* createForLoot(unsigned int npcId, unsigned int level, unsigned int fallenTextureId);

    // The frame of a model's figure walking down.
    static std::string walkDownFrame(unsigned int textureId);

    unsigned int m_NpcId = 0;
    unsigned int m_Level = 0;
    bool m_IsReinforcement = false;
};
