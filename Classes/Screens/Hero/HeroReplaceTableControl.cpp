/*
 * The modal hero picker. init makes the layer take touches at -128 and subscribes it to the
 * account's achievement data. The layout load, through HeroPickTable, builds the list and adds the
 * blank menu items. addHeroes fills m_Heroes, and show adds the table to the running scene and
 * registers the first row's pick button for the tutorial. A pick is passed to the responder by row
 * index, and a heroes reload refills the list. A touch that begins outside the list container
 * closes the table.
 */
#include "Screens/Hero/HeroReplaceTableControl.h"

#include <algorithm>

#include "CCDirector.h"
#include "Data/CharacterAttribute.h"
#include "menu_nodes/CCMenu.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroTouchAreas.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const int kLayerPriority = -128;
} // namespace

HeroReplaceTableControl* HeroReplaceTableControl::create() { return createNode<HeroReplaceTableControl>(); }

HeroReplaceTableControl* HeroReplaceTableControl::control()
{
    return readScreenLayout<HeroReplaceTableControl, HeroReplaceTableControlLoader>(kLayout, "hero replace table");
}

HeroReplaceTableControl::~HeroReplaceTableControl()
{
    // Unsubscribes from the subject the observer base recorded, so later achievement changes are
    // not sent to a destroyed table.
    if (m_Subject)
        m_Subject->removeObserver(this);
}

bool HeroReplaceTableControl::init()
{
    if (!CCLayer::init())
        return false;
    setTouchEnabled(true);
    // cocos2d serves lower priorities first, so the list at -129 sees a touch before this layer
    // does.
    setTouchPriority(kLayerPriority);
    GameDataManager::sharedManager()->m_GameAchievement->addObserver(this);
    return true;
}

// Only the uid is kept; 0 stands for adding a hero rather than replacing one.
void HeroReplaceTableControl::setReplacedHero(CharacterAttribute* hero) { m_ReplacedUid = hero ? hero->m_UID : 0; }

CharacterAttribute* HeroReplaceTableControl::getReplacedHero() const
{
    // Looked up on every call, so after a reload this returns the current object for the uid, or
    // null if the account no longer holds it.
    return m_ReplacedUid ? GameDataManager::sharedManager()->m_GameAchievement->getHero(m_ReplacedUid) : nullptr;
}

void HeroReplaceTableControl::onEnter() { CCLayer::onEnter(); }

void HeroReplaceTableControl::onExit() { CCLayer::onExit(); }

bool HeroReplaceTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The base binds m_TableContainer; only names it does not take reach this class's own menus.
    if (HeroPickTable::onAssignCCBMemberVariable(target, name, node))
        return true;
    return target == this && (bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
                              bindLayoutMember(name, "m_PlaceholderMenu", node, m_PlaceholderMenu));
}

void HeroReplaceTableControl::onNodeLoaded(CCNode* node, extension::CCNodeLoader* loader)
{
    HeroPickTable::onNodeLoaded(node, loader);
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, this, menu_selector(HeroReplaceTableControl::onBlankMenuItem));
    // The placeholder item gets no target or selector, so tapping it runs nothing.
    if (m_PlaceholderMenu)
        CustomSprites::addBlankMenuItem(m_PlaceholderMenu, nullptr, nullptr);
}

void HeroReplaceTableControl::addHeroes()
{
    // Cleared first so that a refill after a reload does not list any hero twice.
    m_Heroes.clear();
    // Each entry's second member is the hero. Null, fighting and experience heroes are skipped.
    for (const auto& best : GameDataManager::sharedManager()->m_GameAchievement->m_BestHeroes) {
        CharacterAttribute* hero = best.second;
        if (hero && !hero->isFighting() && !hero->isEXPHero())
            m_Heroes.push_back(hero);
    }
    std::sort(m_Heroes.begin(), m_Heroes.end(), CharacterAttribute::compCharacter);
}

void HeroReplaceTableControl::show()
{
    showRows();
    // Registered only when a row 0 exists. The lambda returns null for a cell that is not a
    // HeroReplaceCell, such as the plain cell made when the row layout cannot be read.
    if (m_TableView && !m_Heroes.empty())
        registerFocusRowForLocationType(
            m_TableView.get(), 0,
            [](extension::CCTableViewCell* cell) -> CCNode* {
                HeroReplaceCell* row = dynamic_cast<HeroReplaceCell*>(cell);
                return row ? row->getShangzhenNode() : nullptr;
            },
            kGuideFirstHero);
}

void HeroReplaceTableControl::onHeroReplaceCellClickReplace(HeroReplaceCell* cell)
{
    // The responder closes the table, which can drop its last reference; the hold keeps this alive
    // for the guide call that follows.
    CCRefPtr<HeroReplaceTableControl> hold(this);
    const unsigned int index = cell->getIdx();
    // The index comes from the cell's current position. An index past the list's end yields null,
    // and the press is ignored.
    CharacterAttribute* hero = heroAt(index);
    if (!m_Responder || !hero)
        return;
    m_Responder->onHeroReplaceTableClickReplaceHero(this, hero);
    if (index == 0)
        focusLocationEventDidHandled(kGuideFirstHero);
}

// The rows point at the account's heroes, all of which a reload of the player data (told as
// heroes) replaces; rows the list no longer shows are off the screen until filled again.
void HeroReplaceTableControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    // Any other achievement type leaves the list as it is.
    if (type != GameAchievement::kHeroes)
        return;
    addHeroes();
    if (m_TableView)
        m_TableView->reloadData();
}

void HeroReplaceTableControl::onBlankMenuItem(CCObject*) { removeFromParentAndCleanup(true); }

bool HeroReplaceTableControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // A touch inside the container is refused so the list can handle it. Any other touch closes
    // the table and is claimed by returning true.
    if (touchInsideNode(m_TableContainer, touch))
        return false;
    removeFromParentAndCleanup(true);
    return true;
}

void HeroReplaceTableControl::forEachCell(void (HeroReplaceCell::*action)())
{
    // Only cells currently in the table's container are reached; cells built later are not.
    CCNode* container = m_TableView ? m_TableView->getContainer() : nullptr;
    CCArray* cells = container ? container->getChildren() : nullptr;
    for (unsigned int i = 0; cells && i < cells->count(); ++i)
        if (HeroReplaceCell* cell = dynamic_cast<HeroReplaceCell*>(cells->objectAtIndex(i)))
            (cell->*action)();
}

void HeroReplaceTableControl::enableControl()
{
    // Registers this layer as a swallowing delegate at the list's priority, -129, instead of the
    // -128 set in init.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kListPriority, true);
    if (m_TableView)
        m_TableView->setTouchEnabled(true);
    forEachCell(&HeroReplaceCell::enableControl);
}

void HeroReplaceTableControl::disableControl()
{
    // Drops this layer's touch registration at whatever priority it had, so ccTouchBegan no longer
    // runs.
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    if (m_TableView)
        m_TableView->setTouchEnabled(false);
    forEachCell(&HeroReplaceCell::disableControl);
}
