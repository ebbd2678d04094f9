/*
 * Feeds a CCTableView the owned items of one equipment type. updateTable copies the matching items
 * out of the account into m_Items, sorts them and reloads the table. The table then asks for the
 * row count, the row size and each row's cell, which is an EquipInfoControl pointing back at this
 * responder.
 */
#include "Screens/Equipment/EquipTableResponder.h"

#include <algorithm>

#include "Data/EquipAttribute.h"
#include "Helper/QuvUtils.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
const float kRowWidth = 295, kRowHeight = 74;
}

void EquipTableResponder::updateTable(int type)
{
    m_Type = type;
    m_Items.clear();
    // Keeps only items whose type equals the requested one; a type no item has leaves the table
    // empty.
    for (EquipAttribute* item : GameDataManager::sharedManager()->m_GameAchievement->m_Equips)
        if (int(item->m_EquipType) == type)
            m_Items.push_back(item);
    EquipAttribute::sortEquips(m_Items, false);
    if (m_TableView)
        m_TableView->reloadData();
}

void EquipTableResponder::reset(CCTouch* touch, CCEvent* event)
{
    if (m_TableView)
        m_TableView->ccTouchEnded(touch, event);
}

CCSize EquipTableResponder::cellSizeForTable(CCTableView*)
{
    const float s = QuvUtils::getResolutionScale();
    // At a resolution scale of 2 a row is 590 by 148.
    return CCSize(kRowWidth * s, kRowHeight * s);
}

unsigned int EquipTableResponder::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Items.size()); }

CCTableViewCell* EquipTableResponder::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // Reuses a cell the table scrolled away. The anchor and responder are set only on a new cell,
    // since a reused one keeps them.
    EquipInfoControl* cell = dynamic_cast<EquipInfoControl*>(table->dequeueCell());
    if (!cell) {
        cell = EquipInfoControl::control();
        // If the row's layout cannot be read, a plain empty cell keeps the table working.
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
    }
    // An index past the rows leaves the cell showing what it showed before.
    if (idx < m_Items.size())
        cell->updateInfo(m_Items[idx]);
    return cell;
}
