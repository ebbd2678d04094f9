/*
 * Plays the combine effect. control reads the layout, presentEquip adds the node to the main
 * scene, and startAnimation starts three timed sequences on the light, the item picture and the
 * background. The last of them calls animationComplete, which removes the node.
 */
#include "Screens/Equipment/HechengEffectControl.h"

#include <algorithm>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_HechengEffect.ccbi";
const float kLightFade = 0.7f;
const float kAvatarFade = 0.5f;
const float kBackgroundFade = 0.7f;
} // namespace

HechengEffectControl* HechengEffectControl::create() { return createNode<HechengEffectControl>(); }

HechengEffectControl* HechengEffectControl::control()
{
    return readScreenLayout<HechengEffectControl, HechengEffectControlLoader>(kLayout, "combine effect");
}

HechengEffectControl::~HechengEffectControl()
{
    // Stops whichever sequences are still running on the three children.
    for (CCNode* node : {static_cast<CCNode*>(m_LightSprite), static_cast<CCNode*>(m_Avatar), static_cast<CCNode*>(m_Background)})
        if (node)
            node->stopAllActions();
}

bool HechengEffectControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void HechengEffectControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    m_Background = m_Members.take<CCLayerColor>("m_Background");
    m_LightSprite = m_Members.take<CCSprite>("m_LightSprite");
    m_Avatar = m_Members.take<CCSprite>("m_Avatar");
    // The blank menu item has no target or selector. The avatar stays hidden until its sequence
    // shows it.
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
    if (m_Avatar)
        m_Avatar->setVisible(false);
}

void HechengEffectControl::presentEquip(int modelId)
{
    SceneManager::sharedManager()->getMainScene()->addChild(this);
    startAnimation(modelId);
}

void HechengEffectControl::startAnimation(int modelId)
{
    CCAnimation* light = CustomActions::animationForHecheng();
    // With no light animation the duration is 0, so the light only fades and every wait below is
    // counted from the start.
    const float duration = light ? light->getDuration() : 0.0f;
    if (m_LightSprite) {
        if (light)
            m_LightSprite->runAction(CCSequence::create(CCAnimate::create(light), CCFadeTo::create(kLightFade, 0), nullptr));
        else
            m_LightSprite->runAction(CCFadeTo::create(kLightFade, 0));
    }
    // With a light of 1.0 s, the item shows at 0.63 s, waits 0.37 s and fades over 0.5 s, ending
    // at 1.5 s. With a light of 0.5 s, the wait is clamped to 0 and the fade begins as soon as it
    // shows.
    if (m_Avatar) {
        if (CCSpriteFrame* picture = CustomSprites::equipSpriteFrame(unsigned(modelId)))
            m_Avatar->setDisplayFrame(picture);
        // Never a negative wait, whatever the animation's length.
        m_Avatar->runAction(CCSequence::create(CCDelayTime::create(kAvatarDelay), CCShow::create(),
                                               CCDelayTime::create(std::max(0.0f, duration - kAvatarDelay)),
                                               CCFadeTo::create(kAvatarFade, 0), nullptr));
    }
    CCFiniteTimeAction* done = CCCallFunc::create(this, callfunc_selector(HechengEffectControl::animationComplete));
    // The background waits the light's length and then fades for 0.7 s before the call, so with a
    // 1.0 s light the node goes at 1.7 s. Without a background, the node waits the same 1.7 s
    // itself.
    if (m_Background)
        m_Background->runAction(CCSequence::create(CCDelayTime::create(duration), CCFadeTo::create(kBackgroundFade, 0), done, nullptr));
    else
        runAction(CCSequence::create(CCDelayTime::create(duration + kBackgroundFade), done, nullptr));
}

void HechengEffectControl::animationComplete() { removeFromParentAndCleanup(true); }
