/*
 * The home menu screen. It registers its sub-panel loaders, loads its layout and manages a stack
 * of panel groups inside its main layer. A group is a set of panels shown together:
 * m_CurrentGroups are on screen, and m_CachedGroups are hidden and restored last in, first out.
 * Pushing a panel caches what is showing and schedules a restore that brings the pushed panel in;
 * popping exits the current group and restores the next cached one after the same delay. It also
 * answers the system bar, the main panel and reward popups, tells the tutorial when home shows,
 * and runs a broadcast ticker.
 */
#include "Flow/MainMenu.h"

#include <cstring>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideManager.h"
#include "Flow/PlayerInfoPanelControl.h"
#include "Flow/SettingsControl.h"
#include "Helper/QuvUtils.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameDataManager.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/HintControl.h"
#include "UI/SceneManager.h"
#include "UI/TransitionDelegate.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_Menu_Main.ccbi";
// Seconds between a push, pop or home tap and the step that enters the next group.
const float kRestoreDelay = 0.4f;
// Network task type of the broadcast request; any other finished task is ignored.
const int kTaskBroadcast = 19;
// Player info sits under the main layer, and the system bar sits above both.
enum { kInfoZOrder = 2, kMainLayerZOrder = 3, kSystemBarZOrder = 4 };

GameDataManager* data() { return GameDataManager::sharedManager(); }

// The panel tag of a system-bar item.
int panelTagOf(SystemMenuItem::ItemType item)
{
    // Manual and settings share one panel tag. kHome and any unlisted item map to the main panel's
    // tag.
    switch (item) {
    case SystemMenuItem::kCampaign:
        return MainMenu::kTagChapterMap;
    case SystemMenuItem::kFriends:
        return MainMenu::kTagFriends;
    case SystemMenuItem::kShop:
        return MainMenu::kTagShop;
    case SystemMenuItem::kManual:
    case SystemMenuItem::kSettings:
        return MainMenu::kTagSettings;
    case SystemMenuItem::kArena:
        return MainMenu::kTagContest;
    case SystemMenuItem::kDailyTasks:
        return MainMenu::kTagDailyTask;
    default:
        return MainMenu::kTagMainPanel;
    }
}

} // namespace

MainMenu* MainMenu::create() { return createNode<MainMenu>(); }

MainMenu* MainMenu::menu()
{
    extension::CCNodeLoaderLibrary* library = ResourceManage::sharedResourceMange()->getDefaultLibrary();
    const struct {
        const char* name;
        extension::CCNodeLoader* loader;
    } panels[] = {{PlayerInfoPanelControl::className(), PlayerInfoPanelControlLoader::loader()},
                  {MainMenuControl::className(), MainMenuControlLoader::loader()},
                  {SystemMenuControl::className(), SystemMenuControlLoader::loader()}};
    for (const auto& panel : panels) {
        // Unregistered first, so the register call replaces any loader left under the same name by
        // an earlier load.
        library->unregisterCCNodeLoader(panel.name);
        library->registerCCNodeLoader(panel.name, panel.loader);
    }
    return readScreenLayout<MainMenu, MainMenuLoader>(kLayout, "home menu");
}

MainMenu::~MainMenu()
{
    // Stops the timers and clears every back pointer to this menu held by the scene manager and
    // the system bar.
    unscheduleAllSelectors();
    SceneManager* scenes = SceneManager::sharedManager();
    if (scenes->getHomeMenu() == this)
        scenes->setHomeMenu(nullptr);
    if (m_SystemMenu)
        m_SystemMenu->setResponder(nullptr);
}

SEL_MenuHandler MainMenu::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler MainMenu::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool MainMenu::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Members of other targets are ignored, and true is returned for every name.
    if (target != this)
        return true;
    if (std::strcmp(name, "m_MainLayer") == 0) {
        m_MainLayer.reset(node);
    } else if (std::strcmp(name, "m_MainmenuBackground") == 0) {
        m_MainmenuBackground.reset(node);
    } else if (std::strcmp(name, "m_PlayerInfo") == 0) {
        // A node of another class leaves the member null.
        m_PlayerInfo.reset(dynamic_cast<PlayerInfoPanelControl*>(node));
    } else if (std::strcmp(name, "m_SystemMenu") == 0) {
        m_SystemMenu.reset(dynamic_cast<SystemMenuControl*>(node));
        if (m_SystemMenu)
            m_SystemMenu->setResponder(this);
    }
    return true;
}

void MainMenu::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Registers as the home menu and requests the broadcast; the answer arrives in
    // networkTaskDidFinished.
    SceneManager::sharedManager()->setHomeMenu(this);
    NetworkManager::sharedManager()->getSystemBroadcast(this);
    if (m_PlayerInfo)
        m_PlayerInfo->setZOrder(kInfoZOrder);
    if (m_MainLayer)
        m_MainLayer->setZOrder(kMainLayerZOrder);
    if (m_SystemMenu)
        m_SystemMenu->setZOrder(kSystemBarZOrder);
}

void MainMenu::onEnter()
{
    GameMenu::onEnter();
    // Before its home shows: a tutorial way waiting for a home menu entered afresh goes on
    // from this one.
    GuideManager::homeMenuEntered();
    // The home group is built only when the main layer is empty, so panels still present on
    // re-entry are kept.
    if (m_MainLayer && m_MainLayer->getChildrenCount() == 0)
        showHomeControl();
    scheduleBroadcast();
}

void MainMenu::onExit()
{
    unschedule(schedule_selector(MainMenu::updateBroadcast));
    GameMenu::onExit();
}

void MainMenu::scheduleBroadcast()
{
    const SystemBroadcast* broadcast = data()->m_SystemBroadcast;
    // The timer runs every interval × 10 seconds; for example, 6 gives a line every 60. A zero
    // interval or no lines leaves no timer.
    if (broadcast->interval > 0 && !broadcast->lines.empty())
        schedule(schedule_selector(MainMenu::updateBroadcast), broadcast->interval * 10);
}

void MainMenu::enableControl()
{
    // Only a hero team panel that is a SwitchableControl is toggled.
    if (auto* team = dynamic_cast<SwitchableControl*>(m_HeroTeamControl.get()))
        team->enableControl();
    if (MainMenuControl* panel = m_MainMenuControl.get())
        panel->enableControl();
}

void MainMenu::disableControl()
{
    if (auto* team = dynamic_cast<SwitchableControl*>(m_HeroTeamControl.get()))
        team->disableControl();
    if (MainMenuControl* panel = m_MainMenuControl.get())
        panel->disableControl();
}

// ---- The panel stack ----

MainMenu::PanelRef MainMenu::placePanel(TransitionDelegate* panel, float x, float y, int tag)
{
    PanelRef ref;
    CCNode* owner = panel ? panel->getOwner() : nullptr;
    // Returns an empty ref for a null panel, a panel without an owner node, or a missing main
    // layer; callers check ref.get().
    if (!owner || !m_MainLayer)
        return ref;
    if (tag >= 0)
        owner->setTag(tag);
    const CCSize size = m_MainLayer->getContentSize();
    m_MainLayer->addChild(owner);
    // x and y are fractions of the main layer's size; for example, 0.5 and 0.5 on a 480×320 layer
    // give (240, 160).
    owner->setPosition(CCPoint(x * size.width, y * size.height));
    ref.panel = panel;
    ref.owner.reset(owner);
    return ref;
}

void MainMenu::cacheMainControl()
{
    // Panels exit without removal (false), and whole groups move in order onto the cache, so the
    // last group shown is restored first.
    for (Group& group : m_CurrentGroups) {
        for (const PanelRef& ref : group)
            if (TransitionDelegate* panel = ref.get())
                panel->exitWithAnimation(false);
        m_CachedGroups.push_back(group);
    }
    m_CurrentGroups.clear();
}

void MainMenu::clearMainControl()
{
    std::vector<Group> leaving;
    // Swapped out before any exit runs, so the exits see an empty current list and cannot change
    // the one being walked.
    leaving.swap(m_CurrentGroups);
    for (const Group& group : leaving)
        for (const PanelRef& ref : group)
            if (TransitionDelegate* panel = ref.get())
                panel->exitWithAnimation(true);
}

void MainMenu::clearMainControlCache()
{
    std::vector<Group> cached;
    cached.swap(m_CachedGroups);
    for (const Group& group : cached)
        for (const PanelRef& ref : group)
            if (CCNode* owner = ref.owner.get())
                owner->removeFromParentAndCleanup(true);
}

void MainMenu::restoreMainControl()
{
    if (m_CachedGroups.empty())
        return;
    // Copied before popping, because pop_back destroys the back element.
    Group group = m_CachedGroups.back();
    m_CachedGroups.pop_back();
    enterGroup(group);
}

void MainMenu::enterGroup(const Group& group)
{
    for (const PanelRef& ref : group)
        if (TransitionDelegate* panel = ref.get())
            panel->enterWithAnimation();
    m_CurrentGroups.push_back(group);
    // Every way home ends here (the home button, a panel's own return, a home menu entered
    // afresh): the tutorial hears that the home shows from this one place.
    if (showsHome())
        GuideManager::homeShown();
}

void MainMenu::restoreMainControlLater(float) { restoreMainControl(); }

void MainMenu::pushTransitionView(TransitionDelegate* panel, float x, float y)
{
    PanelRef ref = placePanel(panel, x, y);
    if (!ref.get())
        return;
    cacheMainControl();
    // The pushed panel stays hidden on the cache until the timed restore enters it.
    ref.owner.get()->setVisible(false);
    m_CachedGroups.push_back(Group{ref});
    // One timer: a second request while one is pending keeps the first's time.
    scheduleOnce(schedule_selector(MainMenu::restoreMainControlLater), kRestoreDelay);
}

void MainMenu::popTransitionView()
{
    clearMainControl();
    // Restores the next cached group, which pushTransitionView left behind the pushed panel.
    scheduleOnce(schedule_selector(MainMenu::restoreMainControlLater), kRestoreDelay);
}

void MainMenu::pushPanel(TransitionDelegate* panel, int tag)
{
    if (panel && tag >= 0 && panel->getOwner())
        panel->getOwner()->setTag(tag);
    pushTransitionView(panel, 0.5f, 0.5f);
}

void MainMenu::pushNamedPanel(const char* className, int tag) { pushPanel(FlowScreens::panel(className), tag); }

// ---- The home group and the building blocks ----

void MainMenu::showHomeControl()
{
    Group group;
    TransitionDelegate* team =
        FlowScreens::open(FlowScreens::shared().heroTeamPanel, "HeroTeamControl", static_cast<HeroTeamControlResponder*>(this));
    // Kept for enabling and disabling; an empty ref is left out of the group.
    m_HeroTeamControl = placePanel(team, 0.5f, 0.69f);
    if (m_HeroTeamControl.get())
        group.push_back(m_HeroTeamControl);
    MainMenuControl* panel = MainMenuControl::control();
    if (panel) {
        panel->setResponder(this);
        group.push_back(placePanel(panel, 0.5f, 0.35f, kTagMainPanel));
    }
    // Stored even when null, so a failed load drops the old panel and showsHome then answers
    // false.
    m_MainMenuControl.reset(panel);
    if (!group.empty())
        enterGroup(group);
}

bool MainMenu::showsHome() const
{
    const MainMenuControl* panel = m_MainMenuControl.get();
    // Home counts as shown only when the main panel is in the topmost current group and nothing is
    // cached.
    if (!panel || !m_CachedGroups.empty() || m_CurrentGroups.empty())
        return false;
    for (const PanelRef& ref : m_CurrentGroups.back())
        if (ref.owner.get() == panel)
            return true;
    return false;
}

void MainMenu::showHomeControlLater(float) { showHomeControl(); }

void MainMenu::showChapterMap(int difficulty)
{
    pushPanel(FlowScreens::open(FlowScreens::shared().chapterMapPanel, "ChapterMapControl", difficulty), kTagChapterMap);
}

void MainMenu::showAllHeroTable() { pushPanel(FlowScreens::open(FlowScreens::shared().heroTablePanel, "NPCAssetsTableControl")); }

void MainMenu::showRewardInfo()
{
    // The newest unchecked reward is shown and removed from the list straight away, before the
    // popup is built or closed.
    std::vector<Reward*>& pending = data()->m_GameAchievement->m_UncheckedRewards;
    if (pending.empty() || !m_MainLayer)
        return;
    Reward* reward = pending.back();
    CCNode* popup = FlowScreens::open(FlowScreens::shared().itemRewardPopup, "ItemRewardControl",
                                      static_cast<ItemRewardResponder*>(this), reward);
    data()->m_GameAchievement->removeReward(reward);
    if (!popup)
        return;
    // Current panels step aside, but the popup is not pushed as a group; closing it only removes
    // it by tag.
    cacheMainControl();
    const CCSize size = m_MainLayer->getContentSize();
    popup->setPosition(CCPoint(size.width / 2, size.height / 2));
    m_MainLayer->addChild(popup, 0, kTagItemReward);
}

void MainMenu::onItemRewardClose(ItemRewardControl* popup)
{
    (void)popup;
    if (m_MainLayer)
        m_MainLayer->removeChildByTag(kTagItemReward);
    GameLogicHandler* flow = GameLogicHandler::sharedHandler();
    // The chapter reward menu starts first, if one is due; the reinforcement invite runs either
    // way.
    if (data()->hasChapterCompleteReward())
        flow->startChapterCompleteRewardMenu();
    flow->inviteCurrentReinforcement();
}

void MainMenu::onItemRewardCheck(ItemRewardControl*)
{
    // Empties both lists and rebuilds home, so nothing cached survives the check.
    clearMainControl();
    clearMainControlCache();
    showHomeControl();
}

void MainMenu::showWonItemOrInvite()
{
    if (!data()->m_GameAchievement->m_UncheckedRewards.empty())
        showRewardInfo();
    else
        GameLogicHandler::sharedHandler()->inviteCurrentReinforcement();
}

// ---- Entry operations ----

void MainMenu::startWithChapterMap(int difficulty)
{
    // Like every entry below, this first drops all current and cached panels, so the pushed panel
    // is the only one on the stack.
    clearMainControl();
    clearMainControlCache();
    showChapterMap(difficulty);
    showWonItemOrInvite();
}

void MainMenu::startWithChapterTable(int chapter, int difficulty)
{
    clearMainControl();
    clearMainControlCache();
    showChapterMap(difficulty);
    cacheMainControl();
    // The map is found by tag among the layer's children even while it is still hidden on the
    // cache.
    CCNode* chapterMap = m_MainLayer ? m_MainLayer->getChildByTag(kTagChapterMap) : nullptr;
    if (chapterMap)
        FlowScreens::open(FlowScreens::shared().showChapterStageTable, "ChapterMapControl", chapterMap, chapter, difficulty);
    else
        restoreMainControl();
    showWonItemOrInvite();
}

void MainMenu::startWithGGZJ()
{
    clearMainControl();
    clearMainControlCache();
    pushNamedPanel("DailyTaskControl", kTagDailyTask);
    // Fewer than 1 token opens the summary panel instead of the start panel. The second push lands
    // on the cache's back, so the restore enters it and leaves the daily task panel cached behind
    // it.
    pushNamedPanel(data()->m_GGZJChallengeInfo->tokens < 1 ? "GGZJSummaryControl" : "GGZJStartControl");
}

void MainMenu::startWithJWC()
{
    clearMainControl();
    clearMainControlCache();
    pushNamedPanel("ContestStartControl", kTagContest);
}

void MainMenu::startWithDailyTask()
{
    clearMainControl();
    clearMainControlCache();
    pushNamedPanel("DailyTaskControl", kTagDailyTask);
}

void MainMenu::startWithHeroTable()
{
    clearMainControl();
    clearMainControlCache();
    showAllHeroTable();
}

void MainMenu::startWithEquipTable()
{
    clearMainControl();
    clearMainControlCache();
    pushNamedPanel("EquipAssetsTableControl", kTagEquipTable);
}

// ---- The system bar and the main panel ----

void MainMenu::onSystemMenuItem(SystemMenuControl* bar, SystemMenuItem::ItemType item)
{
    if (m_MainLayer)
        m_MainLayer->removeChildByTag(kTagItemReward);
    const int level = static_cast<int>(data()->m_GameAchievement->m_PlayerLevel);
    // A locked feature shows a hint with its level limit and stops before anything changes.
    if (item == SystemMenuItem::kDailyTasks && level < data()->getDailyTaskLevelLimit()) {
        HintControl::showHint(QuvUtils::format("%d级开启日常任务", data()->getDailyTaskLevelLimit()).c_str());
        return;
    }
    if (item == SystemMenuItem::kArena && !data()->canUseFeature(kFeatureJWC)) {
        HintControl::showHint(QuvUtils::format("%d级开启校武", data()->getFeaturePlayerLevelLimit(kFeatureJWC)).c_str());
        return;
    }
    // The bar highlights the item even when its panel is already open.
    if (bar)
        bar->hightMenuItem(item);
    CCNode* open = m_MainLayer ? m_MainLayer->getChildByTag(panelTagOf(item)) : nullptr;
    // Tapping the item of a visible panel does nothing more; home maps to the main panel's tag, so
    // tapping home while home shows stops here.
    if (open && open->isVisible())
        return;
    clearMainControl();
    clearMainControlCache();
    switch (item) {
    case SystemMenuItem::kCampaign:
        showChapterMap(0);
        break;
    case SystemMenuItem::kFriends:
        pushNamedPanel("FriendTableControl", kTagFriends);
        break;
    case SystemMenuItem::kShop:
        pushNamedPanel("ShopControl", kTagShop);
        break;
    case SystemMenuItem::kManual:
    case SystemMenuItem::kSettings:
        pushPanel(SettingsControl::control(), kTagSettings);
        break;
    case SystemMenuItem::kArena:
        pushNamedPanel("ContestStartControl", kTagContest);
        break;
    case SystemMenuItem::kDailyTasks:
        pushNamedPanel("DailyTaskControl", kTagDailyTask);
        break;
    default:
        break;
    }
    // Home has no case in the switch; the home group is rebuilt after the delay. Any other item
    // cancels a home rebuild that is still pending.
    if (item == SystemMenuItem::kHome)
        scheduleOnce(schedule_selector(MainMenu::showHomeControlLater), kRestoreDelay);
    else
        unschedule(schedule_selector(MainMenu::showHomeControlLater));
}

void MainMenu::onMainMenuControlSelectItem(MainMenuControl*, MainMenuControlItem::ItemType item)
{
    if (item == MainMenuControlItem::kJXL && !data()->canUseFeature(kFeatureJXLFirstVolume)) {
        HintControl::showHint(
            QuvUtils::format("%d级开启将星录", data()->getFeaturePlayerLevelLimit(kFeatureJXLFirstVolume)).c_str());
        return;
    }
    // Unlike the system bar, this caches the current panels instead of clearing them, so returning
    // from the pushed panel brings home back.
    cacheMainControl();
    switch (item) {
    case MainMenuControlItem::kHero:
        showAllHeroTable();
        break;
    case MainMenuControlItem::kReward:
        pushNamedPanel("RewardTableControl");
        break;
    case MainMenuControlItem::kEquip:
        pushNamedPanel("EquipAssetsTableControl", kTagEquipTable);
        break;
    case MainMenuControlItem::kArrangeTeam:
        // The team is arranged on its first hero's card page, whose return brings home back.
        pushNamedPanel("HeroCardInfoControl");
        break;
    case MainMenuControlItem::kMessage:
        pushNamedPanel("MessageTableControl");
        break;
    case MainMenuControlItem::kFriend:
        pushNamedPanel("FriendTableControl", kTagFriends);
        break;
    case MainMenuControlItem::kJXL:
        pushNamedPanel("JXLEntranceControl");
        break;
    default:
        break;
    }
}

void MainMenu::onMainMenuControlDidEnter(MainMenuControl*) {}

void MainMenu::onMainMenuControlDidExit(MainMenuControl*) {}

// ---- The broadcast ticker ----

void MainMenu::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    if (task->getType() != kTaskBroadcast)
        return;
    if (result->isFailed()) {
        // A failed fetch shows a failure alert and leaves the stored lines and timer as they were.
        AlertControl::showFailure("获取广播消息失败\n", result->getError(), AlertControl::ControlTypeConfirmCancel,
                                  kCCTextAlignmentCenter);
        return;
    }
    const GetBroadcastResult* broadcast = dynamic_cast<GetBroadcastResult*>(result);
    if (!broadcast)
        return;
    SystemBroadcast* record = data()->m_SystemBroadcast;
    // The new lines replace the old ones, the shown line is cleared, and the timer is set again
    // from the new interval.
    record->lines = broadcast->data.broadcast;
    record->interval = static_cast<float>(broadcast->data.interval);
    record->currentLine.clear();
    scheduleBroadcast();
}

void MainMenu::updateBroadcast(float)
{
    CCLog("Update broadcast");
    // Each tick shows a random stored line on the player info panel.
    if (m_PlayerInfo)
        m_PlayerInfo->updateBroadcast(data()->getRandomBroadcast().c_str());
}
