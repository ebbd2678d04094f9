/*
 * Builds and fills one row of the replace list. control() registers the small-card class before
 * reading the layout, and the reader resolves the replace and card selectors and binds the named
 * children. onNodeLoaded sets the replace button's face and blanks two labels. updateEquipCell
 * keeps only the item's uid, fills the texts and disables the replace button for the current item.
 * Taps either go to the responder or reopen the item, looked up again by uid, in view-only info.
 */
#include "Screens/Equipment/EquipReplaceCell.h"

#include <cstring>
#include <string>

#include "Data/EquipAttribute.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipmentParts.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_EquipReplaceCell.ccbi";
} // namespace

EquipReplaceCell* EquipReplaceCell::create() { return createNode<EquipReplaceCell>(); }

EquipReplaceCell* EquipReplaceCell::control()
{
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<EquipReplaceCell, EquipReplaceCellLoader>(kLayout, "replace row");
}

SEL_MenuHandler EquipReplaceCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onReplace:") == 0)
        return menu_selector(EquipReplaceCell::onReplace);
    if (std::strcmp(name, "onEquipItem:") == 0)
        return menu_selector(EquipReplaceCell::onEquipItem);
    return nullptr;
}

bool EquipReplaceCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_ReplaceMenuItem", node, m_ReplaceMenuItem) ||
            bindLayoutMember(name, "m_Menu", node, m_Menu) ||
            bindLayoutMember(name, "m_CardAvatar", node, m_CardAvatar) ||
            bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_EquipStateLabel", node, m_EquipStateLabel) ||
            bindLayoutMember(name, "m_EffectValueLabel", node, m_EffectValueLabel) ||
            bindLayoutMember(name, "m_EffectIcon", node, m_EffectIcon);
    return true;
}

void EquipReplaceCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_ReplaceMenuItem)
        if (CCSprite* face = CustomSprites::replaceButtonSprite())
            m_ReplaceMenuItem->setNormalImage(face);
    // Blanked so that no text from the layout file shows before updateEquipCell runs.
    if (m_EquipStateLabel)
        m_EquipStateLabel->setString("");
    if (m_EffectValueLabel)
        m_EffectValueLabel->setString("");
}

void EquipReplaceCell::updateEquipCell(EquipAttribute* item, bool isCurrent)
{
    // Uid 0 for a null item, so the card button no longer reaches the item shown before.
    m_EquipUid = item ? item->m_UID : 0;
    if (!item)
        return;
    equipmentparts::showOnSmallCard(m_CardAvatar, item, true);
    if (m_NameLabel)
        m_NameLabel->setString(item->m_Name.c_str());
    if (m_EffectValueLabel)
        m_EffectValueLabel->setString(std::to_string(item->m_Value).c_str());
    equipmentparts::showKindIcon(m_EffectIcon, int(item->m_EquipType));
    if (m_EquipStateLabel)
        m_EquipStateLabel->setString(equipmentparts::wearerLine(item).c_str());
    // Set both ways, so a reused row that showed the current item gets its button back.
    if (m_ReplaceMenuItem)
        m_ReplaceMenuItem->setEnabled(!isCurrent);
}

// Toggles touch on the row's whole menu, separately from the replace button's own enabled state
// set in updateEquipCell.
void EquipReplaceCell::enableControl()
{
    if (m_Menu)
        m_Menu->setTouchEnabled(true);
}

void EquipReplaceCell::disableControl()
{
    if (m_Menu)
        m_Menu->setTouchEnabled(false);
}

void EquipReplaceCell::onReplace(CCObject*)
{
    // The responder receives the cell and can reach the item through getEquipment.
    if (m_Responder)
        m_Responder->onEquipReplaceCellClickReplace(this);
}

EquipAttribute* EquipReplaceCell::getEquipment() const
{
    return ReplyReading::account()->getEquip(m_EquipUid);
}

void EquipReplaceCell::onEquipItem(CCObject*) { EquipCardInfoControl::presentViewOnly(getEquipment()); }
