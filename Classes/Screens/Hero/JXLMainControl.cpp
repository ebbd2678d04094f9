/*
 * Runs the collection-book page for one volume. updateJXL sets the volume and the title and calls
 * m_List.ask(), and askGroups fetches the player's model ownership. The answer to that fetch
 * starts the group-table fetch for the volume, whose answer becomes sorted JXLGroup rows shown in
 * a table view of JXLGroupCell. m_List checks every read answer so that stale ones are dropped.
 * showBusy pairs each tracked task with one loading indicator, which networkTaskDidFinished or the
 * destructor hides. An activation goes to the server, marks the row active locally and reads the
 * ownership again; a 409 reply asks the player to confirm, keyed by the alert's tag.
 */
#include "Screens/Hero/JXLMainControl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameMessageManager.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/ScreenTables.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {
const char* const kLayout = "QUV_UIControl_JXLMain.ccbi";
// Task types handled in networkTaskDidFinished; a task of any other type only has its indicator
// closed.
enum { kTaskModels = 49, kTaskGroups = 50, kTaskActivate = 51 };

void alertFailure(const char* title, const NetworkTaskResult* result)
{
    // The title gets a trailing newline before ReplyReading builds the alert from the result.
    ReplyReading::alertFailure((std::string(title) + "\n").c_str(), result, AlertControl::ControlTypeConfirmCancel);
}

const char* additionName(Group::ADDITION_TYPE type)
{
    switch (type) {
    case Group::ADDITION_TYPE_ATTACK: return "攻击";
    case Group::ADDITION_TYPE_DEFENSE: return "防御";
    case Group::ADDITION_TYPE_LIFE: return "生命";
    default: return "";
    }
}

// The display order: ready groups, then those not ready, then the active ones, each part
// in the server's order.
int orderOf(const JXLGroup& group)
{
    return group.m_State == JXLGroup::kReady ? 0 : group.m_State == JXLGroup::kNotReady ? 1 : 2;
}

// True when both lists hold the same groups in the same order with the same group and member
// states. Names, values and bonus kinds are not compared.
bool sameRows(const std::vector<std::unique_ptr<JXLGroup>>& a, const std::vector<std::unique_ptr<JXLGroup>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i]->m_Id != b[i]->m_Id || a[i]->m_State != b[i]->m_State || a[i]->m_Activated != b[i]->m_Activated ||
            a[i]->m_Members.size() != b[i]->m_Members.size())
            return false;
        for (size_t m = 0; m < a[i]->m_Members.size(); ++m)
            if (a[i]->m_Members[m].state != b[i]->m_Members[m].state)
                return false;
    }
    return true;
}
} // namespace

JXLMainControl* JXLMainControl::create() { return createNode<JXLMainControl>(); }

JXLMainControl* JXLMainControl::control()
{
    return readScreenLayout<JXLMainControl, JXLMainControlLoader>(kLayout, "collection book page");
}

// After an activation the player's data is fetched again, so the new bonuses reach it.
JXLMainControl::~JXLMainControl()
{
    // Detach the table from this control so that a table still alive afterwards makes no calls
    // back into it.
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
    // One hide for each task still tracked, matching the show each one had in showBusy.
    for (size_t i = 0; i < m_BusyTasks.size(); ++i)
        IndicatorControl::hideIndicator(this);
    if (m_ActivatedThisVisit)
        GameLogicHandler::sharedHandler()->downloadGameAchievement();
}

SEL_MenuHandler JXLMainControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only onReturn: on this control resolves.
    return target == this && std::strcmp(name, "onReturn:") == 0 ? menu_selector(JXLMainControl::onReturn) : nullptr;
}

SEL_CCControlHandler JXLMainControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JXLMainControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // As in the row cell, the first matching name binds, and true is returned either way.
    if (target == this)
        bindLayoutMember(name, "m_ReturnMenuItem", node, m_ReturnMenuItem) ||
            bindLayoutMember(name, "m_TableContainer", node, m_TableContainer) ||
            bindLayoutMember(name, "m_ActivatedNumLabel", node, m_ActivatedNumLabel) ||
            bindLayoutMember(name, "m_EffectValueLabel", node, m_EffectValueLabel) ||
            bindLayoutMember(name, "m_TitleSprite", node, m_TitleSprite);
    return true;
}

void JXLMainControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The table is built once, sized to the container and filled top down, and m_List is placed in
    // the same container.
    if (!m_TableView && m_TableContainer) {
        m_TableView.reset(TableViewPro::create(this, m_TableContainer->getContentSize()));
        if (m_TableView) {
            m_TableView->setVerticalFillOrder(extension::kCCTableViewFillTopDown);
            m_TableContainer->addChild(m_TableView.get());
            m_TableView->setDelegate(this);
        }
        m_List.placeIn(m_TableContainer, m_TableView.get());
    }
    // Without a container no table exists, so the page logs the problem and lists nothing.
    if (!m_TableContainer)
        CCLogRefusal(kLayout, "has no m_TableContainer; the groups cannot be listed");
    // Placeholders until the group table arrives.
    if (m_ActivatedNumLabel)
        m_ActivatedNumLabel->setString("0/0");
    if (m_EffectValueLabel)
        m_EffectValueLabel->setString("");
}

void JXLMainControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    // The list is told when the panel shows and hides, alongside listen and stopListening in
    // onEnter and onExit.
    m_List.panelShown();
}

void JXLMainControl::onEnter()
{
    CCNode::onEnter();
    m_List.listen();
}

void JXLMainControl::onExit()
{
    m_List.stopListening();
    CCNode::onExit();
}

void JXLMainControl::exitWithAnimation(bool remove)
{
    m_List.panelHidden();
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

void JXLMainControl::onReturn(CCObject*)
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

void JXLMainControl::showBusy(NetworkTask* task)
{
    // A null task shows nothing, so every indicator shown has a tracked id.
    if (!task)
        return;
    IndicatorControl::showIndicator("Loading...", true, this);
    // The id lets networkTaskDidFinished hide one indicator when this task ends.
    m_BusyTasks.insert(task->getTaskID());
}

void JXLMainControl::updateJXL(JXLEntranceType volume)
{
    m_Volume = volume;
    // Any other volume gets the generic title frame; if the frame is missing from the cache, the
    // sprite stays as it was.
    const char* title = volume == kJXLEntranceQXGJ   ? "QUV_UI_JXL_Scroll_Qxgj.png"
                        : volume == kJXLEntranceHMZL ? "QUV_UI_JXL_Scroll_Hmzl.png"
                                                     : "QUV_UI_JXL_Title.png";
    if (m_TitleSprite)
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(title))
            m_TitleSprite->setDisplayFrame(frame);
    m_List.ask();
}

void JXLMainControl::askGroups()
{
    // The returned task is registered with m_List as the current read and tracked for the
    // indicator.
    showBusy(m_List.reads(NetworkManager::sharedManager()->getNPCModelOwnedRecord(this)));
}

void JXLMainControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps this control alive until the handler returns.
    CCRefPtr<JXLMainControl> hold(this);
    NetworkManager* network = NetworkManager::sharedManager();
    switch (task->getType()) {
    case kTaskModels:
        // The answer to a superseded ask, or one come after the panel went.
        if (!m_List.answers(task))
            break;
        if (result->isFailed()) {
            m_List.failed();
            alertFailure("获取武将模型历史数据失败", result);
        } else if (auto* record = dynamic_cast<GetNPCModelOwnedRecordResult*>(result)) {
            // Held-before models are written first and current holdings second, so a model in both
            // lists ends up kHeld.
            m_Ownership.clear();
            if (const std::vector<uint64_t>* held = record->getHeldNPCModelList())
                for (uint64_t model : *held)
                    m_Ownership[model] = JXLMember::kHeldBefore;
            if (const std::vector<uint64_t>* holding = record->getHoldingNPCModelList())
                for (uint64_t model : *holding)
                    m_Ownership[model] = JXLMember::kHeld;
            // The group table is fetched only after ownership, so rows can take their member
            // states. QXGJ reads the warlord groups, and every other volume reads the Han groups.
            showBusy(m_List.reads(
                network->getJXLTable(this, m_Volume == kJXLEntranceQXGJ ? GROUP_TYPE_WARLORD : GROUP_TYPE_HAN)));
        }
        break;
    case kTaskGroups:
        if (!m_List.answers(task))
            break;
        if (result->isFailed()) {
            m_List.failed();
            alertFailure("获取将星录列表失败", result);
        } else if (auto* table = dynamic_cast<GetJXLGroupTableResult*>(result)) {
            m_List.loaded();
            applyGroupTable(table->data);
        }
        break;
    case kTaskActivate: {
        // The group id comes from the request's parameter; without one it is 0, which
        // activateGroupOffline ignores unless a row has id 0.
        const auto* parameter = dynamic_cast<ActivateJXLGroupParameter*>(task->getParameter());
        const uint64_t groupId = parameter ? parameter->groupId : 0;
        if (!result->isFailed()) {
            result->markApplied();
            GameMessageManager* counters = GameMessageManager::sharedManager();
            if (m_Volume == kJXLEntranceQXGJ)
                counters->activateOneQXGJ();
            else
                counters->activateOneHMZL();
            // The row and the active count change now, before the re-read brings back the server's
            // view.
            activateGroupOffline(groupId);
            // The groups read again as the list's read, which supersedes one under way.
            m_List.reads(network->getNPCModelOwnedRecord(this));
            m_ActivatedThisVisit = true;
        } else if (ReplyReading::statusOf(result) == 409) {
            AlertControl* alert = AlertControl::showAlert("你的武将等级超过1级，要用来激活吗？",
                                                          AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
            if (alert) {
                // The group itself is kept, not its row: the rows may be rebuilt before the
                // player answers, and another group must not be spent in its place.
                alert->setResponder(this);
                // Each alert gets a fresh tag, so several pending confirmations each map to their
                // own group.
                alert->setTag(++m_LastConfirmTag);
                m_ConfirmGroups[m_LastConfirmTag] = groupId;
            }
        } else {
            alertFailure("激活武将组合失败", result);
        }
        break;
    }
    default:
        break;
    }
    // Every task type ends its indicator here if showBusy tracked it; erase returns 0 for an
    // untracked id, so nothing is hidden twice.
    if (m_BusyTasks.erase(task->getTaskID()))
        IndicatorControl::hideIndicator(this);
}

void JXLMainControl::applyGroupTable(const GetGroupInfoResult& info)
{
    // The page bonus shows green only when every group is active: 12 of 12 is green, 11 of 12 is
    // grey.
    updateBuffInfo(info.active_groups_count >= info.groups_count, info.percent_addition_type,
                   info.percent_addition_amount);
    updateActivationInfo(info.active_groups_count, info.groups_count);

    std::vector<std::unique_ptr<JXLGroup>> rows;
    for (const Group& group : info.groups) {
        std::unique_ptr<JXLGroup> row(new JXLGroup(group));
        row->updateGroupEffectType(group.addition_type);
        row->updateMemberState(m_Ownership);
        rows.push_back(std::move(row));
    }
    // stable_sort keeps the server's order within each part. For example, server order A (active),
    // B (ready), C (not ready), D (ready) becomes B, D, C, A.
    std::stable_sort(rows.begin(), rows.end(), [](const std::unique_ptr<JXLGroup>& a, const std::unique_ptr<JXLGroup>& b) {
        return orderOf(*a) < orderOf(*b);
    });
    // Rows are rebuilt whenever a group or a member changed state, so a group that became
    // ready moves up and one that lost a member moves down.
    if (!sameRows(rows, m_Rows)) {
        // The old rows are released before the new ones take their place, and the table then
        // reloads while keeping its scroll place.
        clearTableData();
        m_Rows = std::move(rows);
        reloadKeepingPlace(m_TableView.get());
        return;
    }
    // When nothing changed, only the cells on screen are refilled, from the rows already held; the
    // new rows are discarded.
    refillLiveCells();
}

void JXLMainControl::refillLiveCells()
{
    // cellAtIndex gives only cells currently built, so off-screen rows are filled when
    // tableCellAtIndex makes them.
    for (size_t i = 0; m_TableView && i < m_Rows.size(); ++i)
        if (JXLGroupCell* cell = dynamic_cast<JXLGroupCell*>(m_TableView->cellAtIndex(unsigned(i))))
            cell->updateCell(m_Rows[i].get());
}

void JXLMainControl::updateBuffInfo(bool allActive, Group::ADDITION_TYPE type, int amount)
{
    if (!m_EffectValueLabel)
        return;
    // Kind name, then "+", the amount and "%"; an unknown kind gives a label such as "+5%".
    m_EffectValueLabel->setString((std::string(additionName(type)) + "+" + std::to_string(amount) + "%").c_str());
    m_EffectValueLabel->setColor(allActive ? ccc3(0, 255, 0) : ccc3(166, 166, 166));
}

void JXLMainControl::updateActivationInfo(int active, int total)
{
    // The counts are kept so that activateGroupOffline can add one without a new read.
    m_ActiveCount = active;
    m_GroupCount = total;
    if (m_ActivatedNumLabel)
        m_ActivatedNumLabel->setString((std::to_string(active) + "/" + std::to_string(total)).c_str());
}

void JXLMainControl::clearTableData() { m_Rows.clear(); }

int JXLMainControl::rowIndexOf(uint64_t groupId) const
{
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i]->m_Id == groupId)
            return int(i);
    return -1;
}

void JXLMainControl::activateGroupOffline(unsigned long long groupId)
{
    // The row is looked up by id because the rows may have been rebuilt since the tap.
    const int index = rowIndexOf(groupId);
    if (index < 0)
        return;
    JXLGroup* row = m_Rows[size_t(index)].get();
    row->m_Activated = true;
    row->m_State = JXLGroup::kActivated;
    updateActivationInfo(m_ActiveCount + 1, m_GroupCount);
    if (!m_TableView)
        return;
    JXLGroupCell* cell = dynamic_cast<JXLGroupCell*>(m_TableView->cellAtIndex(unsigned(index)));
    // The cell is refilled only when the cell at that index still shows this row.
    if (cell && cell->getGroup() == row)
        cell->updateCell(row);
}

void JXLMainControl::onJXLGroupCellClickActivate(JXLGroupCell* cell)
{
    // A tap that ended a drag of the table is ignored, and so is a cell with no group.
    if (!cell || !cell->getGroup() || (m_TableView && m_TableView->isLastTouchMoved()))
        return;
    // The first request passes false; the retry after the player confirms passes true.
    showBusy(NetworkManager::sharedManager()->activateJXLGroup(this, cell->getGroup()->m_Id, false));
}

void JXLMainControl::onAlertControlConfirm(AlertControl* alert)
{
    // A tag that was never issued, or whose alert was already answered, does nothing.
    const auto asked = alert ? m_ConfirmGroups.find(alert->getTag()) : m_ConfirmGroups.end();
    if (asked == m_ConfirmGroups.end())
        return;
    const uint64_t groupId = asked->second;
    m_ConfirmGroups.erase(asked);
    if (rowIndexOf(groupId) < 0)
        return;  // the group is no longer listed
    showBusy(NetworkManager::sharedManager()->activateJXLGroup(this, groupId, true));
}

void JXLMainControl::onAlertControlCancel(AlertControl* alert)
{
    // Cancelling forgets the pending group, and nothing is sent.
    if (alert)
        m_ConfirmGroups.erase(alert->getTag());
}

void JXLMainControl::onJXLGroupCellClickCard(JXLGroupCell*, unsigned int modelId)
{
    if (m_TableView && m_TableView->isLastTouchMoved())
        return;
    // Any model in the map, held now or before, opens the description; a model never held gets a
    // hint instead.
    if (!m_Ownership.count(modelId)) {
        HintControl::showHint(("武将" + ResourceManage::sharedResourceMange()->getNPCName(modelId) + "尚未解锁").c_str());
        return;
    }
    showCollectionHeroDescription(modelId);
}

CCSize JXLMainControl::cellSizeForTable(CCTableView*)
{
    const float scale = QuvUtils::getResolutionScale();
    // kCellWidth and kCellHeight are design sizes, multiplied by the resolution scale.
    return CCSize(kCellWidth * scale, kCellHeight * scale);
}

unsigned int JXLMainControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Rows.size()); }

CCTableViewCell* JXLMainControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // A dequeued row cell is reused when there is one. A new cell is loaded from the layout and
    // given this control as its responder once.
    JXLGroupCell* cell = dynamic_cast<JXLGroupCell*>(table->dequeueCell());
    if (!cell) {
        cell = JXLGroupCell::control();
        // If the layout cannot be read, an empty cell keeps the table working.
        if (!cell)
            return CCTableViewCell::create();
        cell->setResponder(this);
    }
    // For an index beyond the rows, the cell is returned unfilled.
    if (idx < m_Rows.size())
        cell->updateCell(m_Rows[idx].get());
    return cell;
}

void JXLMainControl::tableCellTouched(CCTableView*, CCTableViewCell*) { CCLog("cell touched"); }

void showCollectionHeroDescription(unsigned int modelId)
{
    // A card of the model at level 1, shown without the dismantle button; the popup keeps
    // what it shows, not the card.
    CharacterAttribute hero(CharacterAttribute::kCharacterEnemy, modelId, 1);
    // The attributes are loaded from the object data before the popup reads them.
    hero.loadFromObjFile(ResourceManage::sharedResourceMange()->getObjParseEngine());
    if (HeroDescriptionControl* popup = HeroDescriptionControl::control()) {
        popup->presentHero(&hero);
        popup->setXiejiaVisible(false);
    }
}
