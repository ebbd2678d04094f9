/*
 * Builds the level-up popup from its layout, fills in the level and ingot count, and plays its
 * opening effect. While the layout is read, every named member is stored in m_Members.
 * onNodeLoaded then picks the typed pointers out of that map, hides the main body and schedules
 * startAnimation for the next frame. startAnimation lifts the effect sprite, hides it and then
 * calls upgradeAnimationComplete, which reveals the body. The popup stays on the main scene until
 * its confirm item removes it.
 */
#include "Screens/Social/PlayerUpgradeRewardControl.h"

#include <string>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kUpgradeLayout = "QUV_UIControl_PlayerUpgradeReward.ccbi";
// The effect's children that fade before it ends.
const int kFadingTags[] = {5, 6};
} // namespace

PlayerUpgradeRewardControl* PlayerUpgradeRewardControl::create() { return createNode<PlayerUpgradeRewardControl>(); }

PlayerUpgradeRewardControl* PlayerUpgradeRewardControl::control()
{
    return readScreenLayout<PlayerUpgradeRewardControl, PlayerUpgradeRewardControlLoader>(kUpgradeLayout,
                                                                                         "level-up popup");
}

// Either label may be missing from the layout. Each is set only when bound, with the number
// written in decimal.
void PlayerUpgradeRewardControl::updateReward(int ingots, int level)
{
    if (m_LevelLabel)
        m_LevelLabel->setString(std::to_string(level).c_str());
    if (m_YuanbaoLabel)
        m_YuanbaoLabel->setString(std::to_string(ingots).c_str());
}

// Nothing is added when there is no main scene, so the popup is then never shown.
void PlayerUpgradeRewardControl::show()
{
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this, kShownZOrder);
}

void PlayerUpgradeRewardControl::onConfirm(CCObject*) { removeFromParentAndCleanup(true); }

// Without an effect sprite there is nothing to play, so the body is revealed at once.
void PlayerUpgradeRewardControl::startAnimation(float)
{
    if (!m_EffectSprite) {
        upgradeAnimationComplete();
        return;
    }
    // The rise is measured in the sprite's own heights. A sprite 40 high rises 7 × 40 = 280 over
    // 1.8 s, is hidden, and only then is the body shown.
    const float rise = kRiseHeights * m_EffectSprite->getContentSize().height;
    m_EffectSprite->runAction(CCSequence::create(
        CCMoveBy::create(kRiseTime, CCPoint(0, rise)), CCHide::create(),
        CCCallFunc::create(this, callfunc_selector(PlayerUpgradeRewardControl::upgradeAnimationComplete)), nullptr));
    // Each fading child waits 1.5 s and fades for 0.3 s, reaching zero opacity at 1.8 s, just as
    // the rise ends. A missing tag is skipped.
    for (int tag : kFadingTags)
        if (CCNode* child = m_EffectSprite->getChildByTag(tag))
            child->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kFadeDelay),
                                                              CCFadeTo::create(kFadeTime, 0)));
}

void PlayerUpgradeRewardControl::upgradeAnimationComplete()
{
    if (m_MainBody)
        m_MainBody->setVisible(true);
}

// Gives null both for a name the layout never gave and for a node of another type.
template <class T>
T* PlayerUpgradeRewardControl::member(const char* name) const
{
    auto found = m_Members.find(name);
    return found == m_Members.end() ? nullptr : dynamic_cast<T*>(found->second);
}

SEL_MenuHandler PlayerUpgradeRewardControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target == this && std::strcmp(name, "onConfirm:") == 0)
        return menu_selector(PlayerUpgradeRewardControl::onConfirm);
    return nullptr;
}

SEL_CCControlHandler PlayerUpgradeRewardControl::onResolveCCBCCControlSelector(CCObject*, const char*)
{
    return nullptr;
}

// Every node is kept by name, not only the ones onNodeLoaded reads. True is returned for every
// name.
bool PlayerUpgradeRewardControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members[name] = node;
    return true;
}

void PlayerUpgradeRewardControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_LevelLabel = member<CCLabelTTF>("m_LevelLabel");
    m_YuanbaoLabel = member<CCLabelTTF>("m_YuanbaoLabel");
    m_ConfirmMenuItem = member<CCMenuItemImage>("m_ConfirmMenuItem");
    m_BlankMenu = member<CCMenu>("m_BlankMenu");
    m_MainBody = member<CCSprite>("m_MainBody");
    m_EffectSprite = member<CCSprite>("m_EffectSprite");
    // Taps on the blank item end there: nothing under the popup hears them.
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
    if (m_ConfirmMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
            m_ConfirmMenuItem->setNormalImage(face);
    // The body stays hidden until the effect finishes. The effect starts on the next frame, after
    // loading has ended.
    if (m_MainBody)
        m_MainBody->setVisible(false);
    scheduleOnce(schedule_selector(PlayerUpgradeRewardControl::startAnimation), 0);
    // Only a CCMenu parent has its priority changed. A confirm item under any other node keeps its
    // default priority.
    if (m_ConfirmMenuItem)
        if (CCMenu* menu = dynamic_cast<CCMenu*>(m_ConfirmMenuItem->getParent()))
            menu->setTouchPriority(kConfirmMenuPriority);
}
