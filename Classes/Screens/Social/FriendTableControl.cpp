/*
 * Runs the friends panel: a friend table with stamina gifts, and a search tab hosting
 * SearchFriendControl. Loading is a chain of three requests tied to m_List. The friend list fills
 * m_Rows, the list of friends who sent stamina sets sentMePower and powerReceived, and the list of
 * friends already given stamina sets powerSent and resorts the rows; only then does m_List count
 * as loaded. Cell buttons send or collect stamina, or open a detail popup whose delete asks for
 * the whole list again. Replies from a superseded chain are dropped through m_List.answers, and
 * every change to the rows reloads the table at once.
 */
#include "Screens/Social/FriendTableControl.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>

#include "Data/GameConfig.h"
#include "Flow/ReplyReading.h"
#include "Flow/StaleTerms.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameAchievement.h"
#include "Screens/ScreenTables.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_FriendTable.ccbi";
// Task types this panel tells apart in networkTaskDidFinished; other types fall to the default
// case and are ignored.
enum {
    kTaskFriends = 7,
    kTaskDelete = 13,
    kTaskSendPower = 23,
    kTaskReceivePower = 24,
    kTaskSentMePower = 25,
    kTaskAlreadySent = 26,
};
// Design height of a row, scaled by the resolution in cellSizeForTable.
const float kRowHeight = 74;

// Each entry is read as a uint64 uid; order and duplicates are kept.
std::vector<uint64_t> uidsOf(const ReplyList& list)
{
    std::vector<uint64_t> uids;
    for (const Json::Value& uid : list)
        uids.push_back(QuvJson::toUInt64(uid));
    return uids;
}

// The friends' uids under the keys, each list cut at the rows a table shows; false for a
// reply that cannot be read.
bool readUidLists(const Json::Value& reply, const char* what, std::initializer_list<std::pair<const char*, std::vector<uint64_t>*>> lists)
{
    // All lists share one ReplyCheck, so one unreadable list makes the call false; the vectors are
    // filled even then, so callers use them only on true.
    ReplyCheck check(reply, what);
    for (const auto& list : lists)
        *list.second = uidsOf(check.first(reply, list.first, ReplyCaps::kRows));
    return check.ok();
}

} // namespace

FriendTableControl* FriendTableControl::create() { return createNode<FriendTableControl>(); }

FriendTableControl* FriendTableControl::control()
{
    // FriendInfoCell's loader is registered so the table's rows can be read from their layout.
    registerLayoutClass<FriendInfoCell, FriendInfoCellLoader>();
    return readScreenLayout<FriendTableControl, FriendTableControlLoader>(kLayout, "friends panel");
}

FriendTableControl::~FriendTableControl()
{
    // Every indicator raised for this panel is hidden, as several requests may still be out when
    // it goes.
    IndicatorControl::hideAllIndicators(this);
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
    // The search panel is held by a reference-counted pointer and may outlive this one; clearing
    // its responder stops it calling back.
    if (m_SearchPanel)
        m_SearchPanel->setResponder(nullptr);
}

SEL_MenuHandler FriendTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Both tab items share this one callback; the sender tells them apart.
    return target == this && std::strcmp(name, "onMenuItem:") == 0 ? menu_selector(FriendTableControl::onMenuItem)
                                                                    : nullptr;
}

SEL_CCControlHandler FriendTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool FriendTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Nodes are only collected here under their names and read out in onNodeLoaded; a null name is
    // skipped.
    if (target == this && name)
        m_Members.offer(name, node);
    return true;
}

void FriendTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Each member is read from the collected nodes by name; every later use checks it for null
    // first.
    m_SearchNode = m_Members.take<CCNode>("m_SearchNode");
    m_FriendNode = m_Members.take<CCNode>("m_FriendNode");
    m_TablePlaceholder = m_Members.take<CCNode>("m_TablePlaceholder");
    m_TitleBackground = m_Members.take<CCSprite>("m_TitleBackground");
    m_FriendCountLabel = m_Members.take<CCLabelTTF>("m_FriendCountLabel");
    m_AddMenuItem = m_Members.take<CCMenuItemImage>("m_AddMenuItem");
    m_FriendMenuItem = m_Members.take<CCMenuItemImage>("m_FriendMenuItem");

    // The tab images are replaced in code with the custom tab sprites, for both the normal and the
    // selected state.
    if (m_FriendMenuItem) {
        m_FriendMenuItem->setNormalImage(CustomSprites::friendTabNormalSprite(false));
        m_FriendMenuItem->setSelectedImage(CustomSprites::friendTabNormalSprite(true));
    }
    if (m_AddMenuItem) {
        m_AddMenuItem->setNormalImage(CustomSprites::searchTabNormalSprite(false));
        m_AddMenuItem->setSelectedImage(CustomSprites::searchTabNormalSprite(true));
    }
    // Guarded so a repeated load adds no second table.
    if (!m_TableView) {
        m_TableView.reset(addTopDownTable(m_TablePlaceholder, this, this));
        m_List.placeIn(m_TablePlaceholder, m_TableView.get());
    }
    // The search panel is made only once and reports back to this panel; it is attached only when
    // the layout has a search node.
    if (!m_SearchPanel) {
        m_SearchPanel.reset(SearchFriendControl::control());
        if (m_SearchPanel) {
            m_SearchPanel->setResponder(this);
            m_SearchPanel->ignoreAnchorPointForPosition(true);
            if (m_SearchNode)
                m_SearchNode->addChild(m_SearchPanel.get());
        }
    }
    // The panel opens on the friends tab.
    highlightMenuItem(m_FriendMenuItem);
    // The count stays blank until the first friend reply calls updateCountLabel.
    if (m_FriendCountLabel)
        m_FriendCountLabel->setString("");
}

void FriendTableControl::onMenuItem(CCObject* sender) { highlightMenuItem(dynamic_cast<CCMenuItemImage*>(sender)); }

void FriendTableControl::highlightMenuItem(CCMenuItemImage* item)
{
    if (!item)
        return;
    // Only the friend tab counts as friends; any other item shows the search node, and the title
    // background is mirrored with scale -1 for it.
    const bool friends = item == m_FriendMenuItem;
    if (m_FriendNode)
        m_FriendNode->setVisible(friends);
    if (m_SearchNode)
        m_SearchNode->setVisible(!friends);
    item->selected();
    if (CCMenuItemImage* other = friends ? m_AddMenuItem : m_FriendMenuItem)
        other->unselected();
    if (m_TitleBackground)
        m_TitleBackground->setScaleX(friends ? 1.0f : -1.0f);
    if (!friends && m_SearchPanel)
        m_SearchPanel->enterAnimationComplete();
    // Coming back to the friends tab retries the list only when the last chain failed.
    if (friends)
        m_List.askIfFailed();
}

void FriendTableControl::onEnter()
{
    CCNode::onEnter();
    // m_List listens while the panel is on stage and stops in onExit.
    m_List.listen();
    m_List.ask();
}

void FriendTableControl::onExit()
{
    m_List.stopListening();
    CCNode::onExit();
}

void FriendTableControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    m_List.panelShown();
}

void FriendTableControl::exitWithAnimation(bool remove)
{
    m_List.panelHidden();
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

void FriendTableControl::loadFriends()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    // The task is handed to m_List.reads, which is what answers later checks each reply against.
    m_List.reads(NetworkManager::sharedManager()->getFriendsList(this));
}

bool FriendTableControl::isFriend(std::string nickname)
{
    // Matches the exact nickname over the current rows; false before any rows are read.
    for (const FriendInfoCellModel& row : m_Rows)
        if (row.nickname == nickname)
            return true;
    return false;
}

bool FriendTableControl::isFriendUID(uint64_t uid) { return rowOf(uid) != nullptr; }

// Returns a pointer into m_Rows, which stays valid only until the rows are refilled or resorted.
FriendInfoCellModel* FriendTableControl::rowOf(uint64_t uid)
{
    for (FriendInfoCellModel& row : m_Rows)
        if (row.uid == uid)
            return &row;
    return nullptr;
}

// Shows rows over the configured limit, so 12 friends with a limit of 50 read "12/50"; before the
// first successful read the count is the not-known mark.
void FriendTableControl::updateCountLabel()
{
    if (m_FriendCountLabel)
        m_FriendCountLabel->setString(
            QuvUtils::format("%s/%d", m_RowsRead ? std::to_string(m_Rows.size()).c_str() : StaleTerms::kNotKnown,
                             ReplyReading::data()->m_GameConfig->m_ScriptConfig.m_SysConfig.friend_num_limit)
                .c_str());
}

// Every change of the rows is shown at once, so a cell never acts on a row it does not show.
void FriendTableControl::reloadRows() { reloadKeepingPlace(m_TableView.get()); }

// Friends who sent stamina move to the front and the rest keep their order behind them; each
// sender is inserted at the front, so rows A, B*, C, D* (starred = sent) become D*, B*, A, C.
void FriendTableControl::resortTable()
{
    std::vector<FriendInfoCellModel> sorted;
    for (const FriendInfoCellModel& row : m_Rows) {
        if (row.sentMePower)
            sorted.insert(sorted.begin(), row);
        else
            sorted.push_back(row);
    }
    m_Rows.swap(sorted);
    reloadRows();
}

void FriendTableControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<FriendTableControl> hold(this);
    // The indicator is hidden up front; a chain step that goes on raises it again for its next
    // request.
    IndicatorControl::hideIndicator(this);
    const int status = ReplyReading::statusOf(result);
    const Json::Value& reply = ReplyReading::replyOf(result);
    NetworkManager* network = NetworkManager::sharedManager();
    const int type = task->getType();
    // The chain of a superseded ask stops where it is: only the newest fills the rows.
    if ((type == kTaskFriends || type == kTaskSentMePower || type == kTaskAlreadySent) && !m_List.answers(task))
        return;
    switch (type) {
    case kTaskFriends:
        // A successful list replaces every row, and fromReply starts all stamina flags false; the
        // next two steps set them again.
        if (ReplyList players;
            status == 200 && ReplyReading::readRows(result, "friend list", "friends", ReplyCaps::kRows, players)) {
            m_Rows.clear();
            m_RowsRead = true;
            for (const Json::Value& player : players)
                m_Rows.push_back(FriendInfoCellModel::fromReply(player));
            reloadRows();
            // The next step is asked only after the new rows are in, so its flags land on the
            // fresh rows.
            IndicatorControl::showIndicator("Loading...", true, this);
            m_List.reads(network->getFriendListForSentMePower(this));
        } else {
            m_List.failed();
            ReplyReading::tellRefusal(result);
        }
        // Updated on both branches; after a failure the count still reflects the last rows read,
        // if any.
        updateCountLabel();
        break;
    case kTaskSentMePower:
        // senders are the friends who sent stamina and taken those whose stamina was collected;
        // taken is applied last, so a uid in both reads as received, and a uid only in taken still
        // marks its row as a sender.
        if (std::vector<uint64_t> senders, taken;
            status == 200 && readUidLists(reply, "stamina received", {{"friends", &senders}, {"received", &taken}})) {
            std::map<uint64_t, bool> received;
            for (uint64_t uid : senders)
                received[uid] = false;
            for (uint64_t uid : taken)
                received[uid] = true;
            // Rows in neither list keep false flags; uids that match no row are ignored.
            for (FriendInfoCellModel& row : m_Rows) {
                const auto found = received.find(row.uid);
                if (found != received.end()) {
                    row.sentMePower = true;
                    row.powerReceived = found->second;
                }
            }
            reloadRows();
            IndicatorControl::showIndicator("Loading...", true, this);
            m_List.reads(network->getFriendListForAlreadySentPower(this));
        } else {
            // Rows without the stamina they sent would offer none to take: the chain failed.
            m_List.failed();
            ReplyReading::tellRefusal(result);
        }
        break;
    case kTaskAlreadySent:
        // Only rows still present are marked; the resort then moves senders to the front, and
        // marking m_List loaded ends the chain.
        if (std::vector<uint64_t> sent; status == 200 && readUidLists(reply, "stamina sent", {{"friends", &sent}})) {
            for (uint64_t uid : sent)
                if (FriendInfoCellModel* row = rowOf(uid))
                    row->powerSent = true;
            resortTable();
            m_List.loaded();
        } else {
            m_List.failed();
            ReplyReading::tellRefusal(result);
        }
        break;
    case kTaskSendPower:
        // A send is accepted with status 204, and markApplied runs before the rows change.
        if (status == 204) {
            result->markApplied();
            HintControl::showHint("赠送体力成功");
            // The uids come from the task's own parameter, so a reply about a friend no longer
            // listed marks nothing.
            if (const SendPowerTaskParameter* sent = dynamic_cast<SendPowerTaskParameter*>(task->getParameter()))
                for (uint64_t uid : sent->uids)
                    if (FriendInfoCellModel* row = rowOf(uid))
                        row->powerSent = true;
            // Only cells the table currently holds are updated; the others pick up powerSent when
            // tableCellAtIndex fills them.
            for (unsigned int i = 0; m_TableView && i < m_Rows.size(); ++i)
                if (FriendInfoCell* cell = dynamic_cast<FriendInfoCell*>(m_TableView->cellAtIndex(i)))
                    cell->setSendPowerVisible(!m_Rows[i].powerSent);
        } else if (status == 409) {
            // 409 and 403 are refusals shown only as hints; the rows stay unchanged.
            HintControl::showHint("对方今天接受体力已达上限!");
        } else if (status == 403) {
            HintControl::showHint("今天已赠送过该好友体力");
        } else {
            ReplyReading::alertFailure("赠送体力失败\n", result, AlertControl::ControlTypeConfirmCancel);
        }
        break;
    case kTaskReceivePower:
        // The reply's powers total replaces the account's stamina value instead of being added to
        // it.
        if (uint32_t powers = 0; status == 200 && ReplyReading::readTotal(result, "stamina collected", "powers", powers)) {
            result->markApplied();
            ReplyReading::account()->setPowerValue(powers);
            const ReceivePowerTaskParameter* asked = dynamic_cast<ReceivePowerTaskParameter*>(task->getParameter());
            // Only the request's first uid is looked up; an unknown uid leaves the nickname empty,
            // but the hint still shows.
            FriendInfoCellModel* row = asked && !asked->uids.empty() ? rowOf(asked->uids.front()) : nullptr;
            std::string nickname;
            if (row) {
                row->powerReceived = true;
                nickname = row->nickname;
                // The row's offset in m_Rows is its table index, which holds because every change
                // to the rows reloads the table.
                const unsigned int index = unsigned(row - m_Rows.data());
                if (FriendInfoCell* cell = m_TableView ? dynamic_cast<FriendInfoCell*>(m_TableView->cellAtIndex(index))
                                                       : nullptr)
                    cell->setGetPowerVisible(false);
            }
            HintControl::showHint(("你的好友" + nickname + "向你赠送了1点体力").c_str());
        } else {
            ReplyReading::tellRefusal(result);
        }
        break;
    case kTaskDelete:
        // Delete is judged by isFailed instead of a status code; on success the whole chain is
        // asked again so the rows and the count refresh.
        if (result->isFailed()) {
            ReplyReading::alertFailure("删除好友失败\n", result, AlertControl::ControlTypeConfirmCancel);
        } else {
            result->markApplied();
            HintControl::showHint("删除好友成功");
            m_List.ask();
        }
        break;
    default:
        break;
    }
}

CCSize FriendTableControl::cellSizeForTable(CCTableView*)
{
    return CCSize(0, kRowHeight * QuvUtils::getResolutionScale());
}

unsigned int FriendTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Rows.size()); }

CCTableViewCell* FriendTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // The same reuse-or-read pattern as the help table; a plain empty cell is returned when the
    // row layout cannot be read.
    FriendInfoCell* cell = dynamic_cast<FriendInfoCell*>(table->dequeueCell());
    if (!cell) {
        cell = FriendInfoCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
        // The stamina menu is shown once, on creation; which of its items show is decided per row
        // below.
        cell->setTiliMenuVisible(true);
    }
    if (idx < m_Rows.size()) {
        const FriendInfoCellModel& row = m_Rows[idx];
        cell->updateFriendInfo(row);
        // Get shows only for a sender whose gift is not yet collected, send hides once stamina was
        // given today, and the received icon shows after collecting.
        cell->setGetPowerVisible(row.sentMePower && !row.powerReceived);
        cell->setSendPowerVisible(!row.powerSent);
        cell->setReceivedVisible(row.powerReceived);
    }
    return cell;
}

void FriendTableControl::onFriendInfoCellSendPower(FriendInfoCell* cell)
{
    // The index is checked against m_Rows, since a cell can outlive a shrinking list.
    if (!cell || cell->getIdx() >= m_Rows.size())
        return;
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->sendPowerToFriend(this, m_Rows[cell->getIdx()].uid);
}

void FriendTableControl::onFriendInfoCellGetPower(FriendInfoCell* cell)
{
    if (!cell || cell->getIdx() >= m_Rows.size())
        return;
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->receivePowerFromFriend(this, m_Rows[cell->getIdx()].uid);
}

void FriendTableControl::onFriendInfoCellAvatar(FriendInfoCell* cell)
{
    if (!cell || cell->getIdx() >= m_Rows.size())
        return;
    // Nothing happens if the popup's layout cannot be read.
    FriendDetailInfoControl* popup = FriendDetailInfoControl::control();
    if (!popup)
        return;
    popup->show();
    // Filled after show; this panel becomes the popup's responder so its delete comes back here.
    popup->updateBasicInfo(m_Rows[cell->getIdx()]);
    popup->setResponder(this);
}

void FriendTableControl::onFriendDetailInfoControlDelete(FriendDetailInfoControl* popup)
{
    IndicatorControl::showIndicator("Loading...", true, this);
    // The uid comes from the popup, not from m_Rows, so the request names the player the popup
    // showed.
    NetworkManager::sharedManager()->deleteFriend(this, popup->getPlayerUID());
}
