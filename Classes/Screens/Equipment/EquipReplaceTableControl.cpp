#include "Screens/Equipment/EquipReplaceTableControl.h"

#include <algorithm>

#include "CCDirector.h"
#include "Helper/QuvUtils.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"
#include "Screens/ScreenTables.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
const char* const kLayout = "QUV_UIControl_EquipReplaceTable.ccbi";
const int kTablePriority = -128;
const float kRowWidth = 280, kRowHeight = 75;
} // namespace

EquipReplaceTableControl* EquipReplaceTableControl::create() { return createNode<EquipReplaceTableControl>(); }

EquipReplaceTableControl* EquipReplaceTableControl::control()
{
    registerLayoutClass<EquipReplaceCell, EquipReplaceCellLoader>();
    return readScreenLayout<EquipReplaceTableControl, EquipReplaceTableControlLoader>(kLayout, "replace list");
}

EquipReplaceTableControl::~EquipReplaceTableControl()
{
    if (m_Table) {
        m_Table->setDataSource(nullptr);
        m_Table->setDelegate(nullptr);
    }
}

bool EquipReplaceTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TableContainer", node, m_TableContainer) ||
            bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
            bindLayoutMember(name, "m_PlaceholderMenu", node, m_PlaceholderMenu);
    return true;
}

void EquipReplaceTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_Table = addTopDownTable(m_TableContainer, this, this);
    if (m_Table)
        m_Table->setTouchPriority(kTablePriority);
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, this, menu_selector(EquipReplaceTableControl::onBlankMenuItem));
    if (m_PlaceholderMenu)
        CustomSprites::addBlankMenuItem(m_PlaceholderMenu, nullptr, nullptr);
}

void EquipReplaceTableControl::addEquip(EquipAttribute* current, int type)
{
    m_Items.clear();
    for (EquipAttribute* item : GameDataManager::sharedManager()->m_GameAchievement->m_Equips)
        if (item != current && (type == 0 || int(item->m_EquipType) == type))
            m_Items.push_back(item);
    std::sort(m_Items.begin(), m_Items.end(), EquipAttribute::compEquip);
    m_Current = current;
    if (current)
        m_Items.insert(m_Items.begin(), current);
}

void EquipReplaceTableControl::show()
{
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(this);
    if (m_Table)
        m_Table->reloadData();
}

void EquipReplaceTableControl::onBlankMenuItem(CCObject*) { removeFromParentAndCleanup(true); }

void EquipReplaceTableControl::onEquipReplaceCellClickReplace(EquipReplaceCell* cell)
{
    if (!cell || cell->getIdx() >= m_Items.size() || !m_Responder)
        return;
    CCRefPtr<EquipReplaceTableControl> hold(this);  // the responder closes the list
    m_Responder->onEquipReplaceTableClickReplaceEquip(this, m_Items[cell->getIdx()]);
}

CCSize EquipReplaceTableControl::cellSizeForTable(CCTableView*)
{
    const float s = QuvUtils::getResolutionScale();
    return CCSize(kRowWidth * s, kRowHeight * s);
}

unsigned int EquipReplaceTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Items.size()); }

CCTableViewCell* EquipReplaceTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    EquipReplaceCell* cell = dynamic_cast<EquipReplaceCell*>(table->dequeueCell());
    if (!cell) {
        cell = EquipReplaceCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setResponder(this);
    }
    if (idx < m_Items.size())
        cell->updateEquipCell(m_Items[idx], m_Items[idx] == m_Current);
    return cell;
}
