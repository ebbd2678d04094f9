/*
 * Battle pick-ups with a sprite per kind, a shadow for coins, a star, a lifetime that ends in a
 * blink, and an optional flight to a target. createOfKind builds the art for kinds kSilver to
 * kBox. The constructor reads the exist and twinkle times from the script config. update advances
 * the life, starts the blink in its last twinkle seconds, marks the item expired at the end and
 * drives fly while flying. A finished flight snaps the item onto its target and marks it expired
 * too.
 */
#include "Battle/Item.h"

#include <cmath>

#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "Battle/BattleSprites.h"
#include "Battle/ItemStar.h"
#include "Data/IGameDataContext.h"
#include "Data/ScriptConfig.h"
#include "Helper/QuvUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCPointExtension.h"

using namespace cc;

namespace {

// The picture of each kind: a frame, or for coins an animation on an empty sprite.
struct KindArt {
    const char* frame;
    const char* animation;
};
// Indexed by kind - 1. Only the first two rows have an animation, and they also get a shadow.
const KindArt kKindArt[] = {
    {"QUV_Item_1_Silver_1.png", "QUV_Item_1_Silver"},
    {"QUV_Item_2_Gold_1.png", "QUV_Item_2_Gold"},
    {"QUV_Item_3_Blood.png", nullptr},
    {"QUV_Item_4_Sword.png", nullptr},
    {"QUV_Item_5_Shield.png", nullptr},
    {"QUV_Item_6_Bomb.png", nullptr},
    {"QUV_Item_7_Peach.png", nullptr},
    {"QUV_Item_8_Horse.png", nullptr},
    {"QUV_Item_9_Box.png", nullptr},
};

// One axis of the flight: a step of at most the distance left, towards the target.
float stepTowards(float from, float to, float step)
{
    // fmin and fmax keep the step from overshooting: from 10 towards 12 with a step of 5 gives 12.
    if (from < to)
        return std::fmin(from + step, to);
    if (from > to)
        return std::fmax(from - step, to);
    return from;
}

} // namespace

Item* Item::create()
{
    Item* item = new Item();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

Item* Item::createOfKind(int kind)
{
    // Kinds outside kSilver to kBox return null before the table is indexed.
    if (kind < kSilver || kind > kBox)
        return nullptr;
    Item* item = create();
    if (!item)
        return nullptr;
    item->m_Info.id = kind;
    const KindArt& art = kKindArt[kind - 1];
    if (art.animation) {
        item->initSprite(art.frame, art.animation);
        item->addShadow("QUV_Item_Shadow.png");
    } else {
        item->initSprite(art.frame);
    }
    item->addStar();
    return item;
}

Item::Item()
{
    const LuaSysConfig& config = IGameDataContext::current().scriptConfig().m_SysConfig;
    m_TwinkleTime = config.item_twinkle_time;
    // The life includes the twinkle: 8 s of existence and 2 s of twinkle mean the item blinks from
    // 8 s and expires at 10 s.
    m_LifeTime = config.item_exist_time + config.item_twinkle_time;
}

Item::~Item() {}

void Item::initSprite(const char* frame)
{
    if (m_Sprite)
        return;
    m_Sprite.reset(BattleSprites::spriteOrEmpty(frame));
    addChild(m_Sprite.get(), 2);
}

void Item::initSprite(const char*, const char* animation)
{
    if (m_Sprite)
        return;
    // Coins get an empty square of 32 points, scaled for resolution, as their size; their picture
    // comes from the looping animation.
    const float side = 32 * QuvUtils::getResolutionScale();
    m_Sprite.reset(CCSprite::create());
    m_Sprite->setContentSize(CCSize(side, side));
    if (CCAction* loop = BattleSprites::loopForever(animation))
        m_Sprite->runAction(loop);
    addChild(m_Sprite.get(), 2);
}

void Item::addShadow(const char* frame)
{
    if (m_Shadow)
        return;
    m_Shadow.reset(BattleSprites::spriteOrEmpty(frame));
    m_Shadow->setPosition(CCPoint(0, -2 * QuvUtils::getResolutionScale()));
    addChild(m_Shadow.get(), 1);
}

void Item::addTop(const char* frame)
{
    if (m_Top)
        return;
    m_Top.reset(BattleSprites::spriteOrEmpty(frame));
    m_Top->setPosition(CCPoint(0, 30 * QuvUtils::getResolutionScale()));
    addChild(m_Top.get(), 3);
}

void Item::addStar()
{
    if (m_Star)
        return;
    m_Star.reset(ItemStar::create());
    if (!m_Star)
        return;
    // The star sits at the sprite's lower-left corner. With no sprite the size is zero and the
    // star sits at the item's origin.
    const CCSize size = m_Sprite ? m_Sprite->getContentSize() : CCSize();
    m_Star->setPosition(CCPoint(-size.width / 2, -size.height / 2));
    addChild(m_Star.get(), 4);
}

void Item::startFlying(const CCPoint& target)
{
    m_Flying = true;
    m_FlyStart = getPosition();
    m_FlyTarget = target;
}

void Item::update(float dt)
{
    // At the end of life the timer goes back to 0 and m_Expired is set. m_BlinkAction stays held,
    // so the blink is not started again.
    if (m_Elapsed >= m_LifeTime) {
        m_Elapsed = 0.0f;
        m_Expired = true;
    } else {
        // The blink starts once, when the time left reaches the twinkle time. CCEaseIn with rate
        // 1.5 packs its 11 blinks closer towards the end.
        if (m_Elapsed >= m_LifeTime - m_TwinkleTime && !m_BlinkAction) {
            m_BlinkAction.reset(CCEaseIn::create(CCBlink::create(m_TwinkleTime, 11), 1.5f));
            runAction(m_BlinkAction.get());
        }
        m_Elapsed += dt;
    }
    if (m_Flying)
        fly(dt);
}

void Item::fly(float dt)
{
    m_FlyDelayTimer += dt;
    // Flight time only counts after m_FlyDelay seconds have built up in the delay timer.
    if (m_FlyDelayTimer < m_FlyDelay)
        return;
    if (!m_FlyStarted) {
        m_FlyStarted = true;
        m_FlyElapsed = 0.0f;
    }
    const CCPoint at = getPosition();
    CCPoint next = m_FlyTarget;
    // The flight keeps to its time: in its last frame (or after it, should the target
    // have moved on) the pick-up arrives, never dividing by a time that has run out.
    const float left = m_FlyDuration - m_FlyElapsed;
    if (left > dt) {
        // Speed is recomputed each frame from the distance and time left, so the item still
        // arrives on time if the target moves: 100 px left with 0.5 s to go gives 200 px/s.
        m_FlySpeed = CCPoint(std::fabs(at.x - m_FlyTarget.x) / left, std::fabs(at.y - m_FlyTarget.y) / left);
        next = CCPoint(stepTowards(at.x, m_FlyTarget.x, dt * m_FlySpeed.x),
                       stepTowards(at.y, m_FlyTarget.y, dt * m_FlySpeed.y));
    }
    m_FlyElapsed += dt;
    // Within 20 points, scaled for resolution, the item snaps onto the target, ends the flight and
    // is marked expired.
    if (ccpDistance(next, m_FlyTarget) <= 20 * QuvUtils::getResolutionScale()) {
        setPosition(m_FlyTarget);
        m_Flying = false;
        m_FlyStarted = false;
        m_Expired = true;
    } else {
        setPosition(next);
    }
}
