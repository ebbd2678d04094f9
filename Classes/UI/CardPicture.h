#pragma once

#include "cocoa/CCGeometry.h"
#include "sprite_nodes/CCSprite.h"

// Shows the frame on the sprite; without a frame the sprite shows nothing, so a card
// filled again never keeps the picture of what it showed before.
inline void showCardPicture(cc::CCSprite* sprite, cc::CCSpriteFrame* frame)
{
    if (!sprite)
        return;
    if (frame) {
        sprite->setDisplayFrame(frame);
        return;
    }
    sprite->setTexture(nullptr);
    sprite->setTextureRect(cc::CCRectZero);
}
