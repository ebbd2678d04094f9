/*
 * Drives the pictured battle-end banner read from its ccbi layout. The layout binds the win and
 * fail pieces by name, setControlType picks the current light, star and two text pieces and shows
 * the matching container, and animate starts the turning, blinking and sliding on those current
 * pieces only. setControlType must therefore run before animate for the right pieces to move.
 * playAnimation stops the container in use and then defers to the base banner's playAnimation.
 */
#include "Screens/Campaign/BattleFinishControl.h"

#include "actions/CCActionInterval.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CreateNode.h"

using namespace cc;

namespace {
const char* const kBattleFinishLayout = "QUV_UIControl_BattleFinish.ccbi";
const char* const kBattleOverFrame = "QUV_UI_BattleEnd.png";
const char* const kVictoryFrame = "QUV_UI_BattleWin2.png";

// Without a parent the width is 0, so both ends of a slide are x 0 and the node does not move.
float parentWidth(CCNode* node) { return node->getParent() ? node->getParent()->getContentSize().width : 0.0f; }

// Starts at x = fromShare of the parent's width (y kept) and slides to toShare of it.
void slideAcross(CCNode* node, float fromShare, float toShare)
{
    const float width = parentWidth(node);
    const float y = node->getPositionY();
    // Stopped first so a replay restarts the slide from its start point instead of stacking moves.
    node->stopAllActions();
    node->setPosition(CCPoint(width * fromShare, y));
    node->runAction(CCMoveTo::create(BattleFinishControl::kSlideTime, CCPoint(width * toShare, y)));
}
} // namespace

BattleFinishControl* BattleFinishControl::create() { return createNode<BattleFinishControl>(); }

BattleFinishControl* BattleFinishControl::control()
{
    return readScreenLayout<BattleFinishControl, BattleFinishControlLoader>(kBattleFinishLayout, "battle-end banner");
}

void BattleFinishControl::setControlType(int type)
{
    BattleFinishBanner::setControlType(type);
    const bool defeat = type == kBattleFinishTypeFail;
    // True for both win and end types; only a defeat uses the fail container.
    m_ShowsWinContainer = !defeat;
    // The pieces of the previous type stop turning and blinking once they are no longer shown.
    for (CCNode* previous : {m_CurrentLight.get(), m_CurrentStar.get()})
        if (previous)
            previous->stopAllActions();
    if (defeat) {
        m_CurrentLight = m_BodyLightFail;
        m_CurrentStar.reset();
        m_CurrentTextBattle = m_BodyTextBattleFail;
        m_CurrentTextState = m_BodyTextStateFail;
    } else {
        m_CurrentLight = m_BodyLightWin;
        m_CurrentStar = m_BodyStarWin;
        m_CurrentTextBattle = m_BodyTextBattleWin;
        m_CurrentTextState.reset(m_BodyTextStateWin.get());
        CCSpriteFrame* state = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
            type == kBattleFinishTypeEnd ? kBattleOverFrame : kVictoryFrame);
        if (m_BodyTextStateWin && state)
            m_BodyTextStateWin->setDisplayFrame(state);
    }
    if (m_AnimateContainerWin)
        m_AnimateContainerWin->setVisible(!defeat);
    if (m_AnimateContainerFail)
        m_AnimateContainerFail->setVisible(defeat);
}

CCNode* BattleFinishControl::containerInUse() const
{
    return m_ShowsWinContainer ? m_AnimateContainerWin.get() : m_AnimateContainerFail.get();
}

void BattleFinishControl::playAnimation()
{
    if (CCNode* container = containerInUse()) {
        container->stopAllActions();
        container->runAction(CCDelayTime::create(kPrepareTime));
    }
    BattleFinishBanner::playAnimation();
}

void BattleFinishControl::animate()
{
    setVisible(true);
    if (CCNode* light = m_CurrentLight.get()) {
        light->stopAllActions();
        light->runAction(CCRepeatForever::create(
            CCSequence::createWithTwoActions(CCRotateTo::create(0, 0), CCRotateTo::create(kTurnTime, 720))));
    }
    if (CCNode* star = m_CurrentStar.get()) {
        star->stopAllActions();
        // Blinks kStarBlinks times per kTurnTime, forever; a defeat has no current star, so
        // nothing blinks.
        star->runAction(CCRepeatForever::create(CCBlink::create(kTurnTime, kStarBlinks)));
    }
    if (m_CurrentTextBattle)
        slideAcross(m_CurrentTextBattle.get(), 0.0f, 0.35f);
    if (m_CurrentTextState)
        slideAcross(m_CurrentTextState.get(), 1.0f, 0.65f);
}

bool BattleFinishControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The chain stops at the first name that matches, so each layout member is bound at most
        // once.
        bindLayoutMember(name, "m_AnimateContainerWin", node, m_AnimateContainerWin) ||
            bindLayoutMember(name, "m_AnimateContainerFail", node, m_AnimateContainerFail) ||
            bindLayoutMember(name, "m_BodyLightWin", node, m_BodyLightWin) ||
            bindLayoutMember(name, "m_BodyStarWin", node, m_BodyStarWin) ||
            bindLayoutMember(name, "m_BodyTextBattleWin", node, m_BodyTextBattleWin) ||
            bindLayoutMember(name, "m_BodyTextStateWin", node, m_BodyTextStateWin) ||
            bindLayoutMember(name, "m_BodyLightFail", node, m_BodyLightFail) ||
            bindLayoutMember(name, "m_BodyTextBattleFail", node, m_BodyTextBattleFail) ||
            bindLayoutMember(name, "m_BodyTextStateFail", node, m_BodyTextStateFail);
    }
    // Returns true for every name, bound or not.
    return true;
}
