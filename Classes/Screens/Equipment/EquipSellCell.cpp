/*
 * Builds one sale row from its layout, claims its named children once loading ends, and fills them
 * from an item. Selection only swaps the background frame and shows or hides the tick icon.
 */
#include "Screens/Equipment/EquipSellCell.h"

#include <string>

#include "Data/EquipAttribute.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Equipment/EquipmentParts.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_EquipSellCell.ccbi";
}

EquipSellCell* EquipSellCell::create() { return createNode<EquipSellCell>(); }

EquipSellCell* EquipSellCell::control()
{
    // The row's layout holds a card control, so its class is registered before reading.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<EquipSellCell, EquipSellCellLoader>(kLayout, "sale row");
}

bool EquipSellCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Nodes are only gathered here by name; onNodeLoaded claims them once the tree is complete.
    if (target == this)
        m_Members.offer(name, node);
    return true;
}

void EquipSellCell::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The null checks in the other methods allow for a member the layout lacks.
    m_Background = m_Members.take<CCSprite>("m_Background");
    m_Avatar = m_Members.take<CardSmallControl>("m_Avatar");
    m_NameLabel = m_Members.take<CCLabelTTF>("m_NameLabel");
    m_LevelLabel = m_Members.take<CCLabelTTF>("m_LevelLabel");
    m_PriceLabel = m_Members.take<CCLabelTTF>("m_PriceLabel");
    m_StarPlaceholder = m_Members.take<CCNode>("m_StarPlaceholder");
    m_EquipStateLabel = m_Members.take<CCLabelTTF>("m_EquipStateLabel");
    m_SelectedStateIcon = m_Members.take<CCSprite>("m_SelectedStateIcon");
}

void EquipSellCell::updateEquipInfo(EquipAttribute* item)
{
    // Stored even when null, so getEquipment reports null while the labels keep their old text.
    m_Equipment = item;
    if (!item)
        return;
    equipmentparts::showOnSmallCard(m_Avatar, item, false);
    equipmentparts::showRowTexts(item, m_NameLabel, m_LevelLabel, m_EquipStateLabel);
    // A known price shows as its number, 1500 as "1500"; an unknown one shows the shared unknown
    // text. The temporary string lives until setString returns.
    if (m_PriceLabel)
        m_PriceLabel->setString(item->hasSellPrice() ? std::to_string(item->getSellPrice()).c_str()
                                                     : EquipSellCell::kUnknownPrice);
}

void EquipSellCell::setSelected(bool selected)
{
    m_Selected = selected;
    updateSelectedView();
}

void EquipSellCell::updateSelectedView()
{
    // When the frame is not in the cache, the background keeps its current frame.
    if (m_Background)
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                m_Selected ? "QUV_UI_List_ContentFrame_Choose.png" : "QUV_UI_List_ContentFrame.png"))
            m_Background->setDisplayFrame(frame);
    if (m_SelectedStateIcon)
        m_SelectedStateIcon->setVisible(m_Selected);
}
