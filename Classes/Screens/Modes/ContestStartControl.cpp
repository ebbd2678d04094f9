/*
 * Runs the arena page: a ranking table, the player's rank and the challenges left, with the
 * network replies that feed them. Entering drops the panel down and then asks m_List for the
 * ranking. The ranking is asked again every half hour, on a points notification and on confirming
 * a non-purchase alert. networkTaskDidFinished routes each finished task by type, and the ranking
 * reply rebuilds m_Entries, which the table's data source draws. A challenge on a row either
 * starts a fight, whose reply is read whole into an opponent team before the battle begins, or,
 * with no challenges left, asks the price and offers a purchase. Every request shown busy is
 * tracked by task id so its indicator is hidden exactly once.
 */
#include "Screens/Modes/ContestStartControl.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "actions/CCActionInstant.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Flow/StaleTerms.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Network/ReplyCheck.h"
#include "Screens/Modes/ArenaScreens.h"
#include "Screens/ScreenTables.h"
#include "support/CCNotificationCenter.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_ContestStart.ccbi";
const char* const kPointsUpdated = "quvevent_player_jwc_jifen_updated";
// Compared with task->getType() when replies are routed.
enum { kTaskRankData = 27, kTaskStart = 28, kTaskBuy = 31, kTaskPrice = 32 };
// The kind sent with a start: an entry whose type is non-zero is sent as a player, any other as an
// NPC.
enum { kKindNpc = 1, kKindPlayer = 2 };
// Seconds in half an hour; the page re-asks the ranking when the clock's second count is a
// multiple of it.
const int kHalfHour = 1800;

// The responder, and the tag unless it is 0, are set only when an alert was actually shown.
void showAlert(const std::string& text, AlertControlResponder* responder, int tag)
{
    AlertControl* alert =
        AlertControl::showAlert(text.c_str(), AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
    if (alert && responder) {
        alert->setResponder(responder);
        if (tag)
            alert->setTag(tag);
    }
}

// What a team can field: more heroes than a team holds, or items than they can wear, are
// not made (each a hero's tables and six log lines).
const size_t kMaxOpponentHeroes = Team::kMaxMembers;
const size_t kMaxOpponentItems = kMaxOpponentHeroes * 3;

// A start's reply, read whole: its challenge, the opponent's heroes and items (those a team
// can field) and which items each hero wears.
struct StartReply {
    // Non-zero once the reply has been read successfully.
    uint64_t challenge = 0;
    ReplyList heroes, items;
    // A hero's uid mapped to the uids of the items it wears.
    std::map<uint64_t, std::vector<uint64_t>> worn;
};

// The opponent's team from the start reply: its items, then its heroes wearing them.
void fillOpponentTeam(JWCPlayer& opponent, const StartReply& start)
{
    // Items by uid, so each hero can find what it wears. A repeated uid keeps the later item here,
    // while both stay in m_Equips.
    std::map<uint64_t, EquipAttribute*> items;
    for (const Json::Value& entry : start.items) {
        // A missing or zero level is raised to 1.
        EquipAttribute* item = EquipAttribute::create(unsigned(QuvJson::intOf(entry, "model_id")),
                                                      unsigned(std::max(1, QuvJson::intOf(entry, "level"))));
        // An item that cannot be made is skipped, so links naming it find nothing.
        if (!item)
            continue;
        item->m_UID = QuvJson::uint64Of(entry, "uid");
        opponent.m_Equips.push_back(item);
        items[item->m_UID] = item;
    }
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    for (const Json::Value& entry : start.heroes) {
        auto* hero = new CharacterAttribute(CharacterAttribute::kCharacterEnemy,
                                            unsigned(QuvJson::intOf(entry, "model_id")),
                                            unsigned(std::max(1, QuvJson::intOf(entry, "level"))));
        hero->m_UID = QuvJson::uint64Of(entry, "uid");
        // The hero's tables are loaded before its quality is applied.
        hero->loadFromObjFile(tables);
        hero->updateQuality(unsigned(QuvJson::intOf(entry, "quality")), unsigned(QuvJson::intOf(entry, "quality_level")));
        // A hero without a link wears nothing, and linked uids that name no made item are skipped.
        const auto worn = start.worn.find(hero->m_UID);
        if (worn != start.worn.end())
            for (uint64_t itemUid : worn->second)
                if (EquipAttribute* item = items.count(itemUid) ? items[itemUid] : nullptr)
                    hero->m_EquipSlot.addEquip(item);
        CCLog("$$$ JWC Player $$$");
        CCLog("ModelID:%d", int(hero->m_ID));
        CCLog("HP:%u", hero->getCurrentHealthLimit());
        CCLog("Attack:%u", hero->getCurrentAttack());
        CCLog("Defence:%u", hero->getCurrentDefense());
        CCLog("--- ---");
        opponent.m_Heroes.push_back(hero);
    }
}

// The first cap entries of a list a start must carry: those the opponent is made of.
ReplyList opponentList(ReplyCheck& check, const Json::Value& reply, const char* list, size_t cap)
{
    // A missing or non-list member refuses the check. Once the check is refused an empty list
    // comes back, so later loops and readers do nothing.
    const Json::Value& entries = QuvJson::member(reply, list);
    if (check.ok() && entries.isNull())
        check.refuse("\"%s\" is missing", list);
    else if (check.ok() && !entries.isArray())
        check.refuse("\"%s\" is not a list", list);
    if (!check.ok())
        return ReplyList();
    return firstEntries(entries, cap, "arena opponent", list);
}

void needNumbers(ReplyCheck& check, const Json::Value& entry, std::initializer_list<const char*> fields)
{
    for (const char* field : fields) {
        // Only the presence and number type of each field are checked; the value read is dropped.
        uint64_t number = 0;
        check.need(entry, field, number);
    }
}

// Who wears what: a link names one item, as the player data's links do, or a list of them.
void readWorn(ReplyCheck& check, const Json::Value& link, std::map<uint64_t, std::vector<uint64_t>>& worn)
{
    // A single uid is read directly, and a list is capped at kMaxOpponentItems entries.
    uint64_t hero = 0;
    check.need(link, "character_uid", hero);
    std::vector<uint64_t>& items = worn[hero];
    if (!QuvJson::member(link, "equipment_uid").isArray()) {
        uint64_t item = 0;
        check.need(link, "equipment_uid", item);
        items.push_back(item);
        return;
    }
    for (const Json::Value& each : check.first(link, "equipment_uid", kMaxOpponentItems)) {
        uint64_t item = 0;
        check.entry(each, "equipment_uid", item);
        items.push_back(item);
    }
}

// A start names its challenge (0 names none: no start that can be finished) and the
// opponent's team, its items and who wears which: a start without them is no battle this
// client can fight.
bool readStartReply(const Json::Value& reply, StartReply& out)
{
    ReplyCheck check(reply, "arena challenge");
    // Every later step reads only while the check is still ok, so the first refusal decides the
    // result.
    check.need(reply, "challenge_uid", out.challenge);
    if (check.ok() && out.challenge == 0)
        check.refuse("challenge_uid 0 names no challenge");
    out.heroes = opponentList(check, reply, "characters", kMaxOpponentHeroes);
    for (const Json::Value& hero : out.heroes)
        needNumbers(check, hero, {"uid", "model_id", "level", "quality", "quality_level"});
    out.items = opponentList(check, reply, "equipments", kMaxOpponentItems);
    for (const Json::Value& item : out.items)
        needNumbers(check, item, {"uid", "model_id", "level"});
    for (const Json::Value& link : opponentList(check, reply, "equipments_map_characters", kMaxOpponentItems))
        readWorn(check, link, out.worn);
    return check.ok();
}

} // namespace

ContestStartControl* ContestStartControl::create() { return createNode<ContestStartControl>(); }

ContestStartControl* ContestStartControl::control()
{
    return readScreenLayout<ContestStartControl, ContestStartControlLoader>(kLayout, "arena page");
}

ContestStartControl::~ContestStartControl()
{
    // The table is detached from this control, and one indicator is hidden for each task still
    // outstanding, because each showBusy showed one.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kPointsUpdated);
    unscheduleAllSelectors();
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
    for (size_t i = 0; i < m_BusyTasks.size(); ++i)
        IndicatorControl::hideIndicator(this);
}

SEL_MenuHandler ContestStartControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler ContestStartControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ContestStartControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The chain stops at the first matching name, and every name counts as handled.
    if (target == this)
        bindLayoutMember(name, "m_BodyContainer", node, m_BodyContainer) ||
            bindLayoutMember(name, "m_RankLabel", node, m_RankLabel) ||
            bindLayoutMember(name, "m_ChallengeCountLabel", node, m_ChallengeCountLabel) ||
            bindLayoutMember(name, "m_TablePlaceholder", node, m_TablePlaceholder);
    return true;
}

void ContestStartControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The table is made only once, even if the layout reports loading again.
    if (!m_TableView) {
        m_TableView.reset(addTopDownTable(m_TablePlaceholder, this, this));
        m_List.placeIn(m_TablePlaceholder, m_TableView.get());
    }
    if (!m_TablePlaceholder)
        CCLogRefusal(kLayout, "has no m_TablePlaceholder; the ranking cannot be listed");
    // loopUpdate runs once a second to catch the half-hour boundary.
    schedule(schedule_selector(ContestStartControl::loopUpdate), 1.0f);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ContestStartControl::respondToPlayerJifenUpdate), kPointsUpdated, nullptr);
}

void ContestStartControl::enterWithAnimation()
{
    // The ranking is asked only after the drop-down has finished.
    CustomActions::runHomeMenuDropDownEffect(this,
                                             CCCallFunc::create(this, callfunc_selector(ContestStartControl::loadRankData)));
}

void ContestStartControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void ContestStartControl::showBusy(NetworkTask* task)
{
    // A request that gave no task shows no indicator.
    if (!task)
        return;
    IndicatorControl::showIndicator("Loading...", true, this);
    // Each recorded id lets networkTaskDidFinished hide exactly one indicator.
    m_BusyTasks.insert(task->getTaskID());
}

void ContestStartControl::requestRankData()
{
    showBusy(m_List.reads(NetworkManager::sharedManager()->getJWCRankData(this)));
}

void ContestStartControl::onEnter()
{
    CCNode::onEnter();
    // The list listens only while the page is on screen and stops again in onExit.
    m_List.listen();
}

void ContestStartControl::onExit()
{
    m_List.stopListening();
    CCNode::onExit();
}

void ContestStartControl::loadRankData() { m_List.ask(); }

void ContestStartControl::loopUpdate(float) { reloadAtHalfHour(std::time(nullptr)); }

// Now 3600 is a multiple of 1800, so it asks; now 3601 is not. A tick that skips that exact second
// misses that reload.
void ContestStartControl::reloadAtHalfHour(std::time_t now)
{
    if (now % kHalfHour == 0)
        m_List.ask();
}

void ContestStartControl::respondToPlayerJifenUpdate(CCObject*) { m_List.ask(); }

void ContestStartControl::updateRemainTimeLabel(int remaining)
{
    if (m_ChallengeCountLabel)
        m_ChallengeCountLabel->setString(std::to_string(remaining).c_str());
}

void ContestStartControl::addJWCPlayer(const Json::Value& object, JWCPlayer::RankType section)
{
    JWCPlayer entry;
    entry.m_UID = QuvJson::uint64Of(object, "uid");
    entry.m_Nickname = QuvJson::stringOf(object, "nickname");
    entry.m_CharacterModelID = QuvJson::intOf(object, "character_model_id");
    entry.m_Level = QuvJson::intOf(object, "level");
    entry.m_Rank = QuvJson::intOf(object, "rank");
    entry.m_Score = QuvJson::intOf(object, "score");
    entry.m_Point = QuvJson::intOf(object, "point");
    entry.m_Force = QuvJson::uint64Of(object, "force");
    entry.m_Type = JWCPlayer::kindFromServerString(QuvJson::stringOf(object, "type"));
    entry.m_RankType = section;
    // Entries whose rank reads below 1 are left out of the table.
    if (entry.m_Rank >= 1)
        m_Entries.push_back(entry);
}

void ContestStartControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the page alive while the handlers run, since they may lead to its removal.
    CCRefPtr<ContestStartControl> hold(this);
    switch (task->getType()) {
    case kTaskRankData:
        // The answer to a superseded ask, or one come after the panel went.
        if (m_List.answers(task))
            respondToGetJWCRankData(task, result);
        break;
    case kTaskStart:
        respondToStartJWC(task, result);
        break;
    case kTaskBuy:
        respondToBuyJWCChallengeTickets(task, result);
        break;
    case kTaskPrice:
        respondToGetJWCChallengeTicketPrice(task, result);
        break;
    default:
        break;
    }
    // Only tasks recorded by showBusy hide an indicator.
    if (m_BusyTasks.erase(task->getTaskID()))
        IndicatorControl::hideIndicator(this);
}

void ContestStartControl::respondToGetJWCRankData(NetworkTask*, NetworkTaskResult* result)
{
    const Json::Value& reply = ReplyReading::replyOf(result);
    ReplyList top, front, back;
    const auto readRanking = [&] {
        // Each of the three lists is cut to ReplyCaps::kRows entries.
        ReplyCheck check(reply, "arena ranking");
        top = check.first(reply, "top", ReplyCaps::kRows);
        front = check.first(reply, "front", ReplyCaps::kRows);
        back = check.first(reply, "back", ReplyCaps::kRows);
        return check.ok();
    };
    // The ranking is read only for a 200 status; on any failure the old rows stay in place.
    if (ReplyReading::statusOf(result) != 200 || !readRanking()) {
        m_List.failed();
        // Neither is known while the ranking they come with is not.
        StaleTerms::showNotKnown({m_RankLabel, m_ChallengeCountLabel});
        ReplyReading::alertFailure("获取排名信息失败\n", result, AlertControl::ControlTypeConfirmCancel);
        return;
    }
    m_List.loaded();
    // Rows are built in the order top, front, the player's own, then back, and the table draws
    // them in that order.
    m_Entries.clear();
    m_RemainingChallenges = QuvJson::intOf(reply, "remain_times");
    updateRemainTimeLabel(m_RemainingChallenges);
    for (const Json::Value& entry : top)
        addJWCPlayer(entry, JWCPlayer::kRankTop);
    for (const Json::Value& entry : front)
        addJWCPlayer(entry, JWCPlayer::kRankFront);
    const Json::Value& self = QuvJson::member(reply, "self");
    // The player counts as ranked whenever "self" carries a rank.
    const bool ranked = !QuvJson::member(self, "rank").isNull();
    if (ranked)
        addJWCPlayer(self, JWCPlayer::kRankSelf);
    // The number of rows before the back section.
    const size_t beforeBack = m_Entries.size();
    for (const Json::Value& entry : back)
        addJWCPlayer(entry, JWCPlayer::kRankBack);
    if (m_RankLabel)
        m_RankLabel->setString(ranked ? std::to_string(QuvJson::uint64Of(self, "rank")).c_str() : "无");
    // Read again, the ranking stays where the player left it.
    if (m_RankingShown) {
        reloadKeepingPlace(m_TableView.get());
        return;
    }
    m_RankingShown = true;
    if (m_TableView)
        m_TableView->reloadData();
    // The rows after the player's own start just below the visible area.
    if (beforeBack >= 5 && m_TableView)
        m_TableView->setContentOffset(
            CCPoint(0, -(cellSizeForTable(m_TableView.get()).height * float(back.size()))), false);
}

void ContestStartControl::onContestTableCellCheckTeam(ContestTableCell* cell)
{
    // The index is checked because a cell can outlive a reload that shrank m_Entries.
    if (cell && cell->getIdx() < m_Entries.size())
        showArenaPlayerDetail(m_Entries[cell->getIdx()]);
}

void ContestStartControl::onContestTableCellChallenge(ContestTableCell* cell)
{
    if (!cell || cell->getIdx() >= m_Entries.size())
        return;
    // With no challenges left the tap asks the price instead of starting a fight.
    if (m_RemainingChallenges < 1) {
        showBusy(NetworkManager::sharedManager()->getJWCChallengePrice(this));
        return;
    }
    // Only one start may be pending at a time.
    if (m_StartPending)
        return;
    const JWCPlayer& entry = m_Entries[cell->getIdx()];
    m_StartPending = true;
    m_SelectedIndex = int(cell->getIdx());
    // A copy is kept because m_Entries can be cleared or reloaded before the reply arrives.
    m_ChallengedEntry.reset(new JWCPlayer(entry));
    showBusy(NetworkManager::sharedManager()->startJWC(this, entry.m_UID, entry.m_Type != 0 ? kKindPlayer : kKindNpc,
                                                       entry.m_Rank));
}

void ContestStartControl::respondToStartJWC(NetworkTask*, NetworkTaskResult* result)
{
    const int status = ReplyReading::statusOf(result);
    // Every start reply, whatever its outcome, clears the pending state so another challenge can
    // be made.
    std::unique_ptr<JWCPlayer> chosen = std::move(m_ChallengedEntry);
    m_SelectedIndex = -1;
    m_StartPending = false;
    const Json::Value& reply = ReplyReading::replyOf(result);
    StartReply start;
    if (status == 409) {
        HintControl::showHint("对方正在挑战中，请稍后再试");
    } else if (status == 412) {
        showAlert("目标排名发生变化", this, 0);
    } else if (status != 200 || !chosen || !readStartReply(reply, start)) {
        ReplyReading::alertFailure("开启挑战失败\n", result, AlertControl::ControlTypeConfirmCancel);
    } else {
        result->markApplied();
        TeamManager* teams = TeamManager::sharedManager();
        // The team is filled into the target that TeamManager returns after setJWCTarget, not into
        // chosen.
        teams->setJWCTarget(*chosen);
        JWCPlayer* opponent = teams->getJWCTarget();
        opponent->m_ChallengeID = start.challenge;
        fillOpponentTeam(*opponent, start);
        // The count drops locally; the next ranking read replaces it with the server's figure.
        m_RemainingChallenges -= 1;
        updateRemainTimeLabel(m_RemainingChallenges);
        GameLogicHandler::sharedHandler()->startJWC(*opponent);
    }
}

void ContestStartControl::respondToGetJWCChallengeTicketPrice(NetworkTask*, NetworkTaskResult* result)
{
    // A result of the wrong type is reported as a failure.
    const auto* typed = dynamic_cast<GetJWCChallengePriceResult*>(result);
    if (!typed || result->isFailed()) {
        ReplyReading::alertFailure("查询校武场挑战价格失败\n", result, AlertControl::ControlTypeConfirmCancel);
        return;
    }
    // The purchase alert carries kTagBuyChallenges so that confirming it buys rather than reloads.
    if (typed->data.open)
        showAlert("今日挑战次数已满，是否使用" + std::to_string(typed->data.price) + "元宝购买" +
                      std::to_string(typed->data.amount) + "次挑战次数?",
                  this, kTagBuyChallenges);
    else
        HintControl::showHint("今日挑战次数和购买次数已达上限！");
}

void ContestStartControl::onAlertControlConfirm(AlertControl* alert)
{
    // The purchase request is not shown busy. Any other confirmed alert, such as the rank-changed
    // one with tag 0, clears the table and asks the ranking again.
    if (alert && alert->getTag() == kTagBuyChallenges) {
        NetworkManager::sharedManager()->buyJWCChallengeChances(this);
        return;
    }
    m_Entries.clear();
    if (m_TableView)
        m_TableView->reloadData();
    m_List.ask();
}

void ContestStartControl::respondToBuyJWCChallengeTickets(NetworkTask*, NetworkTaskResult* result)
{
    const auto* typed = dynamic_cast<BuyJWCChallengeTicketResult*>(result);
    // On success the premium currency is set from the reply's silvers, and the challenges left are
    // replaced rather than added.
    if (typed && !result->isFailed()) {
        result->markApplied();
        ReplyReading::account()->setYuanbaoAmount(typed->data.silvers);
        m_RemainingChallenges = typed->data.remain_times;
        updateRemainTimeLabel(m_RemainingChallenges);
        return;
    }
    const int status = ReplyReading::statusOf(result);
    // 423 and 403 get their own hints; every other failure goes to the shared refusal message.
    if (status == 423)
        HintControl::showHint("今日购买次数已达上限！");
    else if (status == 403)
        HintControl::showHint("元宝不足，购买失败！");
    else
        ReplyReading::tellRefusal(result);
}

// Width 0 with the row height scaled to the screen resolution.
CCSize ContestStartControl::cellSizeForTable(CCTableView*) { return CCSize(0, kRowHeight * QuvUtils::getResolutionScale()); }

unsigned int ContestStartControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Entries.size()); }

CCTableViewCell* ContestStartControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // A dequeued row is reused as it is; only a newly made row gets this page as its responder.
    ContestTableCell* cell = dynamic_cast<ContestTableCell*>(table->dequeueCell());
    if (!cell) {
        cell = ContestTableCell::control();
        // When the row layout cannot be read, an empty cell keeps the table working.
        if (!cell)
            return CCTableViewCell::create();
        cell->setResponder(this);
    }
    if (idx < m_Entries.size()) {
        const JWCPlayer& entry = m_Entries[idx];
        // The player's own row is marked as self, front rows can be challenged, and all other rows
        // are plain.
        const ContestTableCell::CellType type = entry.m_UID == ReplyReading::account()->m_PlayerId
                                                    ? ContestTableCell::kCellSelf
                                                    : entry.m_RankType == JWCPlayer::kRankFront
                                                          ? ContestTableCell::kCellChallenge
                                                          : ContestTableCell::kCellPlain;
        cell->updateCell(entry, type);
    }
    return cell;
}
