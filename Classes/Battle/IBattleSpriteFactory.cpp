/*
 * Chooses the sprite factory the battle uses: an installed one, or a built-in one that looks up
 * walk frames by texture id. current returns the installed factory when one is set, else the
 * built-in instance. install only stores the pointer.
 */
#include "Battle/IBattleSpriteFactory.h"

#include <string>

#include "Data/ResourceManage.h"
#include "sprite_nodes/CCSprite.h"

namespace {

class FrameSpriteFactory : public IBattleSpriteFactory {
public:
    cc::CCSprite* characterWalkUpSpriteByCharacterID(unsigned int modelId) override
    {
        return walkSprite(modelId, "_Walk_Up_1.png");
    }
    cc::CCSprite* characterWalkDownSpriteByCharacterID(unsigned int modelId) override
    {
        return walkSprite(modelId, "_Walk_Down_1.png");
    }

private:
    static cc::CCSprite* walkSprite(unsigned long long modelId, const char* suffix)
    {
        // The model id maps to a texture id through ResourceManage. Texture 7 with the up suffix
        // gives the frame "QUV_Character_7_Walk_Up_1.png".
        const unsigned int texture = ResourceManage::sharedResourceMange()->getTextureIDByCharacterID(modelId);
        const std::string frame = "QUV_Character_" + std::to_string(texture) + suffix;
        return cc::CCSprite::createWithSpriteFrameName(frame.c_str());
    }
};

FrameSpriteFactory s_builtIn;
IBattleSpriteFactory* s_installed = nullptr;

} // namespace

IBattleSpriteFactory& IBattleSpriteFactory::current() { return s_installed ? *s_installed : s_builtIn; }

void IBattleSpriteFactory::install(IBattleSpriteFactory* factory) { s_installed = factory; }
