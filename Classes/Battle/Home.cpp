/*
 * Models a base with life that starts at its limit, and a main sprite carrying a hidden hit flash.
 * handleCollision lowers the life, clamped at 0, and replays the flash only once initMainSprite
 * has made the hit sprite.
 */
#include "Battle/Home.h"

#include <algorithm>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Battle/BattleSprites.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;

Home* Home::create(float life)
{
    Home* home = new Home();
    if (!home->init(life)) {
        delete home;
        return nullptr;
    }
    home->autorelease();
    return home;
}

bool Home::init(float life)
{
    if (!CCNode::init())
        return false;
    m_Life = life;
    m_LifeLimit = life;
    return true;
}

void Home::initMainSprite(const char* frameName)
{
    if (m_MainSprite)
        return;
    m_MainSprite.reset(BattleSprites::spriteOrEmpty(frameName));
    addChild(m_MainSprite.get());
    m_HitSprite.reset(BattleSprites::spriteOrEmpty("QUV_Attack_Hit.png"));
    m_HitSprite->setVisible(false);
    const CCSize size = m_MainSprite->getContentSize();
    // The hit sprite is a child of the main sprite, so this point is its top centre in the main
    // sprite's own coordinates.
    m_HitSprite->setPosition(CCPoint(size.width / 2, size.height));
    m_MainSprite->addChild(m_HitSprite.get());
}

void Home::handleCollision(float damage)
{
    m_Life = std::max(0.0f, m_Life - damage);
    if (!m_HitSprite)
        return;
    // Stopping the running flash first makes each hit restart it rather than stack another
    // sequence.
    m_HitSprite->stopAllActions();
    m_HitSprite->runAction(
        BattleSprites::sequence({CCShow::create(), BattleSprites::animateOnce("QUV_Attack_Hit"), CCHide::create()}));
}
