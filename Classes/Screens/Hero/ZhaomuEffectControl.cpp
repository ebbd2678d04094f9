/*
 * Plays the full-screen presentation of one new hero. control() reads the layout, and onNodeLoaded
 * takes the bound nodes out of m_Members, hides the two effect sprites and puts a tap-swallowing
 * item on the blank menu. presentHero adds the effect to the main scene and starts three timed
 * sequences. Their last step calls animationComplete, which sets m_Finished and adds a light
 * burst. Only after that does a tap remove the effect and announce that the summoning is done.
 */
#include "Screens/Hero/ZhaomuEffectControl.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GuideManager.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/SummonLight.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "UI/CardLargeControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_ZhaomuEffect.ccbi";
// The timing chains: the gathering starts at 0.25 s, and the card flies for 0.25 s then grows for
// 0.98 s, ending at 1.23 s. That is the appear delay, so the light shows as the card reaches full
// size.
const float kJuqiDelay = 0.25f;
const float kCardFlyTime = 0.25f;
const float kCardGrowTime = 0.98f;
const float kAppearDelay = 1.23f;
} // namespace

ZhaomuEffectControl* ZhaomuEffectControl::create() { return createNode<ZhaomuEffectControl>(); }

ZhaomuEffectControl* ZhaomuEffectControl::control()
{
    // The layout embeds a large card, so its loader must be registered before the layout is read.
    registerLayoutClass<CardLargeControl, CardLargeControlLoader>();
    return readScreenLayout<ZhaomuEffectControl, ZhaomuEffectControlLoader>(kLayout, "recruit effect");
}

ZhaomuEffectControl::~ZhaomuEffectControl()
{
    // Stops the children's sequences, one of which ends with a call back into this node.
    if (m_JuqiSprite)
        m_JuqiSprite->stopAllActions();
    if (m_LightSprite)
        m_LightSprite->stopAllActions();
    if (m_AvatarCard)
        m_AvatarCard->stopAllActions();
}

SEL_MenuHandler ZhaomuEffectControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler ZhaomuEffectControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ZhaomuEffectControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Only nodes bound for this effect are collected. Returning true for every name keeps the
    // reader from treating any name as unhandled.
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void ZhaomuEffectControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Each take may give null when the layout lacks that name, which is why every later use checks
    // its pointer.
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    m_JuqiSprite = m_Members.take<CCSprite>("m_JuqiSprite");
    m_LightSprite = m_Members.take<CCSprite>("m_LightSprite");
    m_AvatarCard = m_Members.take<CardLargeControl>("m_AvatarCard");
    m_Background = m_Members.take<CCSprite>("m_Background");
    m_Container = m_Members.take<CCNode>("m_Container");
    // The item swallows every tap on the effect.
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, this, menu_selector(ZhaomuEffectControl::onBlankMenuItem));
    // Both stay hidden until their sequences show them.
    if (m_JuqiSprite)
        m_JuqiSprite->setVisible(false);
    if (m_LightSprite)
        m_LightSprite->setVisible(false);
}

void ZhaomuEffectControl::presentHero(int modelId)
{
    // With no main scene the effect is not added, but its sequences are still started.
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
    startAnimationForHero(modelId);
}

void ZhaomuEffectControl::startAnimationForHero(int modelId)
{
    if (m_JuqiSprite)
        m_JuqiSprite->runAction(CCSequence::create(CCDelayTime::create(kJuqiDelay), CCShow::create(),
                                                   SummonLight::playOnce(CustomActions::animationForZhaomuJuqi()),
                                                   CCHide::create(), nullptr));
    if (m_AvatarCard) {
        m_AvatarCard->updateNPC(unsigned(modelId));
        m_AvatarCard->setNameVisible(true);
        // The card flies to the light's position, or stays where it was laid out when there is no
        // light.
        const CCPoint target = m_LightSprite ? m_LightSprite->getPosition() : m_AvatarCard->getPosition();
        m_AvatarCard->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(kCardFlyTime, target),
                                                                 CCScaleTo::create(kCardGrowTime, 1.0f)));
    }
    // done goes into exactly one of the two sequences below, so animationComplete runs once.
    CCFiniteTimeAction* done = CCCallFunc::create(this, callfunc_selector(ZhaomuEffectControl::animationComplete));
    if (m_LightSprite)
        m_LightSprite->runAction(CCSequence::create(CCDelayTime::create(kAppearDelay), CCShow::create(),
                                                    SummonLight::playOnce(CustomActions::animationForZhaomuAppear()),
                                                    CCHide::create(), done, nullptr));
    else
        runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kAppearDelay), done));
}

void ZhaomuEffectControl::animationComplete()
{
    // Set first, so taps are accepted from here on.
    m_Finished = true;
    const CCPoint at = m_AvatarCard ? m_AvatarCard->getPosition() : CCPointZero;
    // The burst goes where the card is, or at the origin without a card; with no container
    // addLight adds nothing.
    SummonLight::addLight(m_Container, at);
}

void ZhaomuEffectControl::onBlankMenuItem(CCObject*)
{
    // Taps while the presentation is still playing are swallowed and ignored.
    if (!m_Finished)
        return;
    // Keeps this node alive through its removal, since the parent may hold the last reference
    // while this method is still running.
    CCRefPtr<ZhaomuEffectControl> hold(this);
    removeFromParentAndCleanup(true);
    // The guide step and the completion notification follow only after the effect has left the
    // scene.
    GuideManager::respondToShenjiangOneFinishEvent();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_dianjiang_complete");
}
