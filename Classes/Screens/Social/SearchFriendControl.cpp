/*
 * Runs the add-friend tab: a table of players filled from either the server's recommendations or a
 * name search, with invitations sent from its rows. Both kinds of list go through m_List, whose
 * callback askRows picks the request from m_AskedName. Setting or clearing that name before
 * m_List.ask() therefore decides what is fetched. networkTaskDidFinished routes replies by task
 * type: list replies replace m_Rows and reload the table, and invitation replies remove the
 * invited row. The name box is made only after the entry animation ends, and leaving the scene
 * stops m_List listening.
 */
#include "Screens/Social/SearchFriendControl.h"

#include <algorithm>
#include <cstring>

#include "actions/CCActionInstant.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/ScreenTables.h"
#include "Screens/Social/TypedPathText.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCEditBox;
using cc::extension::CCScale9Sprite;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_SearchFriend.ccbi";
// Task types, matched against task->getType() to route each reply in networkTaskDidFinished.
const int kTaskRecommendations = 6;
const int kTaskSearch = 8;
const int kTaskInvite = 9;
// Row size in points before scaling. cellSizeForTable multiplies both by the resolution scale, so
// scale 2 gives 590 by 148.
const float kRowWidth = 295, kRowHeight = 74;

} // namespace

SearchFriendControl* SearchFriendControl::create() { return createNode<SearchFriendControl>(); }

SearchFriendControl* SearchFriendControl::control()
{
    // The cell class is registered before the panel layout is read; tableCellAtIndex later builds
    // cells with FriendInfoCell::control().
    registerLayoutClass<FriendInfoCell, FriendInfoCellLoader>();
    return readScreenLayout<SearchFriendControl, SearchFriendControlLoader>(kLayout, "friend search");
}

SearchFriendControl::~SearchFriendControl()
{
    // Hides any busy indicator shown for this control. The table's data source is cleared so it no
    // longer points at the dying control.
    IndicatorControl::hideAllIndicators(this);
    if (m_TableView)
        m_TableView->setDataSource(nullptr);
}

SEL_MenuHandler SearchFriendControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only this control's own handlers are resolved. The names carry the trailing colon of the
    // layout's selector names.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onSearchMenuItem:") == 0)
        return menu_selector(SearchFriendControl::onSearchMenuItem);
    if (std::strcmp(name, "onMoreMenuItem:") == 0)
        return menu_selector(SearchFriendControl::onMoreMenuItem);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(SearchFriendControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler SearchFriendControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool SearchFriendControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The || chain stops at the first member that binds. True is returned for every name, bound or
    // not.
    if (target == this)
        bindLayoutMember(name, "m_NamePlaceholder", node, m_NamePlaceholder) ||
            bindLayoutMember(name, "m_TablePlaceholder", node, m_TablePlaceholder);
    return true;
}

void SearchFriendControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The table is built once, inside its placeholder, and handed to m_List along with that
    // placeholder.
    if (!m_TableView) {
        m_TableView.reset(addTopDownTable(m_TablePlaceholder.get(), this, this));
        m_List.placeIn(m_TablePlaceholder.get(), m_TableView.get());
    }
}

void SearchFriendControl::enterAnimationComplete()
{
    // The box is made on the first completed entry only, and only when the layout gave a
    // placeholder; it fills the placeholder's size.
    if (!m_NameBox && m_NamePlaceholder) {
        m_NameBox.reset(CCEditBox::create(m_NamePlaceholder->getContentSize(), CCScale9Sprite::create()));
        if (m_NameBox) {
            m_NameBox->setAnchorPoint(CCPoint(0, 0));
            m_NamePlaceholder->addChild(m_NameBox.get());
            // Font size scales with the screen: scale 2 gives 30.
            const int fontSize = int(15 * QuvUtils::getResolutionScale());
            m_NameBox->setPlaceHolder("");
            m_NameBox->setPlaceholderFontColor(ccColor3B{233, 195, 118});
            m_NameBox->setPlaceholderFont("Helvetica-Bold", fontSize);
            m_NameBox->setFont("Helvetica-Bold", fontSize);
            // The box refuses typing past kMaxSearchBytes bytes, the same bound onSearchMenuItem
            // checks.
            m_NameBox->getEditBoxImpl()->setMaxBytes(kMaxSearchBytes);
        }
    }
    // Each entry goes back to the recommendations. m_AskQuietly is true only around this ask, so
    // askRows shows no indicator for it, while other asks do show one.
    m_AskedName.clear();
    m_AskQuietly = true;
    m_List.ask();
    m_AskQuietly = false;
}

void SearchFriendControl::askRows()
{
    if (!m_AskQuietly)
        IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager* network = NetworkManager::sharedManager();
    // m_List takes the new task so it can tell its reply apart from older ones.
    m_List.reads(m_AskedName.empty() ? network->getRecommendUsers(this) : network->searchPlayers(this, m_AskedName.c_str()));
}

void SearchFriendControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(
        this, CCCallFunc::create(this, callfunc_selector(SearchFriendControl::enterAnimationComplete)));
}

// Gone with the friends panel: a read under way fills nothing.
void SearchFriendControl::onExit()
{
    m_List.stopListening();
    CCNode::onExit();
}

void SearchFriendControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void SearchFriendControl::onMoreMenuItem(CCObject*)
{
    // Clearing the name makes askRows ask for the recommendations again.
    m_AskedName.clear();
    m_List.ask();
}

void SearchFriendControl::onSearchMenuItem(CCObject*)
{
    // Sent whole: a name longer than the box takes (set from outside the keyboard) is
    // refused, not cut.
    const std::string name = typedPathText(m_NameBox ? m_NameBox->getText() : "");
    // A box holding only blanks trims to empty and is refused here, before any request.
    if (name.empty()) {
        HintControl::showHint("请输入搜索关键字");
        return;
    }
    // For example, a 65-byte name is refused with a hint, and m_AskedName keeps its previous
    // value.
    if (name.size() > size_t(kMaxSearchBytes)) {
        HintControl::showHint("搜索关键字过长");
        return;
    }
    m_AskedName = name;
    m_List.ask();
}

void SearchFriendControl::onReturn(CCObject*)
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

void SearchFriendControl::onFriendInfoCellInvite(FriendInfoCell* cell)
{
    // The row is found by the cell's index, so an index the current rows do not have does nothing.
    if (!cell || cell->getIdx() >= m_Rows.size())
        return;
    const FriendInfoCellModel& row = m_Rows[cell->getIdx()];
    // By id: two players may share a name.
    if (m_Responder && m_Responder->isFriendUID(row.uid)) {
        HintControl::showHint(QuvUtils::format("%s已经是你的好友了", row.nickname.c_str()).c_str());
        return;
    }
    // The reply hides the indicator, and the row is removed only once the server accepts.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->addFriend(this, row.uid);
}

void SearchFriendControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the control alive through the whole reply handling, even if something it calls
    // releases it.
    CCRefPtr<SearchFriendControl> hold(this);
    // Every reply, of any type, ends the busy indicator.
    IndicatorControl::hideIndicator(this);
    const int status = ReplyReading::statusOf(result);
    const int type = task->getType();
    if (type == kTaskRecommendations || type == kTaskSearch) {
        // The recommendations and a search fill the same rows: only the newest ask's answer does.
        if (!m_List.answers(task))
            return;
        ReplyList players;
        // Any status other than 200, or rows that cannot be read, counts as a failure.
        if (status != 200 || !ReplyReading::readRows(result, "player search", "friends", ReplyCaps::kRows, players)) {
            // The rows read before stay, under the failed words: never taken for a search that found no one.
            m_List.failed();
            ReplyReading::tellRefusal(result);
            return;
        }
        // Rows are replaced whole, not appended. An empty result gets a hint chosen by the task
        // type.
        m_List.loaded();
        m_Rows.clear();
        for (const Json::Value& player : players)
            m_Rows.push_back(FriendInfoCellModel::fromReply(player));
        if (m_Rows.empty())
            HintControl::showHint(type == kTaskSearch ? "该玩家不存在" : "没有推荐玩家");
        if (m_TableView)
            m_TableView->reloadData();
    } else if (type == kTaskInvite) {
        // The uid comes from the request parameters, and is 0 when they are not an
        // AddFriendsTaskParameter.
        const AddFriendsTaskParameter* asked = dynamic_cast<AddFriendsTaskParameter*>(task->getParameter());
        const uint64_t uid = asked ? asked->uid : 0;
        // 204 is an accepted invitation: the matching row is removed, and the table reloads even
        // when no row matched.
        if (status == 204) {
            result->markApplied();
            const auto invited = std::find_if(m_Rows.begin(), m_Rows.end(),
                                              [uid](const FriendInfoCellModel& row) { return row.uid == uid; });
            if (invited != m_Rows.end()) {
                // Told once the server has taken the invitation.
                HintControl::showHint(QuvUtils::format("已向%s发出好友邀请", invited->nickname.c_str()).c_str());
                m_Rows.erase(invited);
            }
            if (m_TableView)
                m_TableView->reloadData();
        } else if (status == 403) {
            HintControl::showHint("当前好友数量已达上限");
        } else {
            ReplyReading::tellRefusal(result);
        }
    }
}

CCSize SearchFriendControl::cellSizeForTable(CCTableView*)
{
    const float scale = QuvUtils::getResolutionScale();
    return CCSize(kRowWidth * scale, kRowHeight * scale);
}

unsigned int SearchFriendControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Rows.size()); }

CCTableViewCell* SearchFriendControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // Reused cells keep the responder and the invite button set when they were first made.
    FriendInfoCell* cell = dynamic_cast<FriendInfoCell*>(table->dequeueCell());
    if (!cell) {
        cell = FriendInfoCell::control();
        // When the cell layout cannot be read, a blank cell keeps the table going.
        if (!cell)
            return CCTableViewCell::create();
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
        cell->setInviteVisible(true);
    }
    // Row data is applied only for an index within m_Rows.
    if (idx < m_Rows.size())
        cell->updateFriendInfo(m_Rows[idx]);
    return cell;
}
