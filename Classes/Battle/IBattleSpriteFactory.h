#pragma once

namespace cc {
class CCSprite;
}

// The UI kit's sprite factory as the battle uses it. The UI kit installs its own when it
// starts; until then, and in tests that install none, the built-in one takes the walk
// frames "QUV_Character_<texture id>_Walk_Up_1.png" and "..._Walk_Down_1.png" of the
// model from the sprite-frame cache.
class IBattleSpriteFactory {
public:
    virtual ~IBattleSpriteFactory() {}

    // A new autoreleased figure of the model walking up or down; null when its frame is
    // missing.
    virtual cc::CCSprite* characterWalkUpSpriteByCharacterID(unsigned int modelId) = 0;
    virtual cc::CCSprite* characterWalkDownSpriteByCharacterID(unsigned int modelId) = 0;

    // The installed factory, or the built-in one.
    static IBattleSpriteFactory& current();
    // Not owned; null goes back to the built-in one.
    static void install(IBattleSpriteFactory* factory);
};
