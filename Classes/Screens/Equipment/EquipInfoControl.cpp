/*
 * Builds and fills one row of the equipment page. control() registers the small-card class before
 * reading the layout, because the row binds a CardSmallControl from it. The reader then resolves
 * the two button selectors and binds the named children, and onNodeLoaded finishes the strengthen
 * button's face, the stars and the menu priority. updateInfo keeps only the item's uid, so both
 * button handlers look the item up again in the account through getEquipment before opening the
 * strengthen popup or the view-only info.
 */
#include "Screens/Equipment/EquipInfoControl.h"

#include <cstring>
#include <string>

#include "Data/EquipAttribute.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipmentParts.h"
#include "Screens/Equipment/EquipUpgradeControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_EquipInfo.ccbi";
// Lower values receive touches first in cocos2d-x, so this row's menu is asked before handlers
// registered at higher numbers such as 0.
const int kCellMenuPriority = -127;
} // namespace

EquipInfoControl* EquipInfoControl::create() { return createNode<EquipInfoControl>(); }

EquipInfoControl* EquipInfoControl::control()
{
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<EquipInfoControl, EquipInfoControlLoader>(kLayout, "equipment row");
}

SEL_MenuHandler EquipInfoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onQianghua:") == 0)
        return menu_selector(EquipInfoControl::onQianghua);
    if (std::strcmp(name, "onEquipItem:") == 0)
        return menu_selector(EquipInfoControl::onEquipItem);
    return nullptr;
}

bool EquipInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The || chain stops at the first bindLayoutMember that returns true, so each node fills at
    // most one member; unknown names fall through and the call still returns true.
    if (target == this)
        bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_EquipStateLabel", node, m_EquipStateLabel) ||
            bindLayoutMember(name, "m_ValueLabel", node, m_ValueLabel) ||
            bindLayoutMember(name, "m_EffectTypeIcon", node, m_EffectTypeIcon) ||
            bindLayoutMember(name, "m_Avatar", node, m_Avatar) ||
            bindLayoutMember(name, "m_QianghuaMenuItem", node, m_QianghuaMenuItem) ||
            bindLayoutMember(name, "m_StarPlaceholder", node, m_StarPlaceholder) ||
            bindLayoutMember(name, "m_Menu", node, m_Menu);
    return true;
}

void EquipInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_QianghuaMenuItem)
        if (CCSprite* face = CustomSprites::qianghuaButtonSprite())
            m_QianghuaMenuItem->setNormalImage(face);
    m_StarControl = SunMoonStarControl::control();
    if (m_StarPlaceholder && m_StarControl)
        m_StarPlaceholder->addChild(m_StarControl);
    if (m_Menu)
        m_Menu->setTouchPriority(kCellMenuPriority);
}

void EquipInfoControl::updateInfo(EquipAttribute* item)
{
    // The uid is cleared to 0 for a null item, so a later tap does not reach the item shown
    // before.
    m_EquipUid = item ? item->m_UID : 0;
    if (!item)
        return;
    equipmentparts::showOnSmallCard(m_Avatar, item, false);
    equipmentparts::showRowTexts(item, m_NameLabel, m_LevelLabel, m_EquipStateLabel);
    if (m_ValueLabel)
        m_ValueLabel->setString(std::to_string(item->m_Value).c_str());
    equipmentparts::showKindIcon(m_EffectTypeIcon, int(item->m_EquipType));
    if (m_StarControl)
        m_StarControl->showQualityStar(item->m_Quality, true);
}

EquipAttribute* EquipInfoControl::getEquipment() const
{
    // Looked up on every call rather than cached, so the result is null whenever the account no
    // longer holds that uid.
    return ReplyReading::account()->getEquip(m_EquipUid);
}

void EquipInfoControl::onQianghua(CCObject*)
{
    EquipAttribute* item = getEquipment();
    // A row whose item has left the account opens nothing.
    if (!item)
        return;
    if (EquipUpgradeControl* popup = EquipUpgradeControl::control())
        popup->presentEquip(item);
}

// Passes the fresh lookup, which is null when the item is gone.
void EquipInfoControl::onEquipItem(CCObject*) { EquipCardInfoControl::presentViewOnly(getEquipment()); }
