/*
 * Places the light and particle burst shown over a summoned hero, and wraps an optional animation
 * as an action a sequence can hold.
 */
#include "Screens/Hero/SummonLight.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cc;

namespace SummonLight {

namespace {
const float kLightScale = 3.0f;
const GLubyte kLightOpacity = 220;
} // namespace

Burst addLight(CCNode* container, const CCPoint& at, int lightTag, int particlesTag)
{
    Burst burst;
    // Without a container nothing is added and both members stay null.
    if (!container)
        return burst;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    if (CCSpriteFrame* frame = frames->spriteFrameByName("QUV_Effect_Dianjiang_Light.png")) {
        CCSprite* light = CCSprite::createWithSpriteFrame(frame);
        light->setScale(kLightScale);
        light->setOpacity(kLightOpacity);
        light->setPosition(at);
        container->addChild(light, 0, lightTag);
        burst.light = light;
    }
    // The holder is added even when both particle files fail, so particles is set whenever there
    // is a container.
    CCNode* holder = CCNode::create();
    holder->setPosition(at);
    container->addChild(holder, 0, particlesTag);
    if (CCParticleSystemQuad* light = CCParticleSystemQuad::create("particle_dianjiang_light.plist"))
        holder->addChild(light);
    if (CCParticleSystemQuad* sun = CCParticleSystemQuad::create("particle_dianjiang_sun.plist")) {
        // Without the second light frame the sun keeps the texture its own particle file gives it.
        if (CCSpriteFrame* texture = frames->spriteFrameByName("QUV_Effect_Dianjiang_Light2.png"))
            sun->setTextureWithRect(texture->getTexture(), texture->getRect());
        holder->addChild(sun);
    }
    burst.particles = holder;
    return burst;
}

CCFiniteTimeAction* playOnce(CCAnimation* animation)
{
    if (animation)
        return CCAnimate::create(animation);
    // A zero-length delay keeps a sequence's shape, so the actions after it, such as a hide or a
    // callback, still run.
    return CCDelayTime::create(0);
}

} // namespace SummonLight
