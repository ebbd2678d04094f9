/*
 * Builds and fills one row of the piece tab. The layout reader resolves the combine and card
 * selectors and binds the named children; onNodeLoaded then adds the star control, swaps the
 * combine button's face and sets the menu priority. updatePieceInfo copies the row model into
 * m_Row, and later taps work from that copy. The combine button hands the cell to its responder,
 * which finds the row by the cell's index. The card button builds a level-1 item of the model to
 * preview.
 */
#include "Screens/Equipment/EquipPieceInfoControl.h"

#include <cstring>
#include <memory>
#include <string>

#include "Data/EquipAttribute.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_EquipPieceInfo.ccbi";
// Same priority as the equipment row: lower numbers get touches first, so these buttons answer
// ahead of handlers at 0.
const int kCellMenuPriority = -127;
} // namespace

EquipPieceInfoControl* EquipPieceInfoControl::create() { return createNode<EquipPieceInfoControl>(); }

EquipPieceInfoControl* EquipPieceInfoControl::control()
{
    return readScreenLayout<EquipPieceInfoControl, EquipPieceInfoControlLoader>(kLayout, "piece row");
}

SEL_MenuHandler EquipPieceInfoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onHecheng:") == 0)
        return menu_selector(EquipPieceInfoControl::onHecheng);
    if (std::strcmp(name, "onEquipItem:") == 0)
        return menu_selector(EquipPieceInfoControl::onEquipItem);
    return nullptr;
}

bool EquipPieceInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_AvatarMenuItem", node, m_AvatarMenuItem) ||
            bindLayoutMember(name, "m_HechengMenuItem", node, m_HechengMenuItem) ||
            bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_OwnedLabel", node, m_OwnedLabel) ||
            bindLayoutMember(name, "m_HintLabel", node, m_HintLabel) ||
            bindLayoutMember(name, "m_HintNameLabel", node, m_HintNameLabel) ||
            bindLayoutMember(name, "m_StarPlaceholder", node, m_StarPlaceholder) ||
            bindLayoutMember(name, "m_Menu", node, m_Menu);
    return true;
}

void EquipPieceInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_StarControl = SunMoonStarControl::control();
    if (m_StarPlaceholder && m_StarControl)
        m_StarPlaceholder->addChild(m_StarControl);
    if (m_HechengMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonHeCheng))
            m_HechengMenuItem->setNormalImage(face);
    if (m_Menu)
        m_Menu->setTouchPriority(kCellMenuPriority);
}

void EquipPieceInfoControl::updatePieceInfo(const EquipPieceInfoModel& row)
{
    // Kept by value, because the table's row vector is cleared and rebuilt by updateTable while
    // this cell may stay on screen.
    m_Row = row;
    if (m_AvatarMenuItem)
        if (CCSprite* card = CustomSprites::equipCardAwardSprite(row.m_ModelId, true))
            m_AvatarMenuItem->setNormalImage(card);
    if (m_OwnedLabel)
        m_OwnedLabel->setString(std::to_string(row.m_Owned).c_str());
    // An unknown model gives an empty name, so the name label shows the piece suffix alone and the
    // hint name label is blank.
    const EquipBase* model = ResourceManage::sharedResourceMange()->getEquipBaseDataForModel(row.m_ModelId);
    const std::string name = model ? model->name : "";
    if (m_NameLabel)
        m_NameLabel->setString((name + "碎片").c_str());
    // Hidden rather than disabled on rows that cannot combine. It is set both ways on every update
    // because cells are reused for other rows.
    if (m_HechengMenuItem)
        m_HechengMenuItem->setVisible(row.m_Combinable);
    if (m_StarControl)
        m_StarControl->showQualityStar(row.m_Quality, true);
    if (m_HintLabel)
        m_HintLabel->setString(("收集" + std::to_string(row.m_Needed) + "个可合成").c_str());
    if (m_HintNameLabel) {
        m_HintNameLabel->setString(name.c_str());
        // Only the item's name is tinted by quality; the piece name label keeps its layout colour.
        m_HintNameLabel->setColor(CustomSprites::getQualityColor(row.m_Quality));
    }
}

void EquipPieceInfoControl::onHecheng(CCObject*)
{
    // With no responder set, the button does nothing.
    if (m_Responder)
        m_Responder->onEquipPieceInfoControlHecheng(this);
}

// A preview of the item the pieces make, at level 1 and of no account.
void EquipPieceInfoControl::onEquipItem(CCObject*)
{
    // A new item is built from m_Row's model id on every tap and handed over as a unique_ptr, so
    // the preview owns it. Before any updatePieceInfo, model id 0 is used.
    EquipCardInfoControl::presentViewOnlyPreview(std::unique_ptr<EquipAttribute>(EquipAttribute::create(m_Row.m_ModelId, 1)));
}
