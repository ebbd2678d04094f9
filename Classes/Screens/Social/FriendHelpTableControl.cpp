/*
 * Drives the reinforcement picker shown before a stage. It asks the server for players who lend a
 * hero, turns the reply into HumanPlayer rows for a table of FriendHelpCell rows, and starts the
 * target stage once a row's help button or skip is tapped. Requests go through m_List, which was
 * built with askPlayers as its request. networkTaskDidFinished then fills m_Players, reloads the
 * table and points the tutorial's reinforcement focus at the first row's button, or at skip.
 * setTagetStage has to be called before the panel enters, because onEnter preloads and both start
 * handlers launch the chapter, stage and difficulty it stored.
 */
#include "Screens/Social/FriendHelpTableControl.h"

#include <cstring>
#include <set>
#include <string>

#include "Battle/TeamManager.h"
#include "Data/BattlePreload.h"
#include "Data/CharacterAttribute.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideModel.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/ScreenTables.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;
using cc::extension::CCTableView;
using cc::extension::CCTableViewCell;

namespace {

const char* const kLayout = "QUV_UIControl_FriendHelpTable.ccbi";
// Task type of the reinforcement list request; a reply of any other type only hides the indicator
// in networkTaskDidFinished.
const int kTaskReinforcements = 16;
// Row height in design units; cellSizeForTable multiplies it by the resolution scale, so at scale
// 2 a row is 148 high.
const float kRowHeight = 74.0f;

// A stat of the reply as the battle uses it: negative or non-numbers read as 0.
unsigned int statOf(const Json::Value& object, const char* key)
{
    const uint64_t value = QuvJson::uint64Of(object, key);
    // Values above the unsigned 32-bit range saturate instead of wrapping: 5000000000 reads as
    // 4294967295, while 70000 passes unchanged.
    return value > 0xffffffffull ? 0xffffffffu : unsigned(value);
}

// One player object of the reply: identity and the lent hero with the server's stats.
void readPlayer(const Json::Value& object, HumanPlayer& player)
{
    player.m_UID = QuvJson::uint64Of(object, "uid");
    player.m_Name = QuvJson::stringOf(object, "nickname");
    // Only uid and nickname come from the player object itself; every hero figure is read from its
    // "character" member.
    const Json::Value& hero = QuvJson::member(object, "character");
    const unsigned int model = statOf(hero, "model");
    // Quality is not taken from the reply but from the model's default NPC quality, so two lenders
    // of the same model get the same quality.
    player.updateBestHero(QuvJson::uint64Of(hero, "uid"), model, statOf(hero, "level"),
                          unsigned(ResourceManage::sharedResourceMange()->getDefaultNPCQuality(model)),
                          statOf(hero, "rating"));
    // The reply's attack, defense and life are written over the hero after updateBestHero, so the
    // battle uses the server's figures; with no best hero they are skipped.
    if (CharacterAttribute* best = player.m_BestHero) {
        best->m_CurrentAttack = statOf(hero, "attack");
        best->m_CurrentDefense = statOf(hero, "defense");
        best->m_CurrentHealthLimit = statOf(hero, "life");
    }
}

// Returns to the previous view through the home menu; without a home menu the tap does nothing.
void popPanel()
{
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}

} // namespace

FriendHelpTableControl* FriendHelpTableControl::create() { return createNode<FriendHelpTableControl>(); }

// FriendHelpCell's loader is registered first so rows can later be read from their own layout,
// then the panel's layout is read.
FriendHelpTableControl* FriendHelpTableControl::control()
{
    registerLayoutClass<FriendHelpCell, FriendHelpCellLoader>();
    return readScreenLayout<FriendHelpTableControl, FriendHelpTableControlLoader>(kLayout, "reinforcement picker");
}

// A list request still out when the panel goes must not leave its indicator on screen.
FriendHelpTableControl::~FriendHelpTableControl()
{
    IndicatorControl::hideIndicator(this);
    // The table is held by a reference-counted pointer and could outlive the panel; clearing its
    // data source and delegate stops it calling back into a destroyed panel.
    if (m_TableView) {
        m_TableView->setDataSource(nullptr);
        m_TableView->setDelegate(nullptr);
    }
}

// Only stores the target; nothing is loaded or started until onEnter and the start handlers read
// these fields.
void FriendHelpTableControl::setTagetStage(int chapter, int stage, int difficulty)
{
    m_TargetChapter = chapter;
    m_TargetStage = stage;
    m_TargetDifficulty = difficulty;
}

// Binds the layout's two button callbacks by name; any other name, or a target other than this
// panel, gets no handler.
SEL_MenuHandler FriendHelpTableControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onSkipMenuItem:") == 0)
        return menu_selector(FriendHelpTableControl::onSkipMenuItem);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(FriendHelpTableControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler FriendHelpTableControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// The short-circuit chain binds each name to at most one member; unknown names are ignored, and
// true is returned for every name.
bool FriendHelpTableControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TablePlaceholder", node, m_TablePlaceholder) ||
            bindLayoutMember(name, "m_SkipMenuItem", node, m_SkipMenuItem) ||
            bindLayoutMember(name, "m_ReturnMenuItem", node, m_ReturnMenuItem);
    return true;
}

void FriendHelpTableControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Guarded by m_TableView so a second load does not stack another table; the empty-list notice
    // and m_List's placement share the same placeholder.
    if (!m_TableView) {
        m_TableView.reset(addTopDownTable(m_TablePlaceholder.get(), this, this));
        m_EmptyNotice = addEmptyListNotice(m_TablePlaceholder.get(), "没有推荐玩家");
        m_List.placeIn(m_TablePlaceholder.get(), m_TableView.get());
    }
    // A layout without the placeholder is only logged; loading goes on so skip and return still
    // get their touch areas.
    if (!m_TablePlaceholder)
        CCLogRefusal(kLayout, "has no m_TablePlaceholder; the players cannot be listed");
    // Skip's touch area grows by 2 and return's by 3 around their normal images.
    if (m_SkipMenuItem)
        CustomSprites::expandMenuItemTouchArea(m_SkipMenuItem.get(), m_SkipMenuItem->getNormalImage(), 2, 2);
    if (m_ReturnMenuItem)
        CustomSprites::expandMenuItemTouchArea(m_ReturnMenuItem, m_ReturnMenuItem->getNormalImage(), 3, 3);
}

void FriendHelpTableControl::onEnter()
{
    CCNode::onEnter();
    // m_List was constructed with askPlayers as its request, so asking here is what sends the list
    // request.
    m_List.ask();
    // The player is a tap away from the stage: its battle's files load meanwhile.
    if (m_TargetChapter > 0)
        GameLogicHandler::sharedHandler()->loadStageAhead(m_TargetChapter, m_TargetStage);
}

void FriendHelpTableControl::onExit()
{
    // Only an uncommitted preload is dropped; one already committed is left for the battle that
    // uses it.
    BattlePreload* ahead = BattlePreload::current();
    if (ahead && !ahead->isCommitted())
        ahead->drop();
    CCNode::onExit();
}

void FriendHelpTableControl::askPlayers()
{
    // The indicator is keyed to this panel; networkTaskDidFinished and the destructor hide it with
    // the same key.
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getReinforcementPlayers(this);
}

void FriendHelpTableControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    m_List.panelShown();
}

void FriendHelpTableControl::exitWithAnimation(bool remove)
{
    m_List.panelHidden();
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
}

void FriendHelpTableControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the panel alive until the indicator is hidden at the end, even if handling the reply
    // releases it.
    CCRefPtr<FriendHelpTableControl> hold(this);
    if (task->getType() == kTaskReinforcements) {
        // A reply counts only with status 200 and when fillPlayers can read it; any other status
        // or an unreadable reply takes the failure branch and leaves m_Players as it was.
        if (ReplyReading::statusOf(result) == 200 && fillPlayers(ReplyReading::replyOf(result))) {
            m_List.loaded();
            if (m_TableView)
                m_TableView->reloadData();
            // With rows, the focus is registered on row 0 and resolved through the lambda to that
            // row's help button; an empty list puts the focus on the skip item instead.
            if (m_TableView && !m_Players.empty())
                registerFocusRowForLocationType(
                    m_TableView.get(), 0,
                    [](CCTableViewCell* cell) -> CCNode* {
                        // A plain CCTableViewCell from tableCellAtIndex is not a FriendHelpCell
                        // and gives no focus node.
                        FriendHelpCell* row = dynamic_cast<FriendHelpCell*>(cell);
                        return row ? row->getHelpButtonNode() : nullptr;
                    },
                    kGuideReinforcement);
            else if (m_SkipMenuItem)
                registerFocusNodeForLoationType(m_SkipMenuItem->getNormalImage(), kGuideReinforcement);
        } else {
            m_List.failed();
            // An empty table here means the list is unknown, not that nobody lends a hero, so the
            // empty notice is hidden.
            if (m_EmptyNotice)
                m_EmptyNotice->setVisible(false);
            ReplyReading::alertFailure("获取推荐列表失败\n", result, AlertControl::ControlTypeConfirmCancel);
            // With no list the player can still set out alone: a tutorial step waiting for
            // the list's button would otherwise take every touch with nothing under it.
            if (m_SkipMenuItem && !GuideModel::sharedModel()->getFocusForLocation(kGuideReinforcement).pointsAtAnything())
                registerFocusNodeForLoationType(m_SkipMenuItem->getNormalImage(), kGuideReinforcement);
        }
    }
    // Hidden for every task type, including those this panel does not handle.
    IndicatorControl::hideIndicator(this);
}

bool FriendHelpTableControl::fillPlayers(const Json::Value& reply)
{
    // All three lists are taken through one ReplyCheck before anything is cleared, so a reply that
    // fails any of them leaves the current rows untouched; first caps each list at kRows entries.
    ReplyCheck check(reply, "reinforcements");
    const ReplyList friends = check.first(reply, "friends", ReplyCaps::kRows);
    const ReplyList invites = check.first(reply, "invites", ReplyCaps::kRows);
    const ReplyList others = check.first(reply, "players", ReplyCaps::kRows);
    if (!check.ok())
        return false;
    m_Players.clear();
    // Friends come first and are never marked invited.
    for (const Json::Value& entry : friends) {
        HumanPlayer player;
        readPlayer(entry, player);
        player.m_IsFriend = true;
        player.m_IsInvited = false;
        m_Players.push_back(player);
    }
    // The invites list holds bare uids, kept in a set so duplicates collapse; only non-friends are
    // matched against it. Example: invites [42] marks a player with uid 42 invited and one with
    // uid 43 not.
    std::set<uint64_t> invited;
    for (const Json::Value& uid : invites)
        invited.insert(QuvJson::toUInt64(uid));
    for (const Json::Value& entry : others) {
        HumanPlayer player;
        readPlayer(entry, player);
        player.m_IsFriend = false;
        player.m_IsInvited = invited.count(player.m_UID) > 0;
        m_Players.push_back(player);
    }
    // The notice shows exactly when both the friends and the players lists were empty.
    if (m_EmptyNotice)
        m_EmptyNotice->setVisible(m_Players.empty());
    return true;
}

CCSize FriendHelpTableControl::cellSizeForTable(CCTableView*)
{
    // The width is 0; only the height matters, scaled so rows keep the same apparent height on
    // every resolution.
    return CCSize(0, kRowHeight * QuvUtils::getResolutionScale());
}

unsigned int FriendHelpTableControl::numberOfCellsInTableView(CCTableView*) { return unsigned(m_Players.size()); }

CCTableViewCell* FriendHelpTableControl::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    // A dequeued cell is reused when it is a FriendHelpCell; otherwise a new one is read from its
    // layout, and if that fails a plain empty cell is returned so the table still gets a cell.
    FriendHelpCell* cell = dynamic_cast<FriendHelpCell*>(table->dequeueCell());
    if (!cell) {
        cell = FriendHelpCell::control();
        if (!cell)
            return CCTableViewCell::create();
        // Anchor and responder are set once, when the cell is made; reused cells keep them.
        cell->setAnchorPoint(CCPoint(0, 0.5f));
        cell->setResponder(this);
    }
    // An index past m_Players leaves the cell showing its previous content.
    if (idx < m_Players.size())
        cell->updateInfo(&m_Players[idx]);
    return cell;
}

void FriendHelpTableControl::onFriendHelpCellSelectHelp(FriendHelpCell* cell)
{
    CCNode* button = cell ? cell->getHelpButtonNode() : nullptr;
    // The index is checked because m_Players may have been refilled since the cell was laid out;
    // shouldIgnoreNodeEvent can also veto the tap, judged on the help button.
    if (!cell || shouldIgnoreNodeEvent(button) || cell->getIdx() >= m_Players.size())
        return;
    // The choice goes to TeamManager before the stage starts, so the battle finds it there.
    TeamManager::sharedManager()->setReinforcementPlayer(m_Players[cell->getIdx()]);
    startTargetStage(button);
}

void FriendHelpTableControl::onSkipMenuItem(CCObject*)
{
    // Without a skip item the face is null, and shouldIgnoreNodeEvent decides on that.
    CCNode* face = m_SkipMenuItem ? m_SkipMenuItem->getNormalImage() : nullptr;
    if (shouldIgnoreNodeEvent(face))
        return;
    // With the reinforcement cleared, the stage starts with no lent hero.
    TeamManager::sharedManager()->clearReinforcementPlayer();
    startTargetStage(face);
}

void FriendHelpTableControl::startTargetStage(CCNode* guideNode)
{
    // The node's tutorial location is read before startLevel and reported after it, so the
    // tutorial step advances only once the stage was asked to start; the hold keeps the panel
    // alive across both calls.
    CCRefPtr<FriendHelpTableControl> hold(this);
    const GuideLocationType location = getFocusNodeLocationType(guideNode);
    GameLogicHandler::sharedHandler()->startLevel(m_TargetChapter, m_TargetStage, m_TargetDifficulty);
    focusLocationEventDidHandled(location);
}

// Leaves the picker without choosing, so TeamManager's reinforcement is not touched.
void FriendHelpTableControl::onReturn(CCObject*) { popPanel(); }
