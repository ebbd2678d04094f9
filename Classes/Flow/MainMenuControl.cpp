/*
 * Builds the home group's main panel from its layout and runs it. The layout loader binds the menu
 * and seven buttons by name, then onNodeLoaded puts a hidden badge on four of them and subscribes
 * to the message manager. Every button routes to onMenuItem, which maps the sender back to its
 * item type, tells the responder and then the guide. The panel slides in from the right, registers
 * guide focus nodes and asks for fresh counts once it rests, and it slides back out, removing
 * itself when asked. Badges change only through gameMessageDidChange.
 */
#include "Flow/MainMenuControl.h"

#include <cstring>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "Data/ResourceManage.h"
#include "Flow/GuideManager.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "support/ccLog.h"
#include "UI/BadgeControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_MainMenu.ccbi";
// Horizontal slide in design points, multiplied by the resolution scale where it is used, so with
// scale 2 the panel travels 640 points.
const float kSlideDistance = 320.0f;
// Seconds for each slide, both in and out.
const float kSlideTime = 0.3f;

// A hidden badge on the button's face; null without a button or a badge layout.
BadgeControl* badgeOn(CCMenuItemImage* item)
{
    // A badge layout is only loaded when there is a face to attach it to.
    CCNode* face = item ? item->getNormalImage() : nullptr;
    BadgeControl* badge = face ? BadgeControl::control() : nullptr;
    if (!badge)
        return nullptr;
    CustomSprites::addBadge(face, badge);
    // Starts hidden; showCount reveals it once a count above zero arrives.
    badge->setVisible(false);
    return badge;
}

void showCount(BadgeControl* badge, int count)
{
    if (!badge)
        return;
    // Zero or a negative count hides the badge, but the number is still passed on so it is already
    // current when the badge shows again.
    badge->setVisible(count > 0);
    badge->updateBadge(count);
}

CCNode* faceOf(CCObject* item)
{
    // Senders that are not image items give a null face, and shouldIgnoreNodeEvent is then asked
    // about null.
    CCMenuItemImage* image = dynamic_cast<CCMenuItemImage*>(item);
    return image ? image->getNormalImage() : nullptr;
}

} // namespace

MainMenuControl* MainMenuControl::create() { return createNode<MainMenuControl>(); }

MainMenuControl* MainMenuControl::control()
{
    return readScreenLayout<MainMenuControl, MainMenuControlLoader>(kLayout, "main panel");
}

// Undoes the addObserver made in onNodeLoaded.
MainMenuControl::~MainMenuControl() { GameMessageManager::sharedManager()->removeObserver(this); }

SEL_MenuHandler MainMenuControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Every button in the layout names the same handler, and onMenuItem tells them apart by
    // sender; other targets or names resolve to null.
    return target == this && std::strcmp(name, "onMenuItem:") == 0 ? menu_selector(MainMenuControl::onMenuItem)
                                                                   : nullptr;
}

SEL_CCControlHandler MainMenuControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool MainMenuControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The || chain stops at the first bindLayoutMember call that returns true.
        bindLayoutMember(name, "m_ContainerNode", node, m_ContainerNode) || bindLayoutMember(name, "m_Menu", node, m_Menu) ||
            bindLayoutMember(name, "m_HeroMenuItem", node, m_HeroMenuItem) ||
            bindLayoutMember(name, "m_RewardMenuItem", node, m_RewardMenuItem) ||
            bindLayoutMember(name, "m_EquipMenuItem", node, m_EquipMenuItem) ||
            bindLayoutMember(name, "m_ArrangeTeamMenuItem", node, m_ArrangeTeamMenuItem) ||
            bindLayoutMember(name, "m_FriendMenuItem", node, m_FriendMenuItem) ||
            bindLayoutMember(name, "m_MessageMenuItem", node, m_MessageMenuItem) ||
            bindLayoutMember(name, "m_JXLMenuItem", node, m_JXLMenuItem);
    }
    return true;
}

void MainMenuControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Runs after every member was bound, so badgeOn sees the items the layout gave; a missing item
    // leaves its badge null.
    m_MessageBadge = badgeOn(m_MessageMenuItem);
    m_RewardBadge = badgeOn(m_RewardMenuItem);
    m_FriendBadge = badgeOn(m_FriendMenuItem);
    m_JXLBadge = badgeOn(m_JXLMenuItem);
    // Subscribes only after the badges exist, so a change that arrives at once has a badge to show
    // on.
    GameMessageManager::sharedManager()->addObserver(this);
}

CCMenuItemImage* MainMenuControl::itemFor(MainMenuControlItem::ItemType item) const
{
    switch (item) {
    case MainMenuControlItem::kHero:
        return m_HeroMenuItem;
    case MainMenuControlItem::kReward:
        return m_RewardMenuItem;
    case MainMenuControlItem::kEquip:
        return m_EquipMenuItem;
    case MainMenuControlItem::kArrangeTeam:
        return m_ArrangeTeamMenuItem;
    case MainMenuControlItem::kMessage:
        return m_MessageMenuItem;
    case MainMenuControlItem::kFriend:
        return m_FriendMenuItem;
    case MainMenuControlItem::kJXL:
        return m_JXLMenuItem;
    }
    return nullptr;
}

MainMenuControlItem::ItemType MainMenuControl::itemTypeOf(CCObject* sender) const
{
    // Walks the types 0 to 6 in order, which relies on kHero through kJXL being contiguous; a
    // sender matching no button falls back to kHero.
    for (int type = MainMenuControlItem::kHero; type <= MainMenuControlItem::kJXL; ++type) {
        CCMenuItemImage* item = itemFor(static_cast<MainMenuControlItem::ItemType>(type));
        if (item && item == sender)
            return static_cast<MainMenuControlItem::ItemType>(type);
    }
    return MainMenuControlItem::kHero;
}

void MainMenuControl::enableControl()
{
    if (m_Menu)
        m_Menu->setTouchEnabled(true);
}

void MainMenuControl::disableControl()
{
    if (m_Menu)
        m_Menu->setTouchEnabled(false);
}

void MainMenuControl::enterWithAnimation()
{
    setVisible(true);
    const CCPoint place = getPosition();
    // Starts one scaled slide distance right of where the panel belongs and eases back, so the
    // layout position stays the resting place.
    setPosition(CCPoint(place.x + kSlideDistance * QuvUtils::getResolutionScale(), place.y));
    runAction(CCSequence::createWithTwoActions(
        CCEaseSineOut::create(CCMoveTo::create(kSlideTime, place)),
        CCCallFunc::create(this, callfunc_selector(MainMenuControl::enterAnimationDidFinished))));
}

void MainMenuControl::enterAnimationDidFinished()
{
    // Focus nodes are registered only once the slide has ended; the JXL one is registered only
    // while GuideManager reports that guide running.
    if (m_HeroMenuItem)
        registerFocusNodeForLoationType(m_HeroMenuItem->getNormalImage(), kHeroGuideLocation);
    if (m_JXLMenuItem && GuideManager::isInJXLGuide())
        registerFocusNodeForLoationType(m_JXLMenuItem->getNormalImage(), kJXLGuideLocation);
    GameMessageManager* messages = GameMessageManager::sharedManager();
    // Asks the manager to refresh the four counts behind the badges.
    messages->updateSystemMessage();
    messages->updateRewardMessage();
    messages->updateUnacceptedPowerMessage();
    messages->updateJXLMessage();
}

void MainMenuControl::exitWithAnimation(bool remove)
{
    // Slides right, hides, then jumps back to the starting position so a later enterWithAnimation
    // begins from the resting place; the removal step is added only when asked.
    CCArray* steps = CCArray::create(
        CCMoveBy::create(kSlideTime, CCPoint(kSlideDistance * QuvUtils::getResolutionScale(), 0)), CCHide::create(),
        CCMoveTo::create(0, getPosition()), nullptr);
    if (remove)
        steps->addObject(CCRemoveSelf::create(true));
    // The sine easing wraps the whole sequence, instant steps included.
    runAction(CCEaseSineIn::create(CCSequence::create(steps)));
}

void MainMenuControl::onEnter()
{
    CCNode::onEnter();
    // The responder hears only after the base onEnter, so the panel is already running.
    if (m_Responder)
        m_Responder->onMainMenuControlDidEnter(this);
}

void MainMenuControl::onExit()
{
    CCNode::onExit();
    // Keeps the panel alive through the callback, since the responder may drop the last reference
    // to it.
    CCRefPtr<MainMenuControl> hold(this);
    if (m_Responder)
        m_Responder->onMainMenuControlDidExit(this);
}

void MainMenuControl::onMenuItem(CCObject* sender)
{
    if (shouldIgnoreNodeEvent(faceOf(sender)))
        return;
    const MainMenuControlItem::ItemType type = itemTypeOf(sender);
    CCRefPtr<MainMenuControl> hold(this);  // the responder may take the panel away
    if (m_Responder)
        m_Responder->onMainMenuControlSelectItem(this, type);
    // The guide is told after the responder, and only for the button the sender really is, never
    // for the kHero fallback.
    if (sender == m_HeroMenuItem)
        focusLocationEventDidHandled(kHeroGuideLocation);
    if (sender == m_JXLMenuItem && GuideManager::isInJXLGuide())
        focusLocationEventDidHandled(kJXLGuideLocation);
}

void MainMenuControl::gameMessageDidChange(GameMessageType type)
{
    GameMessageManager* messages = GameMessageManager::sharedManager();
    switch (type) {
    case kGameMessageSystem:
        showCount(m_MessageBadge, messages->getSystemMessageCount());
        break;
    case kGameMessagePower:
        showCount(m_FriendBadge, messages->getUnacceptedPowerMessageCount());
        break;
    case kGameMessageReward:
        showCount(m_RewardBadge, messages->getRewardMessageCount());
        break;
    case kGameMessageJXL:
        // The JXL badge is touched only once the feature is open; before that it keeps what it
        // shows, which after load is hidden.
        if (GameDataManager::sharedManager()->canUseFeature(kFeatureJXLFirstVolume))
            showCount(m_JXLBadge, messages->getJXLAvailableMessageCount());
        break;
    default:
        break;
    }
}
