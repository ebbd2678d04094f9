/*
 * Runs the equipment page: two tabs, equipment and pieces, and three sub-tabs, with six tables,
 * each backed by its own responder, of which at most one is visible. onNodeLoaded builds the
 * equipment responders and the piece responders for types 1 to 3, selects the equipment tab and
 * the first sub-tab, and starts observing the achievement record. Every change of selection goes
 * through highlightTab, whether it comes from a tab button, a sub-tab button or a horizontal
 * swipe. Achievement updates refresh the piece tables at once and the equipment tables on the next
 * frame.
 */
#include "Screens/Equipment/EquipAssetsTableControl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/MainMenu.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Screens/Equipment/EquipPieceTableResponder.h"
#include "Screens/Equipment/EquipSellTableControl.h"
#include "Screens/Equipment/EquipTableResponder.h"
#include "Screens/ScreenTables.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;

namespace {

const char* const kLayout = "QUV_UIControl_EquipAssetsTable.ccbi";
// The touch priority given to the main menu in onNodeLoaded.
const int kMainMenuPriority = -129;

// A null image leaves the item's current image in place.
void setImages(CCMenuItemImage* item, CCNode* normal, CCNode* selected)
{
    if (!item)
        return;
    if (normal)
        item->setNormalImage(normal);
    if (selected)
        item->setSelectedImage(selected);
}

} // namespace

EquipAssetsTableControl* EquipAssetsTableControl::create() { return createNode<EquipAssetsTableControl>(); }

EquipAssetsTableControl* EquipAssetsTableControl::control()
{
    return readScreenLayout<EquipAssetsTableControl, EquipAssetsTableControlLoader>(kLayout, "equipment page");
}

EquipAssetsTableControl::~EquipAssetsTableControl()
{
    // The tables may outlive the responders they were given.
    for (CCTableView* table : m_Tables) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

SEL_MenuHandler EquipAssetsTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onEquipTab:") == 0)
        return menu_selector(EquipAssetsTableControl::onEquipTab);
    if (std::strcmp(name, "onPieceTab:") == 0)
        return menu_selector(EquipAssetsTableControl::onPieceTab);
    if (std::strcmp(name, "onSubTitleTab:") == 0)
        return menu_selector(EquipAssetsTableControl::onSubTitleTab);
    if (std::strcmp(name, "onSellMenuItem:") == 0)
        return menu_selector(EquipAssetsTableControl::onSellMenuItem);
    return nullptr;
}

bool EquipAssetsTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TitleBackground", node, m_TitleBackground) ||
            bindLayoutMember(name, "m_mainMenu", node, m_mainMenu) ||
            bindLayoutMember(name, "m_TableContainer", node, m_TableContainer) ||
            bindLayoutMember(name, "m_EquipTabMenuItem", node, m_EquipTabMenuItem) ||
            bindLayoutMember(name, "m_PieceTabMenuItem", node, m_PieceTabMenuItem) ||
            bindLayoutMember(name, "m_WeaponMenuItem", node, m_WeaponMenuItem) ||
            bindLayoutMember(name, "m_ArmorMenuItem", node, m_ArmorMenuItem) ||
            bindLayoutMember(name, "m_AccessoryMenuItem", node, m_AccessoryMenuItem);
    return true;
}

void EquipAssetsTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_mainMenu)
        m_mainMenu->setTouchPriority(kMainMenuPriority);
    // The missing container is only logged; the responders are still built, and a table is kept
    // only when addTopDownTable returns one.
    if (!m_TableContainer)
        CCLogRefusal(kLayout, "has no m_TableContainer; nothing can be listed");
    // Types 1 to 3 match the sub-tabs by position in m_SubTabItems: the first sub-tab is type 1.
    for (int type = 1; type <= 3; ++type) {
        // The vector owns each responder; the raw pointer is only borrowed.
        m_EquipResponders.emplace_back(new EquipTableResponder());
        EquipTableResponder* responder = m_EquipResponders.back().get();
        responder->updateTable(type);
        // The same responder is both the table's data source and its delegate.
        if (CCTableView* table = addTopDownTable(m_TableContainer, responder, responder)) {
            responder->setTableView(table);
            m_Tables.push_back(table);
        }
    }
    for (int type = 1; type <= 3; ++type) {
        m_PieceResponders.emplace_back(new EquipPieceTableResponder());
        EquipPieceTableResponder* responder = m_PieceResponders.back().get();
        responder->updateTable(type);
        if (CCTableView* table = addTopDownTable(m_TableContainer, responder, responder)) {
            responder->setTableView(table);
            m_Tables.push_back(table);
        }
    }
    setImages(m_EquipTabMenuItem, CustomSprites::equipTitleTabSprite(false), CustomSprites::equipTitleTabSprite(true));
    setImages(m_PieceTabMenuItem, CustomSprites::equipPieceTitleTabSprite(false),
              CustomSprites::equipPieceTitleTabSprite(true));
    m_TabItems = {m_EquipTabMenuItem, m_PieceTabMenuItem};
    setImages(m_WeaponMenuItem, CustomSprites::equipSubTabNodeForWeapon(false), CustomSprites::equipSubTabNodeForWeapon(true));
    setImages(m_ArmorMenuItem, CustomSprites::equipSubTabNodeForArmor(false), CustomSprites::equipSubTabNodeForArmor(true));
    setImages(m_AccessoryMenuItem, CustomSprites::equipSubTabNodeForDecoration(false),
              CustomSprites::equipSubTabNodeForDecoration(true));
    // The order of this list sets the type each sub-tab shows, and the swipe direction follows it
    // too.
    m_SubTabItems = {m_WeaponMenuItem, m_ArmorMenuItem, m_AccessoryMenuItem};
    // The page opens on the equipment tab and the first sub-tab.
    highlightTab(m_EquipTabMenuItem, m_WeaponMenuItem);
    GameDataManager::sharedManager()->m_GameAchievement->addObserver(this);
}

EquipTableResponder* EquipAssetsTableControl::getEquipResponder(int type) const
{
    // Type 2 maps to index 1; type 0, or a type above the number of responders, gives null.
    return type >= 1 && type <= int(m_EquipResponders.size()) ? m_EquipResponders[size_t(type - 1)].get() : nullptr;
}

EquipPieceTableResponder* EquipAssetsTableControl::getPieceResponder(int type) const
{
    return type >= 1 && type <= int(m_PieceResponders.size()) ? m_PieceResponders[size_t(type - 1)].get() : nullptr;
}

// Deselects the other tabs and all sub-tabs, selects the given ones and hides every table. It then
// works out the type from the sub-tab's position and shows that one table. A null sub-tab gives
// type 0, so no table is shown. Any tab other than the equipment tab, null included, takes the
// piece branch.
void EquipAssetsTableControl::highlightTab(CCMenuItemImage* tab, CCMenuItemImage* subTab)
{
    for (CCMenuItemImage* item : m_TabItems)
        if (item && item != tab)
            item->unselected();
    if (tab)
        tab->selected();
    m_CurrentTab = tab;
    for (CCMenuItemImage* item : m_SubTabItems)
        if (item)
            item->unselected();
    if (subTab)
        subTab->selected();
    m_CurrentSubTab = subTab;
    for (CCTableView* table : m_Tables)
        table->setVisible(false);
    m_CurrentEquipResponder = nullptr;
    m_CurrentPieceResponder = nullptr;
    int type = 0;
    for (size_t i = 0; i < m_SubTabItems.size(); ++i)
        if (subTab && m_SubTabItems[i] == subTab)
            type = int(i) + 1;
    const bool equipTab = m_CurrentTab && m_CurrentTab == m_EquipTabMenuItem;
    if (equipTab) {
        m_CurrentEquipResponder = getEquipResponder(type);
        if (m_CurrentEquipResponder && m_CurrentEquipResponder->getTableView())
            m_CurrentEquipResponder->getTableView()->setVisible(true);
    } else {
        m_CurrentPieceResponder = getPieceResponder(type);
        if (m_CurrentPieceResponder && m_CurrentPieceResponder->getTableView())
            m_CurrentPieceResponder->getTableView()->setVisible(true);
    }
    if (m_TitleBackground)
        m_TitleBackground->setScaleX(equipTab ? 1.0f : -1.0f);
}

// A sender that is not a CCMenuItemImage becomes a null tab, which highlightTab treats as the
// piece tab.
void EquipAssetsTableControl::onEquipTab(CCObject* sender) { highlightTab(dynamic_cast<CCMenuItemImage*>(sender), m_CurrentSubTab); }

void EquipAssetsTableControl::onPieceTab(CCObject* sender) { highlightTab(dynamic_cast<CCMenuItemImage*>(sender), m_CurrentSubTab); }

void EquipAssetsTableControl::onSubTitleTab(CCObject* sender) { highlightTab(m_CurrentTab, dynamic_cast<CCMenuItemImage*>(sender)); }

void EquipAssetsTableControl::onSellMenuItem(CCObject*)
{
    MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
    EquipSellTableControl* page = EquipSellTableControl::control();
    if (!home || !page)
        return;
    // The page is pushed first and filled after.
    home->pushTransitionView(page, 0.5f, 0.5f);
    page->updateSellEquipType();
}

void EquipAssetsTableControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void EquipAssetsTableControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void EquipAssetsTableControl::onEnter()
{
    CCNode::onEnter();
    // The flag keeps the registration to one, however many times onEnter runs.
    if (!m_TouchRegistered) {
        // Priority 0 and no swallowing, so the menus and tables still get the same touches.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
        m_TouchRegistered = true;
    }
}

void EquipAssetsTableControl::onExit()
{
    CCNode::onExit();
    if (m_TouchRegistered) {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_TouchRegistered = false;
    }
}

// Claims every touch, so ccTouchEnded is called for each one.
bool EquipAssetsTableControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void EquipAssetsTableControl::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    const CCPoint start = touch->getStartLocation(), end = touch->getLocation();
    const int dx = int(end.x - start.x), dy = int(end.y - start.y);
    // Only a touch whose horizontal travel beats kSwipeSlope times its vertical travel and is
    // longer than kSwipeDistance, scaled to the resolution, counts as a swipe.
    if (!(std::abs(dx) > kSwipeSlope * std::abs(dy) && std::abs(dx) > kSwipeDistance * QuvUtils::getResolutionScale()))
        return;
    int index = -1;
    for (size_t i = 0; i < m_SubTabItems.size(); ++i)
        if (m_CurrentSubTab && m_SubTabItems[i] == m_CurrentSubTab)
            index = int(i);
    // A swipe to the right shows the sub-tab on the left, and the other way round.
    const int next = dx > 0 ? index - 1 : index + 1;
    // On the first sub-tab, a right swipe gives -1 and is ignored, while a left swipe moves to the
    // second. With no current sub-tab, index stays -1 and nothing happens.
    if (index < 0 || next < 0 || next >= int(m_SubTabItems.size()))
        return;
    // Only the equipment responder is reset with the touch before the switch.
    if (m_CurrentEquipResponder)
        m_CurrentEquipResponder->reset(touch, event);
    highlightTab(m_CurrentTab, m_SubTabItems[size_t(next)]);
}

void EquipAssetsTableControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    if (type == GameAchievement::kEquippieces) {
        // Piece changes refill each piece table at once, keeping its own type.
        for (auto& responder : m_PieceResponders)
            responder->updateTable(responder->getType());
    } else if (type == GameAchievement::kEquips || type == GameAchievement::kHeroes) {
        // A reload of the player record frees every item the rows point at, telling of heroes
        // and of each item it adds: the rows are let go of at once and filled the frame after,
        // once, where each word would sort and draw the three tables again.
        for (auto& responder : m_EquipResponders)
            responder->letGoOfRows();
        scheduleOnce(schedule_selector(EquipAssetsTableControl::refillEquipTables), 0);
    }
}

void EquipAssetsTableControl::refillEquipTables(float)
{
    // Runs once on the frame after the letting go, refilling each equipment table with its own
    // type.
    for (auto& responder : m_EquipResponders)
        responder->updateTable(responder->getType());
}
