/*
 * Implements the hero roster page. One layout container holds two stacked top-down tables, one of
 * owned heroes and one of hero souls, and the tabs decide which table is visible. Both lists are
 * copied from the shared GameAchievement into m_Heroes and m_Souls. They are rebuilt when that
 * object reports a hero or soul change, and both are rebuilt on the xiejia success notification.
 * The page is data source and delegate for both tables and tells them apart by pointer. The
 * destructor undoes every registration made in onNodeLoaded.
 */
#include "Screens/Hero/NPCAssetsTableControl.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "actions/CCActionInstant.h"
#include "Data/CharacterAttribute.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/NPCSoulInfoControl.h"
#include "Screens/ScreenTables.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

// Used both to read the layout and to name it in the log line.
const char* const kLayout = "QUV_UIControl_NPCAssetsTable.ccbi";
// Must match exactly between addObserver in onNodeLoaded and removeObserver in the destructor, or
// the center keeps calling a freed page.
const char* const kXiejiaEvent = "quvevent_hero_xiejia_success";
// Row height before the resolution scale is applied in cellSizeForTable.
const float kRowHeight = 75.0f;

// Every list on this page is read from this shared object, so the tables show its state as of the
// last update call.
GameAchievement* account() { return GameDataManager::sharedManager()->m_GameAchievement; }

// Takes a sprite factory whose bool argument selects the selected look. Each image is replaced
// only when the factory returns a sprite, so missing art keeps the layout's own image.
void setTabImages(CCMenuItemImage* tab, CCSprite* (*look)(bool))
{
    if (!tab)
        return;
    if (CCSprite* normal = look(false))
        tab->setNormalImage(normal);
    if (CCSprite* selected = look(true))
        tab->setSelectedImage(selected);
}

} // namespace

NPCAssetsTableControl* NPCAssetsTableControl::create() { return createNode<NPCAssetsTableControl>(); }

NPCAssetsTableControl* NPCAssetsTableControl::control()
{
    return readScreenLayout<NPCAssetsTableControl, NPCAssetsTableControlLoader>(kLayout, "hero roster");
}

// Detaches the page from every source that could call it back after it is freed: the notification
// center, the observed achievement (when set) and both tables.
NPCAssetsTableControl::~NPCAssetsTableControl()
{
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kXiejiaEvent);
    if (m_Subject)
        m_Subject->removeObserver(this);
    // Either table is null if onNodeLoaded never ran. Clearing the data source and delegate stops
    // a table that other code still retains from calling into this page.
    for (CCTableView* table : {m_HeroTable.get(), m_SoulTable.get()}) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

// Resolves only this page's own tab handlers. Names from other targets, or unknown names, get
// null.
SEL_MenuHandler NPCAssetsTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onTabNPC:") == 0)
        return menu_selector(NPCAssetsTableControl::onTabNPC);
    if (std::strcmp(name, "onTabSoul:") == 0)
        return menu_selector(NPCAssetsTableControl::onTabSoul);
    return nullptr;
}

// Always returns true, even for names it does not bind. The || chain stops at the first name that
// binds.
bool NPCAssetsTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TableContainer", node, m_TableContainer) ||
            bindLayoutMember(name, "m_TabNPC", node, m_TabNPC) || bindLayoutMember(name, "m_TabSoul", node, m_TabSoul) ||
            bindLayoutMember(name, "m_TitleBackground", node, m_TitleBackground);
    return true;
}

// Order matters here: the tables must exist before highlightTab sets their visibility.
void NPCAssetsTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Only logs; loading goes on.
    if (!m_TableContainer)
        CCLogRefusal(kLayout, "has no m_TableContainer; the heroes cannot be listed");
    // Both tables go into the same container with this page as data source and delegate, so every
    // table callback compares the pointer it receives.
    m_HeroTable.reset(addTopDownTable(m_TableContainer, this, this));
    m_SoulTable.reset(addTopDownTable(m_TableContainer, this, this));
    // From here on, gameAchievementUpdated refreshes one list per change type.
    account()->addObserver(this);
    setTabImages(m_TabNPC, &CustomSprites::npcTableTabNPCSprite);
    setTabImages(m_TabSoul, &CustomSprites::npcTableTabSoulSprite);
    // Opens on the hero tab, which shows the hero table and hides the soul table.
    highlightTab(m_TabNPC);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(NPCAssetsTableControl::respondToSuccessXiejiaEvent), kXiejiaEvent, nullptr);
}

// Rebuilds both lists. The xiejia notification uses this, since it does not say which list
// changed.
void NPCAssetsTableControl::updateTable()
{
    updateNPCTable();
    updateSoulTable();
}

// Fight order comes first, as stored, followed by the other heroes sorted by compCharacter.
// Example: with fight order [C, A] and heroes {A, B, C, D}, rest is [B, D] once sorted, and the
// list becomes [C, A, B, D].
void NPCAssetsTableControl::updateNPCTable()
{
    m_Heroes = account()->m_HeroFightOrder;
    // A hash set gives a constant-time check of whether a hero is in the fight order.
    const std::unordered_set<CharacterAttribute*> fighting(m_Heroes.begin(), m_Heroes.end());
    std::vector<CharacterAttribute*> rest;
    // Reserves the upper bound, so the push_backs below never reallocate.
    rest.reserve(account()->m_Heroes.size());
    for (CharacterAttribute* hero : account()->m_Heroes)
        if (!fighting.count(hero))
            rest.push_back(hero);
    std::sort(rest.begin(), rest.end(), &CharacterAttribute::compCharacter);
    m_Heroes.insert(m_Heroes.end(), rest.begin(), rest.end());
    // The list is rebuilt even before the table exists. The next reload then shows it.
    if (m_HeroTable)
        m_HeroTable->reloadData();
}

// Makes one model per soul entry. A count of zero or less becomes 0 before the cast, so -3 gives 0
// and 5 gives 5. The models are then sorted by NPCSoulInfoModel::comp.
void NPCAssetsTableControl::updateSoulTable()
{
    m_Souls.clear();
    for (const auto& soul : account()->m_NPCSouls)
        m_Souls.push_back(NPCSoulInfoModel::forModel(soul.first, soul.second > 0 ? uint64_t(soul.second) : 0));
    std::sort(m_Souls.begin(), m_Souls.end(), &NPCSoulInfoModel::comp);
    if (m_SoulTable)
        m_SoulTable->reloadData();
}

void NPCAssetsTableControl::onTabNPC(CCObject*) { highlightTab(m_TabNPC); }

void NPCAssetsTableControl::onTabSoul(CCObject*) { highlightTab(m_TabSoul); }

// Any tab other than m_TabNPC, null included, selects the soul view. Each node is touched only if
// the layout bound it.
void NPCAssetsTableControl::highlightTab(CCMenuItemImage* tab)
{
    const bool heroes = tab == m_TabNPC;
    if (m_TabNPC)
        heroes ? m_TabNPC->selected() : m_TabNPC->unselected();
    if (m_TabSoul)
        heroes ? m_TabSoul->unselected() : m_TabSoul->selected();
    if (m_HeroTable)
        m_HeroTable->setVisible(heroes);
    if (m_SoulTable)
        m_SoulTable->setVisible(!heroes);
    if (m_TitleBackground)
        m_TitleBackground->setScaleX(heroes ? 1.0f : -1.0f);
}

// Only soul and hero changes are handled. Every other achievement type leaves both tables as they
// are.
void NPCAssetsTableControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    if (type == GameAchievement::kNPCSoul)
        updateSoulTable();
    else if (type == GameAchievement::kHeroes)
        updateNPCTable();
}

void NPCAssetsTableControl::respondToSuccessXiejiaEvent(CCObject*) { updateTable(); }

// Card paging follows the table order: -1 looks one hero back in m_Heroes, and the right-hand
// version uses +1. A null page gives null.
CharacterAttribute* NPCAssetsTableControl::getLeftNeighbourhood(HeroCardInfoControl* page)
{
    return page ? heroBeside(m_Heroes, page->getHero(), -1) : nullptr;
}

CharacterAttribute* NPCAssetsTableControl::getRightNeighbourhood(HeroCardInfoControl* page)
{
    return page ? heroBeside(m_Heroes, page->getHero(), 1) : nullptr;
}

// Runs the drop-down effect and then calls the empty dropdownAnimationDidFinished.
void NPCAssetsTableControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(
        this, CCCallFunc::create(this, callfunc_selector(NPCAssetsTableControl::dropdownAnimationDidFinished)));
}

// The draw-up effect has no completion callback. remove is passed straight through to it.
void NPCAssetsTableControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

// Only the height is set. For example, at a resolution scale of 2 a row is 75 × 2 = 150 high.
CCSize NPCAssetsTableControl::cellSizeForTable(CCTableView*)
{
    return CCSize(0, kRowHeight * QuvUtils::getResolutionScale());
}

// A table that is neither of the two gets 0 rows.
unsigned int NPCAssetsTableControl::numberOfCellsInTableView(CCTableView* table)
{
    if (table == m_HeroTable.get())
        return unsigned(m_Heroes.size());
    if (table == m_SoulTable.get())
        return unsigned(m_Souls.size());
    return 0;
}

// Every table other than the hero table falls through to the soul branch.
CCTableViewCell* NPCAssetsTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    if (table == m_HeroTable.get()) {
        // dynamic_cast yields null for an empty queue or a cell of the other type, and either case
        // builds a new row.
        NPCInfoControl* cell = dynamic_cast<NPCInfoControl*>(table->dequeueCell());
        if (!cell) {
            cell = NPCInfoControl::control();
            // When the layout cannot be read, a blank cell is returned so the table never receives
            // null.
            if (!cell)
                return CCTableViewCell::create();
            cell->setAnchorPoint(CCPoint(0, 0.5f));
            // The responder is set only on new rows. Reused rows keep it from when they were
            // built.
            cell->setResponder(this);
        }
        // An index past the list leaves a reused row showing its previous hero.
        if (idx < m_Heroes.size())
            cell->updateInfo(m_Heroes[idx], m_Heroes[idx]->isFighting());
        return cell;
    }
    NPCSoulInfoControl* cell = dynamic_cast<NPCSoulInfoControl*>(table->dequeueCell());
    if (!cell) {
        cell = NPCSoulInfoControl::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
    }
    // Same guard as for heroes: an index past the list keeps the old content.
    if (idx < m_Souls.size())
        cell->updateSoulInfo(m_Souls[idx]);
    return cell;
}
