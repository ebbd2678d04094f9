/*
 * Drives the buff icon row from the player team's item effects on each update. update finds the
 * longest remaining time for each effect kind. Then each updateBuff call adds, keeps or removes
 * the icon tagged with that kind and refreshes its blink. Icons are re-centred only when one was
 * added or removed. An icon is found only by its tag, so the effect kinds must be distinct values.
 */
#include "Battle/PlayerInfoControl.h"

#include <algorithm>

#include "Battle/BaseItemEffect.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;

namespace {

const char* const kSwordFrame = "QUV_UI_Stage_Sword.png";
const char* const kShieldFrame = "QUV_UI_Stage_Shield.png";
const char* const kHorseFrame = "QUV_UI_Stage_Horse.png";

} // namespace

PlayerInfoControl* PlayerInfoControl::create()
{
    PlayerInfoControl* control = new PlayerInfoControl();
    if (!control->init()) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool PlayerInfoControl::init() { return CCNode::init(); }

void PlayerInfoControl::onEnter() { CCNode::onEnter(); }

void PlayerInfoControl::update(float)
{
    Team* team = TeamManager::sharedManager()->getPlayerTeam();
    if (!team)
        return;
    CCArray* effects = team->getItemEffects();
    const bool noEffects = !effects || effects->count() == 0;
    // With no effects and no icons there is nothing to add or remove, so the step ends early.
    if (noEffects && getChildrenCount() == 0)
        return;
    // Times restart at zero on each step. When several effects share a kind, the icon follows the
    // one ending last: 4.0 s and 1.5 s left gives 4.0 s.
    m_AttackLeft = m_DefenceLeft = m_SpeedLeft = 0.0f;
    bool attack = false, defence = false, speed = false;
    for (unsigned int i = 0; effects && i < effects->count(); ++i) {
        BaseItemEffect* effect = static_cast<BaseItemEffect*>(effects->objectAtIndex(i));
        const float left = effect->m_Duration - effect->m_Elapsed;
        switch (effect->m_Kind) {
        case BaseItemEffect::kKindAttack:
            attack = true;
            m_AttackLeft = std::max(m_AttackLeft, left);
            break;
        case BaseItemEffect::kKindDefense:
            defence = true;
            m_DefenceLeft = std::max(m_DefenceLeft, left);
            break;
        case BaseItemEffect::kKindSpeed:
            speed = true;
            m_SpeedLeft = std::max(m_SpeedLeft, left);
            break;
        default:
            break;
        }
    }
    bool changed = updateAttackBuff(attack);
    // Each call sits before the || so it always runs, even when changed is already true.
    changed = updateDefenceBuff(defence) || changed;
    changed = updateSpeedBuff(speed) || changed;
    if (changed && getChildrenCount() > 0)
        layOutIcons();
}

bool PlayerInfoControl::updateAttackBuff(bool active)
{
    return updateBuff(BaseItemEffect::kKindAttack, kSwordFrame, active, m_AttackLeft);
}

bool PlayerInfoControl::updateDefenceBuff(bool active)
{
    return updateBuff(BaseItemEffect::kKindDefense, kShieldFrame, active, m_DefenceLeft);
}

bool PlayerInfoControl::updateSpeedBuff(bool active)
{
    return updateBuff(BaseItemEffect::kKindSpeed, kHorseFrame, active, m_SpeedLeft);
}

bool PlayerInfoControl::updateBuff(int tag, const char* frame, bool active, float left)
{
    CCSprite* icon = static_cast<CCSprite*>(getChildByTag(tag));
    bool changed = false;
    if (active && !icon) {
        icon = CCSprite::createWithSpriteFrameName(frame);
        // An empty sprite keeps the tag, so a later step finds it and does not add a second icon.
        if (!icon)
            icon = CCSprite::create();  // a missing frame still holds the icon's place
        icon->setTag(tag);
        addChild(icon);
        changed = true;
    } else if (!active && icon) {
        removeChild(icon, true);
        // A removed icon needs no blink refresh.
        return true;
    }
    if (icon)
        updateBuffAnimation(icon, left);
    return changed;
}

void PlayerInfoControl::updateBuffAnimation(CCSprite* icon, float left)
{
    if (!icon)
        return;
    // The blink action carries a fixed tag so a running one is found and not started twice.
    CCAction* blink = icon->getActionByTag(kBlinkActionTag);
    if (left > kBlinkFrom) {
        // A fresh buff shows its icon again, also one whose blink already hid it.
        if (blink || !icon->isVisible()) {
            icon->stopAllActions();
            icon->setVisible(true);
        }
    } else if (!blink && left > 0.0f) {
        CCAction* action = CCSequence::create(CCBlink::create(kBlinkTime, kBlinks), CCHide::create(), nullptr);
        action->setTag(kBlinkActionTag);
        icon->runAction(action);
    }
}

void PlayerInfoControl::layOutIcons()
{
    CCArray* icons = getChildren();
    // Icons are centred on the node's width, with the first icon's width setting the span. Three
    // 40-wide icons in a 200-wide node sit at x 60, 100 and 140. update calls this only when there
    // is at least one child.
    const unsigned int n = icons->count();
    const float width = static_cast<CCNode*>(icons->objectAtIndex(0))->getContentSize().width;
    const float first = getContentSize().width / 2 - (n - 1) * width / 2;
    for (unsigned int i = 0; i < n; ++i) {
        CCNode* icon = static_cast<CCNode*>(icons->objectAtIndex(i));
        icon->setPosition(CCPoint(first + i * icon->getContentSize().width, 0));
    }
}
