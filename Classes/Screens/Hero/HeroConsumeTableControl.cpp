#include "Screens/Hero/HeroConsumeTableControl.h"

#include <cstring>

#include "CCDirector.h"
#include "Helper/QuvUtils.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Screens/Hero/HeroTouchAreas.h"
#include "touch_dispatcher/CCTouch.h"
#include "Screens/ScreenTables.h"
#include "UI/CreateNode.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
const char* const kLayout = "QUV_UIControl_HeroConsumeTable.ccbi";
const int kLayerPriority = -130;
const int kListPriority = -131;
} // namespace

HeroConsumeTableControl* HeroConsumeTableControl::create() { return createNode<HeroConsumeTableControl>(); }

HeroConsumeTableControl* HeroConsumeTableControl::control()
{
    return readScreenLayout<HeroConsumeTableControl, HeroConsumeTableControlLoader>(kLayout, "material table");
}

HeroConsumeTableControl::~HeroConsumeTableControl()
{
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
}

bool HeroConsumeTableControl::init()
{
    if (!CCLayer::init())
        return false;
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kLayerPriority);
    setTouchEnabled(true);
    return true;
}

SEL_MenuHandler HeroConsumeTableControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler HeroConsumeTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroConsumeTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this && std::strcmp(name, "m_TableContainer") == 0) {
        m_TableContainer = node;
        return true;
    }
    return false;
}

void HeroConsumeTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (!m_TableContainer) {
        CCLogRefusal(kLayout, "has no m_TableContainer; the materials cannot be listed");
        return;
    }
    m_TableView.reset(addTopDownTable(m_TableContainer, this, this));
    if (m_TableView)
        m_TableView->setTouchPriority(kListPriority);
}

void HeroConsumeTableControl::show(const std::vector<CharacterAttribute*>& heroes)
{
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(this);
    m_Heroes = heroes;
    if (m_TableView)
        m_TableView->reloadData();
}

CCSize HeroConsumeTableControl::cellSizeForTable(CCTableView*)
{
    const float scale = QuvUtils::getResolutionScale();
    return CCSize(295 * scale, 75 * scale);
}

unsigned int HeroConsumeTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Heroes.size()); }

CCTableViewCell* HeroConsumeTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    HeroConsumeCell* cell = dynamic_cast<HeroConsumeCell*>(table->dequeueCell());
    if (!cell) {
        cell = HeroConsumeCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setResponder(this);
    }
    if (idx < m_Heroes.size())
        cell->updateHeroCell(m_Heroes[idx]);
    return cell;
}

void HeroConsumeTableControl::onHeroConsumeCellClickConsume(HeroConsumeCell* cell)
{
    CCRefPtr<HeroConsumeTableControl> hold(this);
    if (m_Responder && cell->getIdx() < m_Heroes.size())
        m_Responder->onHeroConsumeTableClickConsumeHero(this, m_Heroes[cell->getIdx()]);
}

bool HeroConsumeTableControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    if (!touchInsideNode(m_TableContainer, touch))
        removeFromParentAndCleanup(true);
    return true;
}
