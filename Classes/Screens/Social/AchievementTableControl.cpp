/*
 * Shows one kind of achievement as a table and claims its awards. The kind set through
 * setAchievementType picks the key for both requests and the title image. m_List tracks the list
 * request, so only the answer to the read under way fills m_Entries and a failed load stays
 * visible. The table asks this control for sizes and cells, and each cell hands claim taps back
 * through onAchievementCellSelectAccept. A successful claim asks for the list again and downloads
 * the player record, and closing tells the responder only when a claim was tried.
 */
#include "Screens/Social/AchievementTableControl.h"

#include <cstring>

#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/ScreenTables.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_AchievementTable.ccbi";
enum { kTaskList = 110, kTaskClaim = 111 };

struct KindInfo {
    const char* key;
    const char* title;
};

// Kinds 1 to 4 index the table from 0; any other kind gives null, which callers treat as no key
// and no title.
const KindInfo* kindInfo(AchievementType kind)
{
    static const KindInfo kKinds[] = {{"signin", "QUV_UI_Award_Kaifu.png"},
                                      {"levelup", "QUV_UI_Award_Level.png"},
                                      {"completechapter", "QUV_UI_Award_Stage.png"},
                                      {"jiaowu", "QUV_UI_Award_Jwc.png"}};
    return kind >= 1 && kind <= 4 ? &kKinds[kind - 1] : nullptr;
}

AchievementCellModel readEntry(const Json::Value& info, AchievementType kind)
{
    AchievementCellModel model;
    model.kind = kind;
    model.status = QuvJson::stringOf(info, "status");
    model.days = QuvJson::uint64Of(info, "days");
    model.level = QuvJson::uint64Of(info, "level");
    model.chapter = QuvJson::uint64Of(info, "chapter");
    model.rank = QuvJson::uint64Of(info, "rank");
    // Each item is read in the order firstEntries yields the entries under the kGiven cap.
    for (const Json::Value& entry : firstEntries(QuvJson::member(info, "items"), ReplyCaps::kGiven, "achievement", "items")) {
        AchievementCellModel::Item item;
        item.type = QuvJson::uint64Of(entry, "type");
        item.id = QuvJson::uint64Of(entry, "id");
        item.num = QuvJson::uint64Of(entry, "num");
        model.items.push_back(item);
    }
    return model;
}

} // namespace

std::string claimRefusalWords(const NetworkTaskResult* result)
{
    // The server's own reason is shown when one is given; otherwise a fixed text with the status
    // is shown, for example ending in ":409" for status 409.
    const std::string reason = result->getSubErrorDescription();
    return reason.empty() ? QuvUtils::format("领取奖励失败:%d", ReplyReading::statusOf(result)) : reason;
}

void claimRefused(const NetworkTaskResult* result, ServerList& list)
{
    // When ReplyReading::tellNoAnswer returns true, nothing more is shown or asked.
    if (ReplyReading::tellNoAnswer(result))
        return;
    HintControl::showHint(claimRefusalWords(result).c_str());
    // A gateway's 5xx says nothing of the list, and its read would likely meet the same.
    if (NetworkTask::isServersAnswer(ReplyReading::statusOf(result)))
        list.ask();
}

AchievementTableControl* AchievementTableControl::create() { return createNode<AchievementTableControl>(); }

AchievementTableControl* AchievementTableControl::control()
{
    registerLayoutClass<AchievementCell, AchievementCellLoader>();
    return readScreenLayout<AchievementTableControl, AchievementTableControlLoader>(kLayout, "achievement list");
}

AchievementTableControl::~AchievementTableControl()
{
    // Indicators shown for this control are taken down, and the table stops asking this destroyed
    // control for rows in case anything still holds the table.
    IndicatorControl::hideAllIndicators(this);
    if (m_TableView)
        m_TableView->setDataSource(nullptr);
}

void AchievementTableControl::setAchievementType(AchievementType kind)
{
    m_Kind = kind;
    const KindInfo* info = kindInfo(kind);
    // An unknown kind leaves an empty key, and the title image keeps the frame from its layout.
    m_Key = info ? info->key : "";
    if (m_TitleSprite && info)
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(info->title))
            m_TitleSprite->setDisplayFrame(frame);
}

SEL_MenuHandler AchievementTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onReturn:") == 0 ? menu_selector(AchievementTableControl::onReturn)
                                                                  : nullptr;
}

SEL_CCControlHandler AchievementTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool AchievementTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TablePlaceholder", node, m_TablePlaceholder) ||
            bindLayoutMember(name, "m_TitleSprite", node, m_TitleSprite);
    return true;
}

void AchievementTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The table is built only once, inside the placeholder, and the list places its failed words
    // over the same box; a second load adds no second table.
    if (!m_TableView) {
        m_TableView.reset(addTopDownTable(m_TablePlaceholder.get(), this, nullptr));
        m_List.placeIn(m_TablePlaceholder.get(), m_TableView.get());
    }
}

void AchievementTableControl::onEnter()
{
    CCNode::onEnter();
    // Listening starts before the ask, so a player record refetched during this visit asks for the
    // rows again; onExit stops listening before the node leaves.
    m_List.listen();
    m_List.ask();
}

void AchievementTableControl::onExit()
{
    m_List.stopListening();
    CCNode::onExit();
}

void AchievementTableControl::askEntries()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    // The task the request returns is registered with the list, so replies to earlier reads are
    // ignored.
    m_List.reads(NetworkManager::sharedManager()->getAchievementsInfo(this, m_Key));
}

void AchievementTableControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    // exitWithAnimation reports the hide before its draw-up, and this reports the return after the
    // drop-down starts; per the list, only a return asks again.
    m_List.panelShown();
}

void AchievementTableControl::exitWithAnimation(bool remove)
{
    m_List.panelHidden();
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

void AchievementTableControl::onReturn(CCObject*)
{
    // Kept alive through the pop, so the fields below are still read from a live object.
    CCRefPtr<AchievementTableControl> hold(this);
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
    // The responder hears of the close only when a claim was tried in this panel, whether it
    // succeeded or not.
    if (m_Responder && m_ClaimAttempted)
        m_Responder->onAchievementTableClose();
}

void AchievementTableControl::onAchievementCellSelectAccept(AchievementCell* cell)
{
    // Set before any check, so even a tap on a row that cannot be claimed counts as a try.
    m_ClaimAttempted = true;
    if (!cell || cell->getIdx() >= m_Entries.size())
        return;
    const AchievementCellModel& entry = m_Entries[cell->getIdx()];
    // Only rows the server marked "canget" send a claim; taps on any other row just return.
    if (entry.status != "canget")
        return;
    uint64_t param = 0;
    // The claim names the row by the field that matches its kind. For example, kind 2 with
    // entry.level 30 sends 30; an unknown kind sends 0.
    switch (m_Kind) {
    case 1: param = entry.days; break;
    case 2: param = entry.level; break;
    case 3: param = entry.chapter; break;
    case 4: param = entry.rank; break;
    default: break;
    }
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->acceptAchievement(this, m_Key, param);
}

void AchievementTableControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // A reference is held so the control stays alive while the side effects of the reply run.
    CCRefPtr<AchievementTableControl> hold(this);
    const int status = ReplyReading::statusOf(result);
    // Claim replies are handled whatever list read is under way; only list replies are filtered
    // through answers().
    if (task->getType() == kTaskClaim) {
        if (status == 200) {
            // What the award gave is read with the record, fetched below.
            result->markApplied();
            // Told once the server has given the award: the texts of the claimed number.
            const AcceptAchievementTaskParameter* asked =
                dynamic_cast<AcceptAchievementTaskParameter*>(task->getParameter());
            // The number in the hint is the one the request carried, not the current row's, so a
            // reloaded list cannot change it.
            const unsigned long long param = asked ? asked->param : 0;
            switch (m_Kind) {
            case 1: HintControl::showHint(QuvUtils::format("成功领取了第%llu天的登录奖励", param).c_str()); break;
            case 2: HintControl::showHint(QuvUtils::format("成功领取了%llu级的升级奖励", param).c_str()); break;
            case 3:
                HintControl::showHint(
                    QuvUtils::format("成功领取了%s的通关奖励", AchievementCell::chapterName(param).c_str()).c_str());
                break;
            case 4: HintControl::showHint(QuvUtils::format("成功领取了校武场%llu名的奖励", param).c_str()); break;
            default: break;
            }
            // Both the list and the player record are asked for again, since the award changes the
            // row's status and the account.
            m_List.ask();
            GameLogicHandler::sharedHandler()->downloadGameAchievement();
        } else {
            claimRefused(result, m_List);
        }
    } else if (task->getType() == kTaskList && m_List.answers(task)) {
        ReplyList infos;
        if (status != 200 || !ReplyReading::readRows(result, "achievements", "infos", ReplyCaps::kRows, infos)) {
            // A list that failed is told, so that the rows it leaves are not taken for all there are.
            m_List.failed();
            if (!ReplyReading::tellNoAnswer(result))
                HintControl::showHint(QuvUtils::format("获取成就失败:%d", status).c_str());
        } else {
            m_Entries.clear();
            // firstUnclaimed counts from 1: it is the position of the first entry whose status is
            // not "got", or 0 when every entry is got. For example, statuses got, got, canget give
            // 3.
            int firstUnclaimed = 0;
            for (const Json::Value& info : infos) {
                m_Entries.push_back(readEntry(info, m_Kind));
                if (!firstUnclaimed && m_Entries.back().status != "got")
                    firstUnclaimed = int(m_Entries.size());
            }
            m_List.loaded();
            const int count = int(m_Entries.size());
            // Only the first load reloads from the top and may scroll; later loads keep the
            // player's place.
            const bool first = m_FirstLoad;
            m_FirstLoad = false;
            if (first && m_TableView)
                m_TableView->reloadData();
            else
                // Read again, the rows stay where the player left them.
                reloadKeepingPlace(m_TableView.get());
            // On a first load of at least 4 rows, scrolls to bring the first unclaimed row into
            // view, and n is clamped to count - 2 when fewer than 3 rows follow it. With 10 rows
            // and firstUnclaimed 3, the offset is (3 + 2 - 10) = -5 rows and the scroll lasts 1.3
            // s. With firstUnclaimed 9, n becomes 8, the offset is 0 and the scroll lasts 1.8 s.
            if (m_TableView && count >= 4 && firstUnclaimed && first) {
                int n = firstUnclaimed;
                if (n + 3 > count)
                    n = count - 2;
                m_TableView->setContentOffsetInDuration(
                    CCPoint(0, (n + 2 - count) * kRowHeight * QuvUtils::getResolutionScale()), n * 0.1f + 1.0f);
            }
        }
    }
    // The indicator is hidden after every reply: a claim, a list, or a superseded read.
    IndicatorControl::hideIndicator(this);
}

CCSize AchievementTableControl::cellSizeForTable(CCTableView*)
{
    // Each cell has width 0, and its height scales with the resolution scale, as the scroll
    // offsets above do.
    return CCSize(0, kRowHeight * QuvUtils::getResolutionScale());
}

unsigned int AchievementTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Entries.size()); }

CCTableViewCell* AchievementTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // Reused cells keep their anchor and responder, so only new cells set them; a layout that
    // cannot be read yields a plain empty cell instead.
    AchievementCell* cell = dynamic_cast<AchievementCell*>(table->dequeueCell());
    if (!cell) {
        cell = AchievementCell::control();
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
    }
    // An index past the entries leaves the cell showing its previous content.
    if (idx < m_Entries.size())
        cell->updateAchievementModel(m_Entries[idx]);
    return cell;
}
