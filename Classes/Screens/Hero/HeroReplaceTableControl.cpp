#include "Screens/Hero/HeroReplaceTableControl.h"

#include <algorithm>
#include <cstring>

#include "CCDirector.h"
#include "Data/CharacterAttribute.h"
#include "Helper/QuvUtils.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroTouchAreas.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "Screens/ScreenTables.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
const char* const kLayout = "QUV_UIControl_HeroReplaceTable.ccbi";
const int kLayerPriority = -128;
const int kListPriority = -129;
} // namespace

HeroReplaceTableControl* HeroReplaceTableControl::create() { return createNode<HeroReplaceTableControl>(); }

HeroReplaceTableControl* HeroReplaceTableControl::control()
{
    return readScreenLayout<HeroReplaceTableControl, HeroReplaceTableControlLoader>(kLayout, "hero replace table");
}

HeroReplaceTableControl::~HeroReplaceTableControl()
{
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
}

bool HeroReplaceTableControl::init()
{
    if (!CCLayer::init())
        return false;
    setTouchEnabled(true);
    setTouchPriority(kLayerPriority);
    return true;
}

void HeroReplaceTableControl::onEnter() { CCLayer::onEnter(); }

void HeroReplaceTableControl::onExit() { CCLayer::onExit(); }

SEL_MenuHandler HeroReplaceTableControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler HeroReplaceTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroReplaceTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return false;
    return bindLayoutMember(name, "m_TableContainer", node, m_TableContainer) ||
           bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
           bindLayoutMember(name, "m_PlaceholderMenu", node, m_PlaceholderMenu);
}

void HeroReplaceTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (!m_TableView)
        m_TableView.reset(addTopDownTable(m_TableContainer, this, this));
    if (m_TableView)
        m_TableView->setTouchPriority(kListPriority);
    if (!m_TableContainer)
        CCLogRefusal(kLayout, "has no m_TableContainer; the heroes cannot be listed");
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, this, menu_selector(HeroReplaceTableControl::onBlankMenuItem));
    if (m_PlaceholderMenu)
        CustomSprites::addBlankMenuItem(m_PlaceholderMenu, nullptr, nullptr);
}

void HeroReplaceTableControl::addHeroes()
{
    m_Heroes.clear();
    for (const auto& best : GameDataManager::sharedManager()->m_GameAchievement->m_BestHeroes) {
        CharacterAttribute* hero = best.second;
        if (hero && !hero->isFighting() && !hero->isEXPHero())
            m_Heroes.push_back(hero);
    }
    std::sort(m_Heroes.begin(), m_Heroes.end(), CharacterAttribute::compCharacter);
}

void HeroReplaceTableControl::show()
{
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(this);
    if (m_TableView)
        m_TableView->reloadData();
    HeroReplaceCell* first = m_TableView ? dynamic_cast<HeroReplaceCell*>(m_TableView->cellAtIndex(0)) : nullptr;
    if (first && !m_Heroes.empty())
        registerFocusNodeForLoationType(first->getShangzhenNode(), kGuideFirstHero);
}

CCSize HeroReplaceTableControl::cellSizeForTable(CCTableView*)
{
    const float scale = QuvUtils::getResolutionScale();
    return CCSize(280 * scale, 75 * scale);
}

unsigned int HeroReplaceTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Heroes.size()); }

CCTableViewCell* HeroReplaceTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    HeroReplaceCell* cell = dynamic_cast<HeroReplaceCell*>(table->dequeueCell());
    if (!cell) {
        cell = HeroReplaceCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setResponder(this);
    }
    if (idx < m_Heroes.size())
        cell->updateHeroCell(m_Heroes[idx]);
    return cell;
}

void HeroReplaceTableControl::onHeroReplaceCellClickReplace(HeroReplaceCell* cell)
{
    CCRefPtr<HeroReplaceTableControl> hold(this);
    const unsigned int index = cell->getIdx();
    if (!m_Responder || index >= m_Heroes.size())
        return;
    m_Responder->onHeroReplaceTableClickReplaceHero(this, m_Heroes[index]);
    if (index == 0)
        focusLocationEventDidHandled(kGuideFirstHero);
}

void HeroReplaceTableControl::onBlankMenuItem(CCObject*) { removeFromParentAndCleanup(true); }

bool HeroReplaceTableControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    if (touchInsideNode(m_TableContainer, touch))
        return false;
    removeFromParentAndCleanup(true);
    return true;
}

void HeroReplaceTableControl::forEachCell(void (HeroReplaceCell::*action)())
{
    CCNode* container = m_TableView ? m_TableView->getContainer() : nullptr;
    CCArray* cells = container ? container->getChildren() : nullptr;
    for (unsigned int i = 0; cells && i < cells->count(); ++i)
        if (HeroReplaceCell* cell = dynamic_cast<HeroReplaceCell*>(cells->objectAtIndex(i)))
            (cell->*action)();
}

void HeroReplaceTableControl::enableControl()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kListPriority, true);
    if (m_TableView)
        m_TableView->setTouchEnabled(true);
    forEachCell(&HeroReplaceCell::enableControl);
}

void HeroReplaceTableControl::disableControl()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    if (m_TableView)
        m_TableView->setTouchEnabled(false);
    forEachCell(&HeroReplaceCell::disableControl);
}
