/*
 * Builds and fills a modal popup that shows another player. The popup is read from a layout, and
 * its labels and menus are bound by name. Each of the three update entry points resets the name
 * and stage labels, shows a busy indicator and sends one detail request. networkTaskDidFinished
 * then reads the reply: a full detail reply fills the stage labels and hero cards, and a computer
 * player's reply fills only the hero cards; a failed reply raises an alert. A touch outside the
 * main panel removes the popup, and confirming the delete alert removes it and tells the
 * responder.
 */
#include "Screens/Social/FriendDetailInfoControl.h"

#include <cstring>
#include <string>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Data/ChapterTable.h"
#include "Data/JWCPlayer.h"
#include "Flow/ReplyReading.h"
#include "Player/GameAchievement.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Social/FriendInfoCellModel.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"
#include "UI/AlertControl.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/IndicatorControl.h"
#include "UI/UIPriorities.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_FriendDetailInfo.ccbi";
// These task types are the two that networkTaskDidFinished tells apart; a task of any other type
// only hides the indicator.
const int kTaskDetail = 14;
const int kTaskComputerDetail = 30;

// A player's team and campaign progress; false, with one line, for a reply that cannot be
// read. The team shows as many heroes as a fight team has places.
bool readScenarios(const Json::Value& reply, FriendScenarios& scenarios)
{
    ReplyCheck check(reply, "player detail");
    for (const Json::Value& entry : check.first(reply, "characters", GameAchievement::kFightPlaces)) {
        CharacterInfo hero;
        hero.uid = QuvJson::uint64Of(entry, "uid");
        hero.model_id = QuvJson::intOf(entry, "model_id");
        hero.level = QuvJson::intOf(entry, "level");
        hero.experience = QuvJson::intOf(entry, "experience");
        hero.quality = QuvJson::intOf(entry, "quality");
        hero.quality_level = QuvJson::intOf(entry, "quality_level");
        scenarios.characters.push_back(hero);
    }
    // Entries are pushed as they are read, so scenarios can be partly filled when the function
    // returns false; the caller uses it only on true.
    for (const Json::Value& entry : check.first(reply, "scenarios", ReplyCaps::kRows)) {
        BaseScenarioStruct scenario;
        // The reply's "level" field becomes the difficulty, so any nonzero value later picks the
        // hard label in updateDetailInfo.
        scenario.difficulty = QuvJson::intOf(entry, "level");
        scenario.chapterId = QuvJson::intOf(entry, "chapter");
        scenarios.scenarios.push_back(scenario);
    }
    return check.ok();
}

} // namespace

FriendDetailInfoControl* FriendDetailInfoControl::create() { return createNode<FriendDetailInfoControl>(); }

FriendDetailInfoControl* FriendDetailInfoControl::control()
{
    // The small card class is registered before the layout is read, so card nodes inside the
    // layout can be built by their loader.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<FriendDetailInfoControl, FriendDetailInfoControlLoader>(kLayout, "player detail popup");
}

// Hides any indicator tied to this popup, so a popup destroyed while a request is pending leaves
// no spinner on screen.
FriendDetailInfoControl::~FriendDetailInfoControl() { IndicatorControl::hideAllIndicators(this); }

bool FriendDetailInfoControl::init()
{
    if (!CCLayer::init())
        return false;
    setOverlayTouches(this, kTouchPriority, true);
    return true;
}

void FriendDetailInfoControl::show()
{
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(this);
}

SEL_MenuHandler FriendDetailInfoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Handlers resolve only for this popup; any other name gets null and the layout leaves that
    // item without an action.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onNPCItem:") == 0)
        return menu_selector(FriendDetailInfoControl::onNPCItem);
    if (std::strcmp(name, "onDeleteFriendItem:") == 0)
        return menu_selector(FriendDetailInfoControl::onDeleteFriendItem);
    return nullptr;
}

SEL_CCControlHandler FriendDetailInfoControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool FriendDetailInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_PlayerNameLabel", node, m_PlayerNameLabel) ||
            bindLayoutMember(name, "m_NPCReadyMenu", node, m_NPCReadyMenu) ||
            bindLayoutMember(name, "m_ControlMenu", node, m_ControlMenu) ||
            bindLayoutMember(name, "m_NormalStageLabel", node, m_NormalStageLabel) ||
            bindLayoutMember(name, "m_HardStageLabel", node, m_HardStageLabel) ||
            bindLayoutMember(name, "m_DeleteFriendMenuItem", node, m_DeleteFriendMenuItem) ||
            bindLayoutMember(name, "m_MainBody", node, m_MainBody);
    // Returns true for every name, including names that bind nothing, so the reader treats every
    // assignment as handled.
    return true;
}

void FriendDetailInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The popup's own items are served before its touch catcher.
    for (CCMenu* menu : {m_NPCReadyMenu.get(), m_ControlMenu.get()})
        if (menu)
            menu->setTouchPriority(kTouchPriority - 1);
    // The delete item keeps its layout image when the custom sprite cannot be made.
    if (m_DeleteFriendMenuItem)
        if (CCSprite* face = CustomSprites::deleteFriendButtonSprite())
            m_DeleteFriendMenuItem->setNormalImage(face);
}

bool FriendDetailInfoControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // Without a bound main body, every touch is claimed and none of them closes the popup.
    if (!m_MainBody)
        return true;
    const CCPoint local = m_MainBody->convertToNodeSpace(touch->getLocation());
    const CCSize size = m_MainBody->getContentSize();
    if (!CCRect(0, 0, size.width, size.height).containsPoint(local)) {
        // The hold keeps this object alive through removeFromParent, which may drop the last
        // reference while the method is still running.
        CCRefPtr<FriendDetailInfoControl> hold(this);
        removeFromParent();
    }
    return true;
}

void FriendDetailInfoControl::beginUpdate(unsigned long long uid, const char* name)
{
    m_PlayerUID = uid;
    if (m_PlayerNameLabel)
        m_PlayerNameLabel->setString(name ? name : "");
    // Clearing both stage labels means a player with no progress in one difficulty shows an empty
    // label rather than the previous player's chapter.
    for (CCLabelTTF* label : {m_NormalStageLabel.get(), m_HardStageLabel.get()})
        if (label)
            label->setString("");
    IndicatorControl::showIndicator("Loading...", true, this);
}

void FriendDetailInfoControl::updateBasicInfo(const FriendInfoCellModel& row)
{
    beginUpdate(row.uid, row.nickname.c_str());
    // A friend row leaves the delete item as the layout or an earlier call set it.
    NetworkManager::sharedManager()->getFriendDetailInfo(this, row.uid);
}

void FriendDetailInfoControl::updatePlayerInfo(unsigned long long uid, const char* name)
{
    if (m_DeleteFriendMenuItem)
        m_DeleteFriendMenuItem->setVisible(false);
    beginUpdate(uid, name);
    NetworkManager::sharedManager()->getFriendDetailInfo(this, uid);
}

void FriendDetailInfoControl::updateJWCPlayerInfo(const JWCPlayer& player)
{
    if (m_DeleteFriendMenuItem)
        m_DeleteFriendMenuItem->setVisible(false);
    beginUpdate(player.m_UID, player.m_Nickname.c_str());
    // Type 0 takes the computer request, whose reply carries only heroes, so the stage labels stay
    // empty.
    if (player.m_Type == 0)
        NetworkManager::sharedManager()->getComputerPlayerDetailInfo(this, player.m_UID);
    else
        NetworkManager::sharedManager()->getFriendDetailInfo(this, player.m_UID);
}

void FriendDetailInfoControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the popup alive until the indicator is hidden at the end, whatever happens to its
    // parent during the alert or update.
    CCRefPtr<FriendDetailInfoControl> hold(this);
    if (task->getType() == kTaskDetail) {
        FriendScenarios scenarios;
        // Both a 200 status and a readable reply are needed; anything else raises the failure
        // alert and leaves m_Scenarios unchanged.
        if (ReplyReading::statusOf(result) == 200 && readScenarios(ReplyReading::replyOf(result), scenarios))
            updateDetailInfo(scenarios);
        else
            ReplyReading::alertFailure("获取玩家信息失败\n", result, AlertControl::ControlTypeConfirmCancel);
    } else if (task->getType() == kTaskComputerDetail) {
        // Anything other than a successful GetComputerDetailInfoResult alerts. Only the characters
        // are replaced, and the stored scenarios stay as they were.
        const GetComputerDetailInfoResult* heroes = dynamic_cast<GetComputerDetailInfoResult*>(result);
        if (!result->isFailed() && heroes) {
            m_Scenarios.characters = heroes->characters;
            updateCharactersInfo();
        } else {
            ReplyReading::alertFailure("获取玩家信息失败\n", result, AlertControl::ControlTypeConfirmCancel);
        }
    }
    // Hidden for every task type, so an unknown type also clears the busy indicator.
    IndicatorControl::hideIndicator(this);
}

void FriendDetailInfoControl::updateDetailInfo(const FriendScenarios& scenarios)
{
    m_Scenarios = scenarios;
    const ScriptConfig& script = ReplyReading::data()->m_GameConfig->m_ScriptConfig;
    // Example: entries {difficulty 0, chapter 3} and {difficulty 2, chapter 5} put chapter 3's
    // name on the normal label and chapter 5's on the hard label. With two entries of one
    // difficulty, the later one wins, and an unknown chapter empties the label.
    for (const BaseScenarioStruct& scenario : m_Scenarios.scenarios) {
        const ChapterStageInfo* chapter = script.getChapterStageInfo(scenario.chapterId);
        CCLabelTTF* label = scenario.difficulty != 0 ? m_HardStageLabel.get() : m_NormalStageLabel.get();
        if (label)
            label->setString(chapter ? chapter->name.c_str() : "");
    }
    updateCharactersInfo();
}

void FriendDetailInfoControl::updateCharactersInfo()
{
    if (!m_NPCReadyMenu)
        return;
    const int heroes = int(m_Scenarios.characters.size());
    // Hero j goes to the menu item tagged j. A missing item is skipped, and when no card can be
    // built the item stays visible with its old image.
    for (int j = 0; j < heroes; ++j) {
        CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(m_NPCReadyMenu->getChildByTag(j));
        if (!item)
            continue;
        item->setVisible(true);
        CardSmallControl* card = CardSmallControl::control();
        if (!card)
            continue;
        const CharacterInfo& hero = m_Scenarios.characters[size_t(j)];
        CustomSprites::updateCharacterSmallCard(card, hero.model_id, hero.level, false, false, false);
        item->setNormalImage(card);
    }
    // Tags from the hero count up to the child count are hidden. Example: 5 items and 3 heroes
    // give cards on tags 0 to 2 and hide tags 3 and 4.
    const int items = m_NPCReadyMenu->getChildren() ? int(m_NPCReadyMenu->getChildren()->count()) : 0;
    for (int tag = heroes; tag < items; ++tag)
        if (CCNode* item = m_NPCReadyMenu->getChildByTag(tag))
            item->setVisible(false);
}

void FriendDetailInfoControl::onNPCItem(CCObject*) {}

void FriendDetailInfoControl::onDeleteFriendItem(CCObject*)
{
    // The responder is set so that a confirm comes back to onAlertControlConfirm; a cancel does
    // nothing here.
    if (AlertControl* alert = AlertControl::showAlert("确定删除该好友吗？", AlertControl::ControlTypeConfirmCancel,
                                                      kCCTextAlignmentCenter))
        alert->setResponder(this);
}

void FriendDetailInfoControl::onAlertControlConfirm(AlertControl*)
{
    CCRefPtr<FriendDetailInfoControl> hold(this);
    // The popup is removed before the responder is told; the hold keeps the pointer passed to the
    // responder valid.
    removeFromParent();
    if (m_Responder)
        m_Responder->onFriendDetailInfoControlDelete(this);
}
