/*
 * Plays the reveal of drawn heroes. onNodeLoaded collects the layout's placeholders, and
 * showEffect puts one flippable card per hero on them. A chain of scheduled steps then flips the
 * cards in a staggered run that stops at a purple hero. That card is lifted with a burst, and a
 * tap sends it back and resumes the run at the next index. m_Index is shared by all of these
 * steps. m_Finished gates taps, so a tap during an animation does nothing. After the last card, a
 * tap removes the effect and posts "quvevent_dianjiang_complete".
 */
#include "Screens/Hero/DianjiangEffectControl.h"

#include <algorithm>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "cocoa/CCRefPtr.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/SummonLight.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "support/ccLog.h"
#include "UI/CardLargeControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/FlippableSmallCard.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_DianjiangEffect.ccbi";
const int kPurple = 4;
// Card k of a run starts flipping k * 0.25 s after the run begins.
const float kFlipStagger = 0.25f;
const float kFlipHalf = 0.5f;
const float kFlipTime = 1.0f;
const float kCardScale = 0.5f;
// Placeholders are raised over the cards at z 0 so their light shows on top. A lifted card at z 3
// goes above both.
const int kPlaceholderZ = 1;
const int kLiftedCardZ = 3;
const int kRepeatFlips = 5;
const float kLiftTime = 0.7f;
const float kJumpHeight = 100.0f;
const float kSpecialWait = 1.0f;
const float kReturnTime = 0.7f;

CCNode* cardBack()
{
    // Falls back to an empty sprite when the frame is missing, so a card can still be built.
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("QUV_Card_Back1.png"))
        return CCSprite::createWithSpriteFrame(frame);
    return CCSprite::create();
}

CCNode* cardFace(int modelId)
{
    CardLargeControl* card = CardLargeControl::control();
    // An empty node stands in for the face when the large card layout cannot be read.
    if (!card)
        return CCNode::create();
    card->updateNPC(unsigned(modelId));
    card->setNameVisible(true);
    return card;
}

} // namespace

DianjiangEffectControl* DianjiangEffectControl::create() { return createNode<DianjiangEffectControl>(); }

DianjiangEffectControl* DianjiangEffectControl::control()
{
    return readScreenLayout<DianjiangEffectControl, DianjiangEffectControlLoader>(kLayout, "summon effect");
}

SEL_MenuHandler DianjiangEffectControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler DianjiangEffectControl::onResolveCCBCCControlSelector(CCObject*, const char*)
{
    return nullptr;
}

bool DianjiangEffectControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void DianjiangEffectControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    m_EffectContainer = m_Members.take<CCSprite>("m_EffectContainer");
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, this, menu_selector(DianjiangEffectControl::onBlankMenuItem));
    m_Finished = false;
    // Cleared so that loading again does not keep placeholders from an earlier tree.
    m_Placeholders.clear();
    if (!m_EffectContainer)
        return;
    // Placeholder i is the child tagged i: the run of tags from 0 decides how many there are.
    const unsigned int count = m_EffectContainer->getChildrenCount();
    // Stops at the first missing tag or at a non-sprite: tags 0, 1, 2, 4 give three placeholders.
    for (unsigned int tag = 0; tag < count; ++tag) {
        CCSprite* placeholder = dynamic_cast<CCSprite*>(m_EffectContainer->getChildByTag(int(tag)));
        if (!placeholder)
            break;
        // Hidden until its opening light plays over the card.
        placeholder->setVisible(false);
        m_EffectContainer->reorderChild(placeholder, kPlaceholderZ);
        m_Placeholders.push_back(placeholder);
    }
}

void DianjiangEffectControl::showEffect(std::vector<int> modelIds)
{
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
    m_ModelIds = std::move(modelIds);
    m_Cards.clear();
    // With 10 heroes and 8 placeholders, 8 cards are built and the log names the last 2.
    const size_t shown = std::min(m_ModelIds.size(), m_Placeholders.size());
    if (shown < m_ModelIds.size())
        CCLog("DianjiangEffectControl: %zu heroes drawn, %zu places; the last %zu are not shown", m_ModelIds.size(),
              m_Placeholders.size(), m_ModelIds.size() - shown);
    // Also stops when there is no container or a card cannot be made, so m_Cards may be shorter
    // than shown. Later steps bound m_Index by m_Cards.
    for (size_t i = 0; i < shown && m_EffectContainer; ++i) {
        FlippableSmallCard* card = FlippableSmallCard::create(cardFace(m_ModelIds[i]), cardBack());
        if (!card)
            break;
        card->setAnchorPoint(CCPoint(0.5f, 0.5f));
        card->setScale(kCardScale);
        card->flipCard();
        m_EffectContainer->addChild(card, 0);
        card->setPosition(m_Placeholders[i]->getPosition());
        m_Cards.push_back(card);
    }
    m_Index = 0;
    startNormalCardFlipAnimation();
}

void DianjiangEffectControl::startNormalCardFlipAnimation(float)
{
    // k counts the cards started in this run and restarts at 0 after each returned card, so the
    // stagger starts over.
    int k = 0;
    while (m_Index < m_Cards.size()) {
        const float wait = k * kFlipStagger;
        m_Cards[m_Index]->runAction(
            CCSequence::createWithTwoActions(CCDelayTime::create(wait), m_Cards[m_Index]->getFlipAction(kFlipHalf)));
        m_Placeholders[m_Index]->runAction(CCSequence::create(
            CCDelayTime::create(wait), CCShow::create(),
            SummonLight::playOnce(CustomActions::animationForZhaomuDianjiangOpen()), CCHide::create(), nullptr));
        // The purple card gets its flip and light like the others; the break leaves m_Index on it
        // for the special step.
        if (ResourceManage::sharedResourceMange()->getDefaultNPCQuality(unsigned(m_ModelIds[m_Index])) == kPurple)
            break;
        ++m_Index;
        ++k;
    }
    // With two plain cards before a purple one, k ends at 2 and the next step waits 1.25 s. Three
    // plain cards give k = 3 and 1.5 s.
    const float wait = std::max(0.0f, (k - 1) * kFlipStagger + kFlipTime);
    // An index still below the card count means the run stopped on a purple card.
    if (m_Index < m_Cards.size())
        scheduleOnce(schedule_selector(DianjiangEffectControl::startSpecialCardFlipAnimation), wait);
    else
        scheduleOnce(schedule_selector(DianjiangEffectControl::animationComplete), wait);
}

CCPoint DianjiangEffectControl::containerCentre() const
{
    const CCSize& size = m_EffectContainer->getContentSize();
    return CCPoint(size.width / 2, size.height / 2);
}

void DianjiangEffectControl::startSpecialCardFlipAnimation(float)
{
    if (m_Index >= m_Cards.size())
        return;
    FlippableSmallCard* card = m_Cards[m_Index];
    m_EffectContainer->reorderChild(card, kLiftedCardZ);
    card->flipCard();
    card->playRepeatFlipAction(kRepeatFlips);
    // The jump height is multiplied by the resolution scale. The separate scale sequence ends at
    // full size, 1.0.
    card->runAction(CCJumpTo::create(kLiftTime, containerCentre(), kJumpHeight * QuvUtils::getResolutionScale(), 1));
    card->runAction(CCSequence::create(CCScaleTo::create(0.7f, 1.2f), CCScaleTo::create(0.1f, 1.5f),
                                       CCScaleTo::create(0.1f, 0.9f), CCScaleTo::create(0.1f, 1.3f),
                                       CCScaleTo::create(0.1f, 1.0f), nullptr));
    scheduleOnce(schedule_selector(DianjiangEffectControl::completeSpecialCardFlipAnimation), kSpecialWait);
}

void DianjiangEffectControl::completeSpecialCardFlipAnimation(float)
{
    // Taps are only accepted once the lifted card is on show.
    m_Finished = true;
    m_Burst = SummonLight::addLight(m_EffectContainer, containerCentre(), kTagLight, kTagParticles);
}

void DianjiangEffectControl::returnSpecialCardFlipAnimation()
{
    for (CCNode* part : {m_Burst.light, m_Burst.particles})
        if (part)
            part->removeFromParentAndCleanup(true);
    // Reset so the burst getters report null while no burst is shown.
    m_Burst = SummonLight::Burst();
    FlippableSmallCard* card = m_Cards[m_Index];
    // Stops the repeating flip and any scaling still running before the card travels back.
    card->stopAllActions();
    // Jumps back to its own placeholder, as high as the card is tall, while shrinking to
    // kCardScale.
    card->runAction(CCJumpTo::create(kReturnTime, m_Placeholders[m_Index]->getPosition(),
                                     card->getContentSize().height, 1));
    card->runAction(CCScaleTo::create(kReturnTime, kCardScale));
    // The normal run resumes at the card after the returned one, once the return time has passed.
    ++m_Index;
    scheduleOnce(schedule_selector(DianjiangEffectControl::startNormalCardFlipAnimation), kReturnTime);
}

void DianjiangEffectControl::animationComplete(float) { m_Finished = true; }

void DianjiangEffectControl::onBlankMenuItem(CCObject*)
{
    // Taps during any animation are ignored.
    if (!m_Finished)
        return;
    if (m_Index < m_Cards.size()) {
        // Cleared so further taps wait until the resumed run has finished.
        m_Finished = false;
        returnSpecialCardFlipAnimation();
        return;
    }
    // Keeps this object alive through its own removal until the notification has been posted.
    CCRefPtr<DianjiangEffectControl> hold(this);
    removeFromParentAndCleanup(true);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_dianjiang_complete");
}
