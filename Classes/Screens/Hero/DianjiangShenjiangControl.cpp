/*
 * Runs the top-tier draw popup. It is read from its layout, added to the main scene by show, and
 * filled from the entrance's model by updateInfo, which the entrance calls again on every tick and
 * whenever the terms become unknown. updateInfo records whether each price is known. draw refuses
 * an unknown price and posts the invalidation notice, which the entrance answers with a new fetch.
 * A pending flag blocks repeated taps until the completion notification arrives. Touches outside
 * the panel's menu close the popup.
 */
#include "Screens/Hero/DianjiangShenjiangControl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/StaleTerms.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/DianjiangEntranceModel.h"
#include "Screens/Hero/SummonPrice.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_DianjiangShenjiang.ccbi";
const int kTouchPriority = -128;
} // namespace

DianjiangShenjiangControl* DianjiangShenjiangControl::create() { return createNode<DianjiangShenjiangControl>(); }

DianjiangShenjiangControl* DianjiangShenjiangControl::control()
{
    return readScreenLayout<DianjiangShenjiangControl, DianjiangShenjiangControlLoader>(kLayout, "top-tier draw popup");
}

DianjiangShenjiangControl::~DianjiangShenjiangControl()
{
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

SEL_MenuHandler DianjiangShenjiangControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onDianjiangOne:") == 0)
        return menu_selector(DianjiangShenjiangControl::onDianjiangOne);
    if (std::strcmp(name, "onDianjiangTen:") == 0)
        return menu_selector(DianjiangShenjiangControl::onDianjiangTen);
    return nullptr;
}

SEL_CCControlHandler DianjiangShenjiangControl::onResolveCCBCCControlSelector(CCObject*, const char*)
{
    return nullptr;
}

bool DianjiangShenjiangControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void DianjiangShenjiangControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Any member may be null if the layout lacks it; each use below checks first.
    m_BlankMenu = m_Members.take<CCMenu>("m_BlankMenu");
    m_Menu = m_Members.take<CCMenu>("m_Menu");
    m_RemainTimesLabel = m_Members.take<CCLabelTTF>("m_RemainTimesLabel");
    m_DianjiangOneCostLabel = m_Members.take<CCLabelTTF>("m_DianjiangOneCostLabel");
    m_DianjiangTenCostLabel = m_Members.take<CCLabelTTF>("m_DianjiangTenCostLabel");
    m_DianjiangOneMenuItem = m_Members.take<CCMenuItemImage>("m_DianjiangOneMenuItem");
    m_PurpleRemainSprite = m_Members.take<CCSprite>("m_PurpleRemainSprite");
    m_PurpleNoticeSprite = m_Members.take<CCSprite>("m_PurpleNoticeSprite");
    m_DianjiangOneCostSprite = m_Members.take<CCSprite>("m_DianjiangOneCostSprite");
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, this, menu_selector(DianjiangShenjiangControl::onBlankMenuItem));
    for (CCLabelTTF* label : {m_RemainTimesLabel, m_DianjiangOneCostLabel, m_DianjiangTenCostLabel})
        if (label)
            label->setString("");
    // The notice's laid-out position is kept so that updateInfo can restore it after centring it.
    if (m_PurpleNoticeSprite) {
        m_PurpleNoticeSprite->setVisible(false);
        m_PurpleNoticePosition = m_PurpleNoticeSprite->getPosition();
    }
    if (m_PurpleRemainSprite)
        m_PurpleRemainSprite->setVisible(false);
    // The laid-out x of the one-draw price, passed to SummonPrice with each showing.
    if (m_DianjiangOneCostLabel)
        m_OneCostX = m_DianjiangOneCostLabel->getPositionX();
    if (m_DianjiangOneMenuItem)
        registerFocusNodeForLoationType(m_DianjiangOneMenuItem->getNormalImage(), kGuideDrawOne);
    // Removed in the destructor along with every other observer of this popup.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(DianjiangShenjiangControl::respondToDianjiangComplete), "quvevent_dianjiang_complete",
        nullptr);
}

void DianjiangShenjiangControl::show(const DianjiangEntranceModel& model)
{
    // Without a main scene the popup is filled but not shown.
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
    updateInfo(model);
}

void DianjiangShenjiangControl::updateInfo(const DianjiangEntranceModel& model)
{
    const DianjiangItem& single = model.getItem("shen1");
    const DianjiangItem& ten = model.getItem("shen10");
    // Kept so that draw can refuse an unknown price without the model.
    m_OneKnown = single.available;
    m_TenKnown = ten.available;
    // The single draw has three states: unknown, priced while its countdown runs, or free once the
    // countdown is 0.
    if (!single.available)
        SummonPrice::showUnknown(m_DianjiangOneCostLabel, m_DianjiangOneCostSprite, m_OneCostX);
    else if (single.countdown != 0)
        SummonPrice::showPrice(m_DianjiangOneCostLabel, m_DianjiangOneCostSprite, single.amount, m_OneCostX);
    else
        SummonPrice::showFree(m_DianjiangOneCostLabel, m_DianjiangOneCostSprite, m_DianjiangOneMenuItem);
    // The ten draw has no free state: it shows either its amount or the unknown mark.
    if (m_DianjiangTenCostLabel)
        m_DianjiangTenCostLabel->setString(ten.available ? std::to_string(ten.amount).c_str() : StaleTerms::kNotKnown);
    // The draws left before the sure one, not known with the terms; none shown at the last.
    const int n = single.times;
    // Examples: times 5 shows 4 and the count sprite; times 1 hides both and centres the notice;
    // times 0 shows 0. Unknown terms keep the count shown, reading the unknown mark.
    const bool counted = !single.available || n != 1;
    if (m_RemainTimesLabel) {
        m_RemainTimesLabel->setVisible(counted);
        if (counted)
            // A count the server left at 0 or out shows no draws left rather than a negative.
            m_RemainTimesLabel->setString(single.available ? std::to_string(std::max(n - 1, 0)).c_str()
                                                           : StaleTerms::kNotKnown);
    }
    if (m_PurpleRemainSprite)
        m_PurpleRemainSprite->setVisible(counted);
    if (m_PurpleNoticeSprite) {
        if (counted)
            m_PurpleNoticeSprite->setPosition(m_PurpleNoticePosition);
        else
            m_PurpleNoticeSprite->setPositionX(getContentSize().width / 2);
        m_PurpleNoticeSprite->setVisible(true);
    }
}

void DianjiangShenjiangControl::draw(int kind)
{
    // Not at a price not known: the entrance asks for the terms, which come here too.
    if (!(kind == kPointShen10 ? m_TenKnown : m_OneKnown)) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_dianjiang_info_invalidated");
        return;
    }
    // Set only once a draw is actually sent.
    m_DrawPending = true;
    GameLogicHandler::sharedHandler()->dianjiang(kind);
}

void DianjiangShenjiangControl::onDianjiangOne(CCObject*)
{
    if (m_DrawPending)
        return;
    // Holds a reference across the draw and the guide call, so the popup stays alive even if the
    // draw drops its last other reference.
    CCRefPtr<DianjiangShenjiangControl> hold(this);
    draw(kPointShen1);
    focusLocationEventDidHandled(kGuideDrawOne);
}

void DianjiangShenjiangControl::onDianjiangTen(CCObject*)
{
    if (m_DrawPending)
        return;
    // Unlike the single draw, this marks no guide step.
    draw(kPointShen10);
}

void DianjiangShenjiangControl::onBlankMenuItem(CCObject*) {}

void DianjiangShenjiangControl::respondToDianjiangComplete(CCObject*) { m_DrawPending = false; }

void DianjiangShenjiangControl::onEnter()
{
    CCLayer::onEnter();
    // Registered on enter and removed on exit, so the popup hears touches only while it is in the
    // scene; the last argument leaves touches unswallowed.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void DianjiangShenjiangControl::onExit()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCLayer::onExit();
}

bool DianjiangShenjiangControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // The bounding box is in the parent's space, so the touch is converted there first; a touch on
    // the menu returns false and is left to the menu.
    if (m_Menu && m_Menu->getParent()) {
        const CCPoint point = m_Menu->getParent()->convertToNodeSpace(touch->getLocation());
        if (m_Menu->boundingBox().containsPoint(point))
            return false;
    }
    // Any other touch closes the popup, as does any touch at all when the layout had no menu;
    // onExit then drops the touch registration.
    removeFromParentAndCleanup(true);
    return true;
}
