#pragma once

#include <cstdint>

#include "base_nodes/CCNode.h"
#include "Data/CharacterAttribute.h"
#include "Flow/ReplyReading.h"
#include "support/ccLog.h"

// A screen's hero found again by uid once the account's heroes changed (a reload of the
// player's data replaces them all). When the account no longer holds it, the screen,
// which acts on that hero, closes with a log line and null is given; the caller keeps
// the screen alive through the call.
inline CharacterAttribute* refindHeroOrClose(cc::CCNode* screen, uint64_t uid, const char* screenName)
{
    if (CharacterAttribute* hero = ReplyReading::account()->getHero(uid))
        return hero;
    cc::CCLog("hero %llu is gone from the player's heroes; the %s closes", static_cast<unsigned long long>(uid),
              screenName);
    screen->removeFromParentAndCleanup(true);
    return nullptr;
}
