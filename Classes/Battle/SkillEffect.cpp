/*
 * Builds and plays skill visuals. create picks a class by effect type, and init runs that class's
 * loadEffect, which sets the sprite's frame and the stored action, taken from the kArt table or
 * written per subclass. playEffect runs the action. Its last step reaches actionDidFinished
 * through a relay that refers to the effect only weakly, and actionDidFinished puts the sprite
 * back at rest and calls the holder's completion callback. Subclasses with their own playEffect
 * (volleys, explosions) chain their steps through their own callbacks.
 */
#include "Battle/SkillEffect.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Battle/BattleSprites.h"
#include "cocoa/CCWeakRef.h"
#include "Data/GameConfig.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "Player/GameDataManager.h"
#include "SimpleAudioEngine.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cc;

// Calls the effect's actionDidFinished while the effect lives.
class SkillEffect::FinishRelay : public CCObject {
public:
    // The weak reference lets a running action outlive the effect; fire then does nothing.
    explicit FinishRelay(SkillEffect* effect) : m_Effect(effect) {}
    void fire()
    {
        if (SkillEffect* effect = m_Effect.get())
            effect->actionDidFinished();
    }

private:
    CCWeakRef<SkillEffect> m_Effect;
};

namespace {

// The object is not autoreleased yet, so create can delete it directly when init fails.
template <class Effect>
SkillEffect* make(int type)
{
    return new Effect(type);
}

// A missing frame leaves the sprite's current display frame unchanged.
void showFrame(CCSprite* sprite, const char* frameName)
{
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}

// When the animation cannot be made, no loop is started.
void loopOn(CCSprite* sprite, const char* animation)
{
    if (CCAction* loop = BattleSprites::loopForever(animation))
        sprite->runAction(loop);
}

// The picture and the action of the types the base class serves.
struct EffectArt {
    int type;
    const char* frame;
    const char* animation;  // played once, then actionDidFinished; null for none
};
// Types that are in neither this table nor the subclass switch, other than 2, get no frame and no
// action, so playEffect calls the completion at once.
const EffectArt kArt[] = {
    {1, "QUV_Attack_Sword_1.png", "QUV_SkillEffect_Sword"},
    {3, "QUV_Attack_Bayonet_1.png", "QUV_Attack_Bayonet"},
    {4, "QUV_Attack_Bayonet_Senior_1.png", "QUV_Attack_Bayonet_Senior"},
    {7, "QUV_Attack_Arrow.png", nullptr},
    {9, "QUV_Attack_Ice.png", nullptr},
    {10, "QUV_Attack_Increase_Life_Release_1.png", "QUV_SkillEffect_IncreaseLife_Release"},
    {11, "QUV_Attack_Poison.png", nullptr},
    {13, "QUV_Attack_Arrow.png", nullptr},
    {14, "QUV_Attack_Ice_Arrow.png", nullptr},
    {15, "QUV_Attack_Fire_Arrow.png", nullptr},
    {19, "QUV_Attack_Pilizhan_1.png", "QUV_SkillEffect_Pilizhan"},
    {20, "QUV_Attack_Cuidufeidao.png", nullptr},
};

} // namespace

SkillEffect* SkillEffect::create(int type, int soundId)
{
    SkillEffect* effect;
    // These types have their own classes; every other type uses the base class with kArt.
    switch (type) {
    case 8:
        effect = make<ArrowSpecialEffect>(type);
        break;
    case 5:
    case 6:
        effect = make<FireballEffect>(type);
        break;
    case 17:
        effect = make<FlameTrapEffect>(type);
        break;
    case 16:
        effect = make<LightningStrikeEffect>(type);
        break;
    case 12:
        effect = make<BulletEffect>(type);
        break;
    case 18:
        effect = make<AddSpeedEffect>(type);
        break;
    default:
        effect = make<SkillEffect>(type);
        break;
    }
    // Failure deletes the object outright, and the sound is loaded only for an effect that
    // initialised.
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->loadSound(soundId);
    effect->autorelease();
    return effect;
}

SkillEffect::SkillEffect(int type) : m_EffectType(type), m_Sprite(CCSprite::create()) {}

SkillEffect::~SkillEffect()
{
    if (m_Sprite)
        m_Sprite->stopAllActions();
}

// loadEffect is called here and not in the constructor so that the subclass override runs.
bool SkillEffect::init()
{
    if (!GameObject::init())
        return false;
    loadEffect();
    return true;
}

// One relay is made on first use and shared by every finish step; the call step targets the relay,
// so the action never points at the effect itself.
CCFiniteTimeAction* SkillEffect::finishStep()
{
    if (!m_FinishRelay)
        m_FinishRelay = CCRefPtr<FinishRelay>::adopt(new FinishRelay(this));
    return CCCallFunc::create(m_FinishRelay.get(), callfunc_selector(FinishRelay::fire));
}

void SkillEffect::loadEffect()
{
    // Type 0 adds no sprite and no action, so playing it only calls the completion.
    if (m_EffectType == 0)
        return;
    const char* frame = nullptr;
    CCFiniteTimeAction* action = nullptr;
    if (m_EffectType == 2) {
        // A swing to the right and one to the left, three times.
        CCFiniteTimeAction* swings = BattleSprites::sequence(
            {CCShow::create(), CCRotateTo::create(0, 50), BattleSprites::animateOnce("QUV_SkillEffect_Sword"),
             CCHide::create(), CCDelayTime::create(0.2f), CCShow::create(), CCFlipX::create(true),
             CCRotateTo::create(0, -50), BattleSprites::animateOnce("QUV_SkillEffect_Sword"), CCHide::create(),
             CCDelayTime::create(0.2f), CCFlipX::create(false)});
        frame = "QUV_Attack_Sword_1.png";
        // Three rounds of the two swings, then the finish step.
        action = CCSequence::create(CCRepeat::create(swings, 3), finishStep(), nullptr);
    } else {
        // A row without an animation sets only the frame, leaving the action null.
        for (const EffectArt& art : kArt) {
            if (art.type != m_EffectType)
                continue;
            frame = art.frame;
            if (art.animation)
                action = BattleSprites::sequence({BattleSprites::animateOnce(art.animation), finishStep()});
        }
    }
    m_Action.reset(action);
    if (frame)
        showFrame(m_Sprite.get(), frame);
    // The sprite becomes a child even when no frame was found.
    addChild(m_Sprite.get());
    if (m_EffectType == 6)
        m_Sprite->setScale(2.0f);
    // Bayonets are anchored at the bottom centre so the picture reaches out from the effect's
    // origin; swords turn about their centre.
    if (m_EffectType == 3 || m_EffectType == 4)
        m_Sprite->setAnchorPoint(CCPoint(0.5f, 0));
    else if (m_EffectType == 1 || m_EffectType == 2)
        m_Sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
}

void SkillEffect::loadSound(int id)
{
    m_SoundId = id;
    m_SoundFile = ResourceManage::getSoundName(id);
    // An empty sound name preloads nothing, and playSound then returns early.
    if (!m_SoundFile.empty())
        ccaudio::SimpleAudioEngine::sharedEngine()->preloadEffect(m_SoundFile.c_str());
}

void SkillEffect::playSound()
{
    // The sound-effect switch is read anew on each play.
    if (m_SoundFile.empty() || !GameDataManager::sharedManager()->m_GameConfig->m_SystemConfig.m_GameSoundEffectEnable)
        return;
    ccaudio::SimpleAudioEngine::sharedEngine()->playEffect(m_SoundFile.c_str(), false);
}

void SkillEffect::playEffect()
{
    // Without an action the holder is still told at once, so it never waits for a completion that
    // will not come.
    if (!m_Action) {
        callCompletion();
        return;
    }
    // The one action is restarted, never run twice side by side.
    m_Sprite->stopAction(m_Action.get());
    m_Sprite->runAction(m_Action.get());
}

void SkillEffect::actionDidFinished()
{
    // Type 2's swings leave the sprite turned to -50, so the rotation is set back for the next
    // play.
    m_Sprite->setRotation(0);
    m_Sprite->setPosition(CCPoint(0, 0));
    callCompletion();
}

void SkillEffect::callCompletion()
{
    // Nothing is called until both the target and the selector are set.
    if (m_CompletionTarget && m_CompletionSelector)
        (m_CompletionTarget->*m_CompletionSelector)();
}

void SkillEffect::setAnimationCompletedCallback(CCObject* target, SEL_CallFunc selector)
{
    m_CompletionTarget = target;
    m_CompletionSelector = selector;
}

void SkillEffect::releaseAllEffect()
{
    // After this, the base playEffect finds no action and only calls the completion.
    m_Action.reset();
    m_Sprite->stopAllActions();
}

// ---- Arrow volley ----

void ArrowSpecialEffect::loadEffect()
{
    // The effect's own action is a 3-second timer that ends in the finish step; the arrows run on
    // actions of their own.
    m_Action.reset(CCSequence::create(CCDelayTime::create(3.0f), finishStep(), nullptr));
    m_Arrows.reset(CCArray::createWithCapacity(kArrowCount));
    // 30 holders set 12 degrees apart make a full 360-degree ring; each arrow is anchored at its
    // base, so a move along its holder's y axis shoots it outward.
    for (int i = 0; i < kArrowCount; ++i) {
        CCNode* holder = CCNode::create();
        holder->setRotation(12.0f * i);
        addChild(holder);
        CCSprite* arrow = BattleSprites::spriteOrEmpty("QUV_Attack_Arrow.png");
        arrow->setAnchorPoint(CCPoint(0.5f, 0));
        arrow->setVisible(false);
        holder->addChild(arrow);
        m_Arrows->addObject(arrow);
    }
    addChild(m_Sprite.get());
}

void ArrowSpecialEffect::playEffect()
{
    // The base call starts the 3-second timer, then the count is reset and the first volley
    // starts.
    SkillEffect::playEffect();
    m_Volleys = 0;
    playArrowEffect();
}

void ArrowSpecialEffect::playArrowEffect()
{
    // Arrow i waits 0.025 x i seconds and then rises for 0.2 seconds, so arrow 29 ends one volley
    // after about 0.925 seconds.
    const float rise = 64 * QuvUtils::getResolutionScale();
    for (unsigned int i = 0; i < m_Arrows->count(); ++i) {
        CCSprite* arrow = static_cast<CCSprite*>(m_Arrows->objectAtIndex(i));
        const bool last = i + 1 == m_Arrows->count();
        // Only the last arrow's sequence ends in the callback that moves on to the next volley.
        arrow->runAction(BattleSprites::sequence(
            {CCDelayTime::create(0.025f * i), CCShow::create(), CCMoveBy::create(0.2f, CCPoint(0, rise)),
             CCHide::create(),
             last ? CCCallFunc::create(this, callfunc_selector(ArrowSpecialEffect::arrowActionDidFinished))
                  : nullptr}));
    }
}

void ArrowSpecialEffect::resetArrows()
{
    // Each volley leaves the arrows moved outward by the rise, so they go back to the origin
    // first.
    for (unsigned int i = 0; i < m_Arrows->count(); ++i)
        static_cast<CCSprite*>(m_Arrows->objectAtIndex(i))->setPosition(CCPoint(0, 0));
}

void ArrowSpecialEffect::arrowActionDidFinished()
{
    resetArrows();
    // The count before the increment goes 0, 1, 2 for volleys two to four, then reaches 3 and no
    // volley follows: four volleys at most.
    const int played = m_Volleys++;
    if (played <= 2)
        playArrowEffect();
}

void ArrowSpecialEffect::actionDidFinished()
{
    SkillEffect::actionDidFinished();
    // Set after the base call, so the next arrow callback reads 3 and starts no new volley.
    m_Volleys = 3;
}

// ---- Fireball, bullet, lightning ----

namespace {

// The fireball explosion played once, then the given step.
CCFiniteTimeAction* explosionThen(CCFiniteTimeAction* then)
{
    return BattleSprites::sequence({BattleSprites::animateOnce("QUV_SkillEffect_Fireball_Explode"), then});
}

} // namespace

void FireballEffect::loadEffect()
{
    // No action is stored; playEffect is overridden to explode instead.
    showFrame(m_Sprite.get(), "QUV_Attack_Fireball.png");
    addChild(m_Sprite.get());
    if (m_EffectType == 6)
        m_Sprite->setScale(2.0f);
}

void FireballEffect::playExplosion()
{
    // The call step targets the effect directly rather than going through the relay.
    m_Sprite->runAction(explosionThen(CCCallFunc::create(this, callfunc_selector(SkillEffect::actionDidFinished))));
}

void BulletEffect::loadEffect()
{
    showFrame(m_Sprite.get(), "QUV_Attack_Bullet_1.png");
    loopOn(m_Sprite.get(), "QUV_SkillEffect_Bullet");
    addChild(m_Sprite.get());
}

void BulletEffect::playExplosion()
{
    m_Sprite->runAction(explosionThen(CCCallFunc::create(this, callfunc_selector(SkillEffect::actionDidFinished))));
}

// Four bursts at (±50, ±50) times the resolution scale, for example (±100, ±100) at scale 2. The
// main sprite is hidden, and the finish comes after one explosion's duration, or at once when that
// animation is missing.
void BulletEffect::playBigBang()
{
    const float scale = QuvUtils::getResolutionScale();
    const CCPoint corners[] = {CCPoint(-50, 50), CCPoint(50, 50), CCPoint(-50, -50), CCPoint(50, -50)};
    for (const CCPoint& corner : corners) {
        CCSprite* blast = BattleSprites::spriteOrEmpty("QUV_Attack_Bullet_1.png");
        blast->setPosition(corner * scale);
        addChild(blast);
        if (CCFiniteTimeAction* once = BattleSprites::animateOnce("QUV_SkillEffect_Fireball_Explode"))
            blast->runAction(once);
    }
    CCAnimation* explosion = CCAnimationCache::sharedAnimationCache()->animationByName("QUV_SkillEffect_Fireball_Explode");
    m_Sprite->setVisible(false);
    m_Sprite->runAction(CCSequence::create(CCDelayTime::create(explosion ? explosion->getDuration() : 0.0f),
                                           CCCallFunc::create(this, callfunc_selector(SkillEffect::actionDidFinished)),
                                           nullptr));
}

void LightningStrikeEffect::loadEffect()
{
    // No action is stored, so the base playEffect calls the completion at once while the loop
    // keeps running from load onward.
    showFrame(m_Sprite.get(), "QUV_Attack_Lightning_1.png");
    loopOn(m_Sprite.get(), "QUV_SkillEffect_Lightning");
    addChild(m_Sprite.get());
}
