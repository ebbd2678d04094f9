/*
 * Lists the ladder ranking for today or yesterday in a table view. onNodeLoaded builds the table
 * inside the holder node, dresses both tabs and starts on today; each updateRank empties the table
 * and asks m_List, whose callback runs askRank to send a tagged request. networkTaskDidFinished
 * keeps only the reply whose tag matches the latest request, turns its "top" rows into models,
 * reloads the table and tells m_List whether loading succeeded. Cells are reused by the table; a
 * tap on a card opens that row's player details.
 */
#include "Screens/Modes/GGZJRankTableControl.h"

#include <cstring>

#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "Screens/Social/FriendDetailInfoControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/IndicatorControl.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
// The task type of the ranking request, matched against finished tasks.
const int kTaskLadderTops = 103;

// Player fields come from the entry itself; stage, rank, score and tries come from its nested
// "guoguan" object.
GGZJRankCellModel readRow(const Json::Value& entry)
{
    GGZJRankCellModel row;
    row.uid = QuvJson::uint64Of(entry, "uid");
    row.nickname = QuvJson::stringOf(entry, "nickname");
    row.characterModelId = QuvJson::intOf(entry, "character_model_id");
    row.level = QuvJson::intOf(entry, "level");
    const Json::Value& ladder = QuvJson::member(entry, "guoguan");
    row.stage = QuvJson::intOf(ladder, "stage");
    row.rank = QuvJson::uint64Of(ladder, "rank");
    // In full, as the ladder state reads it: an int would lose a score past 2^31.
    row.points = static_cast<int64_t>(QuvJson::uint64Of(ladder, "score"));
    row.battlePower = QuvJson::uint64Of(entry, "force");
    row.tries = QuvJson::intOf(ladder, "tokens");
    return row;
}

// Only sprite menu items are dressed: face(false) gives the normal image, face(true) the selected
// one, and a null face keeps the current image.
void dressTab(CCMenuItem* item, CCSprite* (*face)(bool))
{
    CCMenuItemSprite* tab = dynamic_cast<CCMenuItemSprite*>(item);
    if (!tab)
        return;
    if (CCSprite* normal = face(false))
        tab->setNormalImage(normal);
    if (CCSprite* selected = face(true))
        tab->setSelectedImage(selected);
}
} // namespace

GGZJRankTableControl* GGZJRankTableControl::create() { return createNode<GGZJRankTableControl>(); }

GGZJRankTableControl* GGZJRankTableControl::control()
{
    registerLayoutClass<GGZJRankCell, GGZJRankCellLoader>();
    return readScreenLayout<GGZJRankTableControl, GGZJRankTableControlLoader>("QUV_UIControl_GGZJRankTable.ccbi",
                                                                              "ladder ranking");
}

GGZJRankTableControl::~GGZJRankTableControl()
{
    // Detaching the data source keeps the table from calling back into this control once it is
    // gone.
    IndicatorControl::hideIndicator(this);
    if (m_TableView)
        m_TableView->setDataSource(nullptr);
}

void GGZJRankTableControl::highlightTabItem(CCMenuItem* item)
{
    // Deselects every other tab, so only the given item stays selected.
    for (CCMenuItem* tab : m_TabItems)
        if (tab && tab != item)
            tab->unselected();
    if (item)
        item->selected();
    if (!m_TitleBackground)
        return;
    // Mirrors the title background: 1 for today, -1 for yesterday; any other item leaves its scale
    // as it was.
    if (item && item == m_TodayMenuItem.get())
        m_TitleBackground->setScaleX(1.0f);
    else if (item && item == m_YesterdayMenuItem.get())
        m_TitleBackground->setScaleX(-1.0f);
}

void GGZJRankTableControl::updateRank(Day day)
{
    m_Day = day;
    // The table empties at once and stays empty until the reply arrives.
    m_Rows.clear();
    if (m_TableView)
        m_TableView->reloadData();
    // The list's callback, set in the header, runs askRank.
    m_List.ask();
}

void GGZJRankTableControl::askRank()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkTask* task =
        NetworkManager::sharedManager()->getGuoGuanTops(this, m_Day == kYesterday ? DAY_YESTERDAY : DAY_TODAY);
    if (task)
        task->setTag(++m_RequestSerial);
}

void GGZJRankTableControl::onTodayTab(CCObject* sender)
{
    highlightTabItem(dynamic_cast<CCMenuItem*>(sender));
    updateRank(kToday);
}

void GGZJRankTableControl::onYesterdayTab(CCObject* sender)
{
    highlightTabItem(dynamic_cast<CCMenuItem*>(sender));
    updateRank(kYesterday);
}

void GGZJRankTableControl::onReturn(CCObject*) { modescreens::popPanel(); }

void GGZJRankTableControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<GGZJRankTableControl> hold(this);
    // Other task types and stale tags are ignored, but the indicator is still hidden.
    if (task->getType() == kTaskLadderTops && task->getTag() == m_RequestSerial) {
        ReplyList top;
        // Rows are replaced only when the status is 200 and the "top" rows read; otherwise the old
        // rows stay and an alert shows.
        if (ReplyReading::statusOf(result) == 200 &&
            ReplyReading::readRows(result, "ladder ranking", "top", ReplyCaps::kRows, top)) {
            m_Rows.clear();
            for (const Json::Value& entry : top)
                m_Rows.push_back(readRow(entry));
            if (m_TableView)
                m_TableView->reloadData();
            m_List.loaded();
        } else {
            m_List.failed();
            ReplyReading::alertFailure("获取排名失败\n", result, AlertControl::ControlTypeConfirmCancel);
        }
    }
    IndicatorControl::hideIndicator(this);
}

void GGZJRankTableControl::onGGZJRankCellCheckTeam(GGZJRankCell* cell)
{
    // The index is checked because the rows may have been replaced since the cell was filled.
    if (!cell || cell->getIdx() >= m_Rows.size())
        return;
    const GGZJRankCellModel& row = m_Rows[cell->getIdx()];
    if (FriendDetailInfoControl* popup = FriendDetailInfoControl::control()) {
        popup->updatePlayerInfo(row.uid, row.nickname.c_str());
        popup->show();
    }
}

void GGZJRankTableControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void GGZJRankTableControl::exitWithAnimation(bool remove)
{
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

CCSize GGZJRankTableControl::cellSizeForTable(CCTableView*)
{
    const float scale = QuvUtils::getResolutionScale();
    // A fixed 291 by 61 row scaled for the screen: at scale 2 each cell is 582 by 122.
    return CCSize(291 * scale, 61 * scale);
}

unsigned int GGZJRankTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Rows.size()); }

CCTableViewCell* GGZJRankTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // A dequeued cell already has its anchor and responder; only a new one gets them.
    GGZJRankCell* cell = dynamic_cast<GGZJRankCell*>(table->dequeueCell());
    if (!cell) {
        cell = GGZJRankCell::control();
        // When the row layout cannot be read, a blank cell keeps the table working.
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
    }
    // An index past the rows leaves the cell as it was.
    if (idx < m_Rows.size())
        cell->updateCell(m_Rows[idx]);
    return cell;
}

SEL_MenuHandler GGZJRankTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onTodayTab:") == 0)
        return menu_selector(GGZJRankTableControl::onTodayTab);
    if (std::strcmp(name, "onYesterdayTab:") == 0)
        return menu_selector(GGZJRankTableControl::onYesterdayTab);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(GGZJRankTableControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler GGZJRankTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GGZJRankTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The || chain stops at the first member whose name matches.
    if (target == this)
        bindLayoutMember(name, "m_TableHodler", node, m_TableHodler) ||
            bindLayoutMember(name, "m_TodayMenuItem", node, m_TodayMenuItem) ||
            bindLayoutMember(name, "m_YesterdayMenuItem", node, m_YesterdayMenuItem) ||
            bindLayoutMember(name, "m_ReturnMenuItem", node, m_ReturnMenuItem) ||
            bindLayoutMember(name, "m_TitleBackground", node, m_TitleBackground);
    return true;
}

void GGZJRankTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The table is built only once, sized to the holder's content.
    if (!m_TableView && m_TableHodler) {
        m_TableView.reset(CCTableView::create(this, m_TableHodler->getContentSize()));
        if (m_TableView) {
            m_TableView->setVerticalFillOrder(cc::extension::kCCTableViewFillTopDown);
            m_TableHodler->addChild(m_TableView.get());
        }
        m_List.placeIn(m_TableHodler.get(), m_TableView.get());
    }
    dressTab(m_TodayMenuItem.get(), &CustomSprites::todayTabNormalSprite);
    dressTab(m_YesterdayMenuItem.get(), &CustomSprites::yesterdayTabNormalSprite);
    // Kept for highlightTabItem; set here after loading.
    m_TabItems = {m_TodayMenuItem.get(), m_YesterdayMenuItem.get()};
    highlightTabItem(m_TodayMenuItem.get());
    updateRank(kToday);
}
