/*
 * Runs the reward centre: a daily list of awards read from the server, and an achievement tab with
 * a badge for each kind of achievement. On entry it asks for both the award list, through
 * m_DailyList, and the achievement counts. networkTaskDidFinished turns award rows into
 * RewardCellModel values with modelOf, and turns counts into badges. Claiming a row sends its uid,
 * and a successful reply erases that award and has the game logic download achievements again. The
 * four kinds share one index across kCountKeys, kEntryMembers, m_Entries, m_Badges and m_Counts.
 * Kind k opens an achievement list of type k + 1.
 */
#include "Screens/Social/RewardTableControl.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "host/Clock.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/ScreenTables.h"
#include "UI/BadgeControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_RewardTable.ccbi";
// Task types as getType reports them. For any other type the handler only hides the indicator.
enum { kTaskAwards = 106, kTaskClaim = 107, kTaskCounts = 109 };
const float kRowHeight = 75;
// Both arrays run in the same kind order, so index k names both the count field and the entry
// button of one kind.
const char* const kCountKeys[RewardTableControl::kKindCount] = {"signin", "levelup", "completechapter", "jiaowu"};
const char* const kEntryMembers[RewardTableControl::kKindCount] = {"m_KaiFuMenuItem", "m_ShengJiMenuItem",
                                                                   "m_TongGuanMenuItem", "m_JiaoWuMenuItem"};

// localtime_r fills a zeroed tm from the seconds, in the device's local time zone.
std::tm localDate(int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm date{};
    localtime_r(&time, &date);
    return date;
}

// How long ago a ladder award was made, from the whole times.
std::string ladderAge(int64_t created, int64_t now)
{
    const int64_t elapsed = now - created;
    // Below 86401 seconds the age is given in whole hours, rounded down; from there on it is given
    // in whole days. For example, 7200 gives 2 hours, 86400 gives 24 hours and 90000 gives 1 day.
    if (elapsed < 86401)
        return std::to_string(elapsed / 3600) + "小时前";
    return std::to_string(elapsed / 86400) + "天前";
}

// The day a friendship award was made, against today: nothing for today.
std::string datePrefix(int64_t created, int64_t now)
{
    const std::tm then = localDate(created);
    const std::tm today = localDate(now);
    // A different calendar year gives the year gap followed by month and day. For example, an
    // award made on 5 March of last year reads as 1 year ago, then 3 and 5.
    if (then.tm_year != today.tm_year)
        return std::to_string(today.tm_year - then.tm_year) + "年前" + std::to_string(then.tm_mon + 1) + "月" +
               std::to_string(then.tm_mday) + "日";
    // Within one year the gap is counted by day of the year, so a gap of 1 reads as yesterday and
    // a gap of 5 as five days ago.
    const int days = today.tm_yday - then.tm_yday;
    if (days == 0)
        return "";
    if (days < 2)
        return "昨日";
    return std::to_string(days) + "天前";
}

// The panel is popped from the home menu. With no home menu, nothing happens.
void popPanel()
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

} // namespace

RewardTableControl* RewardTableControl::create() { return createNode<RewardTableControl>(); }

// RewardCell's loader is registered before the panel's layout is read, so rows made by
// RewardCell::control have it in place.
RewardTableControl* RewardTableControl::control()
{
    registerLayoutClass<RewardCell, RewardCellLoader>();
    return readScreenLayout<RewardTableControl, RewardTableControlLoader>(kLayout, "reward centre");
}

// now is passed in so every row of one reply is aged against the same moment. The amount is cut to
// 32 bits. Ladder descriptions quote the rank from data, and friendship descriptions quote the
// friend and win counts from data.
RewardCellModel RewardTableControl::modelOf(const Json::Value& award, int64_t now)
{
    RewardCellModel model;
    model.uid = QuvJson::uint64Of(award, "uid");
    model.type = QuvJson::stringOf(award, "type");
    model.createTime = int64_t(QuvJson::uint64Of(award, "create_at"));
    const Json::Value& stuff = QuvJson::member(award, "stuff");
    model.stuffType = QuvJson::stringOf(stuff, "type");
    model.amount = uint32_t(QuvJson::uint64Of(stuff, "amount"));
    const Json::Value& data = QuvJson::member(award, "data");
    if (model.type == "guoguan")
        model.description = "您在" + ladderAge(model.createTime, now) + "的过关斩将中表现出色，名列第" +
                            std::to_string(QuvJson::uint64Of(data, "rank"));
    else if (model.type == "reinforcement")
        model.description = datePrefix(model.createTime, now) + "共有" +
                            std::to_string(QuvJson::uint64Of(data, "friends")) + "个好友使用您的武将助战，总共助战" +
                            std::to_string(QuvJson::intOf(data, "win")) + "次";
    else if (model.type == "alpha")
        model.description = "感谢您参与测试，请领取测试奖励:";
    else
        model.description = "您获得了奖励:";
    return model;
}

// Indicators owned by the panel are taken down, and the table stops asking the panel for rows.
RewardTableControl::~RewardTableControl()
{
    IndicatorControl::hideAllIndicators(this);
    if (m_TableView)
        m_TableView->setDataSource(nullptr);
}

// Both tabs share onTab, and the four achievement entries share onAchievementEntry. Those handlers
// tell their senders apart.
SEL_MenuHandler RewardTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(RewardTableControl::onReturn);
    if (std::strcmp(name, "onTabDaily:") == 0 || std::strcmp(name, "onTabAchievement:") == 0)
        return menu_selector(RewardTableControl::onTab);
    for (const char* entry : {"onKaiFu:", "onShengJi:", "onTongGuan:", "onJiaoWu:"})
        if (std::strcmp(name, entry) == 0)
            return menu_selector(RewardTableControl::onAchievementEntry);
    return nullptr;
}

SEL_CCControlHandler RewardTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool RewardTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return true;
    if (bindLayoutMember(name, "m_TablePlaceholder", node, m_TablePlaceholder) ||
        bindLayoutMember(name, "m_TabDaily", node, m_TabDaily) ||
        bindLayoutMember(name, "m_TabAchievement", node, m_TabAchievement) ||
        bindLayoutMember(name, "m_TitleBackground", node, m_TitleBackground) ||
        bindLayoutMember(name, "m_ChengJiuNode", node, m_ChengJiuNode))
        return true;
    // Names not matched above are tried against each entry's member name. The first match fills
    // m_Entries at that kind.
    for (int kind = 0; kind < kKindCount; ++kind)
        if (bindLayoutMember(name, kEntryMembers[kind], node, m_Entries[kind]))
            break;
    return true;
}

void RewardTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (!m_TableView) {
        m_TableView.reset(addTopDownTable(m_TablePlaceholder.get(), this, nullptr));
        m_DailyList.placeIn(m_TablePlaceholder.get(), m_TableView.get());
    }
    if (m_TabDaily) {
        m_TabDaily->setNormalImage(CustomSprites::awardTableTabDailySprite(false));
        m_TabDaily->setSelectedImage(CustomSprites::awardTableTabDailySprite(true));
    }
    if (m_TabAchievement) {
        m_TabAchievement->setNormalImage(CustomSprites::awardTableTabAchievementSprite(false));
        m_TabAchievement->setSelectedImage(CustomSprites::awardTableTabAchievementSprite(true));
    }
    if (m_ChengJiuNode)
        m_ChengJiuNode->setVisible(false);
    // The daily list shows first, so its tab wears the open look from the start.
    if (m_TabDaily)
        m_TabDaily->selected();
    // A badge is made for each kind and attached to its entry's normal image when both exist.
    // Every badge starts hidden until a counts reply shows it.
    for (int kind = 0; kind < kKindCount; ++kind) {
        m_Badges[kind] = BadgeControl::control();
        if (m_Badges[kind] && m_Entries[kind])
            CustomSprites::addAchievementBadge(m_Entries[kind]->getNormalImage(), m_Badges[kind]);
        if (m_Badges[kind])
            m_Badges[kind]->setVisible(false);
    }
}

// Choosing the daily tab asks for the list again only if its last read failed.
void RewardTableControl::onTab(CCObject* sender)
{
    highlightTab(dynamic_cast<CCMenuItemImage*>(sender));
    if (sender && sender == m_TabDaily.get())
        m_DailyList.askIfFailed();
}

// A null tab changes nothing. scaleX of -1 mirrors the title background while the achievement tab
// is open.
void RewardTableControl::highlightTab(CCMenuItemImage* tab)
{
    if (!tab)
        return;
    const bool daily = tab == m_TabDaily.get();
    tab->selected();
    if (CCMenuItemImage* other = daily ? m_TabAchievement.get() : m_TabDaily.get())
        other->unselected();
    // The box, not the table: the daily list's failed words stand in it too.
    if (m_TablePlaceholder)
        m_TablePlaceholder->setVisible(daily);
    if (m_ChengJiuNode)
        m_ChengJiuNode->setVisible(!daily);
    if (m_TitleBackground)
        m_TitleBackground->setScaleX(daily ? 1.0f : -1.0f);
}

// The award list and the counts are both asked for on every entry. The indicator shown here is
// taken down in networkTaskDidFinished.
void RewardTableControl::onEnter()
{
    CCNode::onEnter();
    m_DailyList.listen();
    m_DailyList.ask();
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getAchievementsCount(this);
}

void RewardTableControl::onExit()
{
    m_DailyList.stopListening();
    CCNode::onExit();
}

void RewardTableControl::askAwards()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    m_DailyList.reads(NetworkManager::sharedManager()->getSystemRewards(this));
}

void RewardTableControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    m_DailyList.panelShown();
}

void RewardTableControl::exitWithAnimation(bool remove)
{
    m_DailyList.panelHidden();
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

void RewardTableControl::onReturn(CCObject*) { popPanel(); }

// The index is checked because the award may have been erased since the cell was filled.
void RewardTableControl::onRewardCellSelectAccept(RewardCell* cell)
{
    if (!cell || cell->getIdx() >= m_Awards.size())
        return;
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->acceptSystemReward(this, m_Awards[cell->getIdx()].uid);
}

// The sender is matched against the four entries. A sender that is none of them, or a missing home
// menu, opens nothing. Otherwise kind 0 opens type 1 and kind 3 opens type 4.
void RewardTableControl::onAchievementEntry(CCObject* sender)
{
    int kind = 0;
    while (kind < kKindCount && m_Entries[kind].get() != sender)
        ++kind;
    MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
    AchievementTableControl* list = kind < kKindCount && home ? AchievementTableControl::control() : nullptr;
    if (!list)
        return;
    list->setAchievementType(kind + 1);
    list->setResponder(this);
    home->pushTransitionView(list, 0.5f, 0.5f);
}

// Counts are asked for again when an achievement list closes, so the badges are refreshed
// afterwards.
void RewardTableControl::onAchievementTableClose()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getAchievementsCount(this);
}

// Status and reply body are read once for every task type, and the indicator is hidden at the end
// whatever the type.
void RewardTableControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<RewardTableControl> hold(this);
    const int status = ReplyReading::statusOf(result);
    const Json::Value& reply = ReplyReading::replyOf(result);
    switch (task->getType()) {
    case kTaskAwards:
        // The answer to a superseded ask, or one come after the panel went.
        if (!m_DailyList.answers(task))
            break;
        // A reply counts only with status 200 and readable award rows. Then the list is replaced
        // outright, not merged, and now is the clock's microseconds divided down to whole seconds.
        if (ReplyList awards;
            status == 200 && ReplyReading::readRows(result, "awards", "awards", ReplyCaps::kRows, awards)) {
            const int64_t now = host::Clock::nowMicros() / 1000000;
            m_Awards.clear();
            for (const Json::Value& award : awards)
                m_Awards.push_back(modelOf(award, now));
            reloadKeepingPlace(m_TableView.get());
            m_DailyList.loaded();
        } else {
            m_DailyList.failed();
            if (!ReplyReading::tellNoAnswer(result))
                HintControl::showHint(("获取奖励失败:" + std::to_string(status)).c_str());
        }
        break;
    case kTaskClaim:
        if (status == 200) {
            // What the award gave is read with the record.
            result->markApplied();
            GameLogicHandler::sharedHandler()->downloadGameAchievement();
            // The claimed award is found by the uid the request carried, not by row, since rows
            // can move while the claim is pending. A uid no longer listed erases nothing.
            const AcceptSystemRewardTaskParameter* asked =
                dynamic_cast<AcceptSystemRewardTaskParameter*>(task->getParameter());
            const uint64_t uid = asked ? asked->awardId : 0;
            const auto claimed = std::find_if(m_Awards.begin(), m_Awards.end(),
                                              [uid](const RewardCellModel& award) { return award.uid == uid; });
            if (claimed != m_Awards.end()) {
                m_Awards.erase(claimed);
                // The rows after it move up; the player's place stays.
                reloadKeepingPlace(m_TableView.get());
            }
        } else {
            claimRefused(result, m_DailyList);
        }
        break;
    case kTaskCounts:
        // Each kind's count sets its badge: shown with the number when non-zero, hidden at zero.
        // If the counts arrive before the awards, the daily list is not yet loaded, so no tab
        // switch follows.
        if (status == 200 && ReplyCheck(reply, "award counts").ok()) {
            bool any = false;
            for (int kind = 0; kind < kKindCount; ++kind) {
                m_Counts[kind] = QuvJson::uint64Of(reply, kCountKeys[kind]);
                any = any || m_Counts[kind] != 0;
                if (m_Badges[kind]) {
                    m_Badges[kind]->setVisible(m_Counts[kind] != 0);
                    m_Badges[kind]->updateBadge(int(m_Counts[kind]));
                }
            }
            // Only a daily list known to be empty gives way: a failed one keeps its words in sight.
            if (m_DailyList.state() == ServerList::kLoaded && m_Awards.empty() && any)
                highlightTab(m_TabAchievement.get());
        }
        break;
    default:
        break;
    }
    IndicatorControl::hideIndicator(this);
}

// Rows have a fixed height of 75 scaled by resolution. For example, a scale of 1.5 gives 112.5;
// the width is 0.
CCSize RewardTableControl::cellSizeForTable(CCTableView*) { return CCSize(0, kRowHeight * QuvUtils::getResolutionScale()); }

unsigned int RewardTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Awards.size()); }

// A fresh cell gets its anchor and responder once, and reuse keeps them. A blank cell stands in
// when the row layout cannot be read, and an index past m_Awards fills nothing.
CCTableViewCell* RewardTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    RewardCell* cell = dynamic_cast<RewardCell*>(table->dequeueCell());
    if (!cell) {
        cell = RewardCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
    }
    if (idx < m_Awards.size())
        cell->updateRewardModel(m_Awards[idx]);
    return cell;
}
