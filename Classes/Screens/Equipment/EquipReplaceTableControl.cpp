/*
 * Reads the replace list from its layout, fills its rows from the account's items of one type, and
 * serves them to a top-down table whose cells report taps back here. The item being replaced and
 * its hero are stored only as uids and looked up in the account each time they are needed. A
 * change of items or heroes empties the rows at once; one frame later followAccount either refills
 * them or closes the list. A tapped row's item goes to the responder, and a tap on the blank menu
 * closes the list.
 */
#include "Screens/Equipment/EquipReplaceTableControl.h"

#include "CCDirector.h"
#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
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
// Given to the table in onNodeLoaded; in the touch dispatcher a lower value is served earlier.
const int kTablePriority = -128;
// Design units, scaled in cellSizeForTable; at a scale of 2 a row is 560 by 150.
const float kRowWidth = 280, kRowHeight = 75;

GameAchievement* account() { return GameDataManager::sharedManager()->m_GameAchievement; }
} // namespace

EquipReplaceTableControl* EquipReplaceTableControl::create() { return createNode<EquipReplaceTableControl>(); }

EquipReplaceTableControl* EquipReplaceTableControl::control()
{
    // The cell class is registered before the layout is read, so the reader can build it.
    registerLayoutClass<EquipReplaceCell, EquipReplaceCellLoader>();
    return readScreenLayout<EquipReplaceTableControl, EquipReplaceTableControlLoader>(kLayout, "replace list");
}

EquipReplaceTableControl::~EquipReplaceTableControl()
{
    // The table is cut off from this list so it calls nothing on it once the list is destroyed.
    if (m_Table) {
        m_Table->setDataSource(nullptr);
        m_Table->setDelegate(nullptr);
    }
}

bool EquipReplaceTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The || chain stops at the first bind that reports a match; true is returned for every name.
    if (target == this)
        bindLayoutMember(name, "m_TableContainer", node, m_TableContainer) ||
            bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
            bindLayoutMember(name, "m_PlaceholderMenu", node, m_PlaceholderMenu);
    return true;
}

void EquipReplaceTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Can be null when the layout lacks the container, hence the table checks throughout.
    m_Table = addTopDownTable(m_TableContainer, this, this);
    if (m_Table)
        m_Table->setTouchPriority(kTablePriority);
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, this, menu_selector(EquipReplaceTableControl::onBlankMenuItem));
    if (m_PlaceholderMenu)
        CustomSprites::addBlankMenuItem(m_PlaceholderMenu, nullptr, nullptr);
    account()->addObserver(this);
}

// A null hero stores 0, which stands for none.
void EquipReplaceTableControl::setWearer(CharacterAttribute* hero) { m_WearerUid = hero ? hero->m_UID : 0; }

void EquipReplaceTableControl::addEquip(EquipAttribute* current, int type)
{
    m_CurrentUid = current ? current->m_UID : 0;
    // A worn item's own wearer replaces any hero given to setWearer.
    if (current && current->m_Wearer)
        m_WearerUid = current->m_Wearer->m_UID;
    m_Type = type;
    fillRows();
}

void EquipReplaceTableControl::fillRows()
{
    // The item is excluded from the walk and then put at row 0, so it leads whatever the sort
    // gives. With type 1 and items A (type 1, current), B (type 1) and C (type 2), the rows are A
    // then B; type 0 keeps all three.
    EquipAttribute* current = m_CurrentUid ? account()->getEquip(m_CurrentUid) : nullptr;
    m_Items.clear();
    for (EquipAttribute* item : account()->m_Equips)
        if (item != current && (m_Type == 0 || int(item->m_EquipType) == m_Type))
            m_Items.push_back(item);
    EquipAttribute::sortEquips(m_Items, false);
    if (current)
        m_Items.insert(m_Items.begin(), current);
}

bool EquipReplaceTableControl::targetHolds() const
{
    EquipAttribute* current = m_CurrentUid ? account()->getEquip(m_CurrentUid) : nullptr;
    CharacterAttribute* wearer = m_WearerUid ? account()->getHero(m_WearerUid) : nullptr;
    // A uid that was set but is no longer found fails. With no uids set the check passes.
    // Otherwise the item must still be worn by that hero: an item unequipped by a reload has a
    // wearer other than the hero, so the list closes.
    if ((m_CurrentUid && !current) || (m_WearerUid && !wearer))
        return false;
    return !current || !wearer || current->m_Wearer == wearer;
}

// A reload of the player record frees every item the rows point at, and tells of heroes as it
// adds each, then of each new item, and of heroes once more when all is in. The rows are let
// go of at once, so no tap or scroll reads them, and filled again the frame after, the reload
// whole: once, where each word would sort and draw the list again. The list closes then if
// what it acts on is gone.
void EquipReplaceTableControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    if (type != GameAchievement::kEquips && type != GameAchievement::kHeroes)
        return;
    m_Items.clear();
    scheduleOnce(schedule_selector(EquipReplaceTableControl::followAccount), 0);
}

void EquipReplaceTableControl::followAccount(float)
{
    if (!targetHolds()) {
        // Keeps this alive while removal may drop the last reference during this call.
        CCRefPtr<EquipReplaceTableControl> hold(this);
        removeFromParentAndCleanup(true);
        return;
    }
    fillRows();
    if (m_Table)
        m_Table->reloadData();
}

void EquipReplaceTableControl::show()
{
    // Nothing is added when no scene is running; the reload draws the rows addEquip filled.
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(this);
    if (m_Table)
        m_Table->reloadData();
}

void EquipReplaceTableControl::onBlankMenuItem(CCObject*) { removeFromParentAndCleanup(true); }

void EquipReplaceTableControl::onEquipReplaceCellClickReplace(EquipReplaceCell* cell)
{
    // No row while a reload is taken: nothing is chosen.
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
    // A reused cell already has its responder; only a new one is given it. When the layout cannot
    // be read an empty cell is returned, so the table never gets null.
    EquipReplaceCell* cell = dynamic_cast<EquipReplaceCell*>(table->dequeueCell());
    if (!cell) {
        cell = EquipReplaceCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setResponder(this);
    }
    // Only the row holding the current item is drawn as current, which is row 0 whenever that item
    // exists.
    if (idx < m_Items.size())
        cell->updateEquipCell(m_Items[idx], m_CurrentUid && m_Items[idx]->m_UID == m_CurrentUid);
    return cell;
}
