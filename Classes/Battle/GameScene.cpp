/*
 * Builds, steps, pauses and ends the battles of the one reused battle scene. The loader reads the
 * layout, and the scene binds its named nodes and button handlers as the reader reports them. Each
 * builder clears the field, makes a new GameLayer for its mode, then shares finishBuilding to
 * reset the per-battle flags, show that mode's panels and resume. Each frame, update either steps
 * the field and display or, once levelDidComplete has set the field finishing, plays out the end
 * and calls completeLevel once. The tutorial chains overlays through scheduleOnce: each responder
 * callback schedules its continuation, which resumes, may play a swipe and schedules the next
 * overlay.
 */
#include "Battle/GameScene.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "Battle/BattleFinishBanner.h"
#include "Battle/BattleInfo.h"
#include "Battle/GameLayer.h"
#include "Battle/GameStateModel.h"
#include "Battle/IBattleFlow.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/PlayerInfoControl.h"
#include "Battle/TeamManager.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "CCProtocols.h"
#include "Data/CharacterAttribute.h"
#include "Data/GameLevel.h"
#include "Data/JWCPlayer.h"
#include "Data/ResourceManage.h"
#include "Player/GameDataManager.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "support/CCNotificationCenter.h"
#include "support/ccLog.h"

using namespace cc;

namespace {

const char* const kPausedNotification = "quvevent_game_scene_paused";
const char* const kResumedNotification = "quvevent_game_scene_resumed";

// A null node, or one without the label protocol, fails the cast and is left untouched.
void setLabelText(CCNode* node, const std::string& text)
{
    if (CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node))
        label->setString(text.c_str());
}

// Binds a retained member when the name is the member's; the node must be of its class.
template <class T>
bool bindRetained(const char* name, const char* memberName, CCNode* node, CCRefPtr<T>& member)
{
    // A name match returns true even when the node is of another class; the cast then leaves the
    // member null.
    if (std::strcmp(name, memberName) != 0)
        return false;
    member.reset(dynamic_cast<T*>(node));
    return true;
}

// Like bindRetained, for members held without a reference.
template <class T>
bool bindPlain(const char* name, const char* memberName, CCNode* node, T*& member)
{
    if (std::strcmp(name, memberName) != 0)
        return false;
    member = dynamic_cast<T*>(node);
    return true;
}

GameStateModel* model() { return GameStateModel::sharedModel(); }

// The script tables of the shared game config, read by the JWC, NMRQ and XTDW builders.
ScriptConfig& scripts() { return GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig; }

} // namespace

// ---- Creation ----

GameScene* GameScene::gameScene() { return GameSceneLoader::load(); }

GameScene* GameScene::create()
{
    GameScene* scene = new GameScene();
    // Two-phase creation: a failed init frees the object and yields null; otherwise the caller
    // gets an autoreleased scene.
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene::~GameScene() {}

bool GameScene::init() { return CCLayer::init(); }

void GameScene::onEnter()
{
    CCLayer::onEnter();
    // With no delay the flow is told on the next scheduler tick, after onEnter has returned.
    scheduleOnce(schedule_selector(GameScene::onEnterGuideEvent), 0.0f);
}

void GameScene::onEnterGuideEvent(float) { IBattleFlow::current().gameSceneDidEnter(); }

GameSceneLoader* GameSceneLoader::loader() { return extension::newAutoreleasedLoader<GameSceneLoader>(); }

CCNode* GameSceneLoader::createCCNode(CCNode*, extension::CCBReader*) { return GameScene::create(); }

GameScene* GameSceneLoader::load()
{
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    extension::CCNodeLoaderLibrary* library = resources->getDefaultLibrary();
    // Unregistering first replaces any PlayerInfoControl loader left by an earlier load.
    library->unregisterCCNodeLoader(PlayerInfoControl::className());
    library->registerCCNodeLoader(PlayerInfoControl::className(), PlayerInfoControlLoader::loader());
    IBattleWidgets::current().registerModePanelLoaders(library);
    GameScene* scene = dynamic_cast<GameScene*>(
        resources->readNodeGraphFromFile(GameScene::ccbiClassName(), GameSceneLoader::loader(), GameScene::kLayoutFile));
    // Also null when the layout's root is not a GameScene.
    if (!scene)
        CCLogRefusal(GameScene::kLayoutFile, "gives no battle scene");
    return scene;
}

// ---- Layout ----

SEL_MenuHandler GameScene::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this || !name)
        return nullptr;
    struct Handler {
        const char* name;
        SEL_MenuHandler handler;
    };
    // Names carry the trailing colon as the layout gives them; a name not listed resolves to null.
    static const Handler kHandlers[] = {
        {"onPause:", menu_selector(GameScene::onPause)},       {"onPlay:", menu_selector(GameScene::onPlay)},
        {"onStop:", menu_selector(GameScene::onStop)},         {"onSkip:", menu_selector(GameScene::onSkip)},
        {"onQuitItem:", menu_selector(GameScene::onQuitItem)}, {"onContinueItem:", menu_selector(GameScene::onContinueItem)},
    };
    for (const Handler& h : kHandlers)
        if (std::strcmp(name, h.name) == 0)
            return h.handler;
    return nullptr;
}

SEL_CallFuncN GameScene::onResolveCCBCCCallFuncSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler GameScene::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GameScene::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this || !name)
        return false;
    // The pause layer and the stop item start hidden the moment they are bound.
    if (bindRetained(name, "m_PauseLayer", node, m_PauseLayer)) {
        setVisibleIfBound(m_PauseLayer.get(), false);
        return true;
    }
    if (bindRetained(name, "m_StopMenuItem", node, m_StopMenuItem)) {
        setVisibleIfBound(m_StopMenuItem.get(), false);
        return true;
    }
    // The chain stops at the first matching name; a name matching none yields false.
    return bindRetained(name, "m_LevelLayer", node, m_LevelLayer) || bindRetained(name, "m_UILayer", node, m_UILayer) ||
           bindRetained(name, "m_LabelTime", node, m_LabelTime) ||
           bindRetained(name, "m_LabelTaskDescription", node, m_LabelTaskDescription) ||
           bindRetained(name, "m_LabelTaskInfo", node, m_LabelTaskInfo) ||
           bindRetained(name, "m_LabelMoneyCount", node, m_LabelMoneyCount) ||
           bindRetained(name, "m_PlayerInfoControl", node, m_PlayerInfoControl) ||
           bindRetained(name, "m_SkipMenuItem", node, m_SkipMenuItem) ||
           bindRetained(name, "m_PauseMenuItem", node, m_PauseMenuItem) ||
           bindRetained(name, "m_PlayMenuItem", node, m_PlayMenuItem) ||
           bindRetained(name, "m_GGZJBuffPanel", node, m_GGZJBuffPanel) ||
           bindRetained(name, "m_NormalMissionInfo", node, m_NormalMissionInfo) ||
           bindPlain(name, "m_ControlMenu", node, m_ControlMenu) ||
           bindPlain(name, "m_NMRQTitlePanel", node, m_NMRQTitlePanel) ||
           bindPlain(name, "m_XTDWTitlePanel", node, m_XTDWTitlePanel) ||
           bindPlain(name, "m_pauseMenu", node, m_pauseMenu) ||
           bindPlain(name, "m_qauseQuitItem", node, m_qauseQuitItem) ||
           bindPlain(name, "m_qauseContinueItem", node, m_qauseContinueItem);
}

void GameScene::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The swipe layer covers the whole scene and is centred, so a 960×640 scene places it at (480,
    // 320); the scene gets its swipes.
    m_SlideLayer = SlideLayer::create();
    if (m_SlideLayer) {
        const CCSize size = getContentSize();
        m_SlideLayer->setContentSize(size);
        addChild(m_SlideLayer);
        m_SlideLayer->setResponder(this);
        m_SlideLayer->setPosition(CCPoint(size.width / 2, size.height / 2));
        m_SlideLayer->setTouchEnabled(true);
    }
    // The campaign pause menu stays hidden until onPause shows it.
    setVisibleIfBound(m_pauseMenu, false);
    IBattleWidgets& widgets = IBattleWidgets::current();
    if (m_qauseQuitItem)
        if (CCNode* image = widgets.buttonSpriteForQuitItem())
            m_qauseQuitItem->setNormalImage(image);
    if (m_qauseContinueItem)
        if (CCNode* image = widgets.buttonSpriteForContinueItem())
            m_qauseContinueItem->setNormalImage(image);
}

void GameScene::setVisibleIfBound(CCNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

IBattleModePanel* GameScene::panelOf(CCNode* node) { return dynamic_cast<IBattleModePanel*>(node); }

// ---- Building a battle ----

void GameScene::beginBuilding()
{
    setLabelText(m_LabelTaskDescription.get(), GameDataManager::sharedManager()->getCurrentTaskDescription());
    cleanBattleField();
}

// Removes every child of the level layer, the old field among them; the field pointer is not
// owning, so it is cleared even without a level layer.
void GameScene::cleanBattleField()
{
    if (m_LevelLayer)
        m_LevelLayer->removeAllChildrenWithCleanup(true);
    m_GameLayer = nullptr;
}

void GameScene::finishBuilding(bool skip, bool normalInfo, bool ladderPanel, bool invasionPanel, bool huntPanel)
{
    // A failed field factory leaves nothing to add, yet the flags and display below are still
    // reset.
    if (m_GameLayer) {
        if (m_LevelLayer)
            m_LevelLayer->addChild(m_GameLayer);
        else
            CCLog("GameScene: the layout has no m_LevelLayer; the battle field is not shown");
    }
    // Both per-battle flags start cleared, so pausing and completing work again in the new battle.
    m_OutcomeDecided = false;
    m_LevelCompleted = false;
    setVisibleIfBound(m_SkipMenuItem.get(), skip);
    setVisibleIfBound(m_PauseMenuItem.get(), true);
    setVisibleIfBound(m_PlayMenuItem.get(), false);
    setVisibleIfBound(m_GGZJBuffPanel.get(), ladderPanel);
    setVisibleIfBound(m_NMRQTitlePanel, invasionPanel);
    setVisibleIfBound(m_NormalMissionInfo.get(), normalInfo);
    setVisibleIfBound(m_XTDWTitlePanel, huntPanel);
    // Once scheduled, the update stays for every later battle. A first battle built on a
    // scene already running needs it as much as one built before the scene is shown.
    if (!m_UpdateScheduled) {
        scheduleUpdate();
        m_UpdateScheduled = true;
    }
    // Undoes a pause left from the previous battle; when not paused it does nothing.
    resumeGameScene();
}

void GameScene::replaceLevel(GameLevel* level, int degree, ItemLoots& loots)
{
    beginBuilding();
    // The old field is already gone here, and finishBuilding is skipped, so the scene keeps the
    // previous battle's flags and display.
    if (!level) {
        CCLog("GameScene: no stage to build");
        return;
    }
    m_GameLayer = GameLayer::create(*level, degree);
    if (m_GameLayer) {
        // The field takes copies of both loot lists.
        m_GameLayer->getLoots().loots = loots.loots;
        m_GameLayer->getLoots().obtainedLoots = loots.obtainedLoots;
    }
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    const int chapter = level->_chapter_value_var, stage = level->_chapter_stage_var;
    // Skip is offered only when the player's record holds a perfect pass for this chapter, stage
    // and degree.
    const bool skip = account && account->hasStageChallengeInfo(chapter, stage, degree) &&
                      account->getStageChallengeInfo(chapter, stage, degree).isPerfectPassed();
    finishBuilding(skip, true, false, false, false);
}

void GameScene::replaceGGZJLevel(int ladderLevel, MissionRushTable* table)
{
    // This builder skips beginBuilding: the ladder panel gets the task text instead of the
    // description label, along with the team's attack and defence buffs.
    setVisibleIfBound(m_GGZJBuffPanel.get(), true);
    if (IBattleModePanel* panel = panelOf(m_GGZJBuffPanel.get())) {
        panel->updateMissionTitle(GameDataManager::sharedManager()->getCurrentTaskDescription().c_str());
        TeamManager* teams = TeamManager::sharedManager();
        panel->updateBuffInfo(0, teams->getGGZJPlayerTeamBuffAttack(), teams->getGGZJPlayerTeamBuffDefence());
    }
    cleanBattleField();
    m_GameLayer = GameLayer::ggzjGameLayer(ladderLevel, table);
    finishBuilding(false, false, true, false, false);
}

void GameScene::replaceJWC(JWCPlayer* player)
{
    beginBuilding();
    JwcParam param;
    // Each non-null hero becomes one entry of its ID and level; a null player gives an empty list
    // and a null player in the parameters.
    if (player)
        for (CharacterAttribute* hero : player->m_Heroes)
            if (hero)
                param.npcs.push_back({0, hero->m_ID, hero->m_Level, 1});
    param.moveSpeed = static_cast<float>(scripts().m_Jwc.m_Speed);
    param.player = player;
    m_GameLayer = GameLayer::jwcGameLayer(param);
    finishBuilding(false, true, false, false, false);
}

void GameScene::replaceNMRQ()
{
    beginBuilding();
    m_GameLayer = GameLayer::nmrqGameLayer(&scripts().m_NmrqInfo);
    if (m_GameLayer) {
        BattleInfo* battle = IBattleFlow::current().getCurrentBattleInfo();
        // Without a current battle the field gets a freshly created NPC record.
        m_GameLayer->setNanmanNpcsInfo(battle ? battle->getValidNMRQInfo() : NanmanNpcsInfo::create());
    }
    finishBuilding(false, false, false, true, false);
}

void GameScene::replaceXTDW()
{
    beginBuilding();
    m_GameLayer = GameLayer::xtdwGameLayer(&scripts().m_XtdwInfo);
    if (m_GameLayer)
        if (BattleInfo* battle = IBattleFlow::current().getCurrentBattleInfo()) {
            // Hunt loot comes from the current battle; without one the field keeps its own.
            m_GameLayer->getLoots().loots = battle->m_HuntLoots.loots;
            m_GameLayer->getLoots().obtainedLoots = battle->m_HuntLoots.obtainedLoots;
        }
    finishBuilding(false, false, false, false, true);
}

// ---- Frames ----

void GameScene::update(float dt)
{
    const double interval = CCDirector::sharedDirector()->getAnimationInterval();
    // Clamps a long frame to one animation interval: at 1/60 s, a 0.1 s hitch steps the battle
    // only about 0.0167 s.
    if (static_cast<double>(dt) > interval)
        dt = static_cast<float>(interval);
    bool passed = false;
    bool complete = false;
    const bool bannerPlaying = m_BattleFinishControl && m_BattleFinishControl->isPlayingAnimation();
    // The end branch runs while the banner plays or after the field was told it will finish; the
    // normal branch runs otherwise.
    if (m_GameLayer && (bannerPlaying || m_GameLayer->getGameWillFinish())) {
        passed = model()->isLevelPassed();
        m_GameLayer->updateAfterLevelComplete(dt, passed);
        const bool stillPlaying = m_BattleFinishControl && m_BattleFinishControl->isPlayingAnimation();
        // The end is complete only when the banner has stopped and the field reports its finish
        // done; without a banner only the field decides.
        if (!stillPlaying && m_GameLayer->isFinishDone()) {
            if (m_BattleFinishControl) {
                m_BattleFinishControl->resetPlayingAnimationState();
                m_BattleFinishControl->setVisible(false);
            }
            complete = true;
        }
    } else {
        if (m_GameLayer)
            m_GameLayer->update(dt);
        if (m_PlayerInfoControl)
            m_PlayerInfoControl->update(dt);
        updateSceneInfo(model()->getSceneInfo());
        // The flow runs each normal frame after the field and display have stepped.
        IBattleFlow::current().updateGame();
    }
    // The gold label is refreshed in both branches, before any completion.
    if (m_LabelMoneyCount && m_GameLayer)
        setLabelText(m_LabelMoneyCount.get(), std::to_string(static_cast<unsigned long long>(m_GameLayer->getGoldAmount())));
    // Completion runs last in the frame, after every read of the field.
    if (complete)
        completeLevel(passed, false);
}

void GameScene::updateSceneInfo(GameSceneInfo* info)
{
    if (!info)
        return;
    // The time and progress labels are written only while the normal mission panel is shown.
    if (m_NormalMissionInfo && m_NormalMissionInfo->isVisible()) {
        setLabelText(m_LabelTime.get(), info->getDescriptionForInfo(kGameSceneInfoRemainingTime));
        setLabelText(m_LabelTaskInfo.get(), info->getDescriptionForInfo(kGameSceneInfoProgress));
    }
    CCNode* panels[] = {m_GGZJBuffPanel.get(), m_NMRQTitlePanel, m_XTDWTitlePanel};
    // Each visible mode panel that implements the panel interface gets the same info.
    for (CCNode* node : panels)
        if (node && node->isVisible())
            if (IBattleModePanel* panel = panelOf(node))
                panel->updateMissionInfo(info);
}

void GameScene::levelDidComplete(bool passed)
{
    // From here the battle only plays out its end: it can no longer be paused.
    m_OutcomeDecided = true;
    // Both pause and play buttons go, so neither can be pressed during the finish.
    setVisibleIfBound(m_PauseMenuItem.get(), false);
    setVisibleIfBound(m_PlayMenuItem.get(), false);
    // Sends the next update into its end branch.
    if (m_GameLayer)
        m_GameLayer->setGameWillFinish(true);
    playLevelFinishAnimation(passed);
}

void GameScene::playLevelFinishAnimation(bool passed)
{
    // The banner is made once and reused by later battles; if it cannot be made no banner plays
    // and update waits on the field alone.
    if (!m_BattleFinishControl) {
        m_BattleFinishControl.reset(IBattleWidgets::current().createFinishBanner());
        if (!m_BattleFinishControl)
            return;
        m_BattleFinishControl->setAnimationFinishCallFunc(this, callfunc_selector(GameScene::finishAnimationDidFinished));
        if (m_UILayer)
            m_UILayer->addChild(m_BattleFinishControl.get());
        else
            addChild(m_BattleFinishControl.get());
    }
    const int mode = model()->getGameMode();
    int type = passed ? BattleFinishBanner::kWin : BattleFinishBanner::kLose;
    // Invasion and hunt always show the end banner, passed or not.
    if (mode == kGameModeInvasion || mode == kGameModeHunt)
        type = BattleFinishBanner::kEnd;
    m_BattleFinishControl->setControlType(type);
    m_BattleFinishControl->setVisible(true);
    m_BattleFinishControl->playAnimation();
}

void GameScene::finishAnimationDidFinished() {}

// False while no banner has been made.
bool GameScene::isFinishBannerVisible() const { return m_BattleFinishControl && m_BattleFinishControl->isVisible(); }

void GameScene::completeLevel(bool passed, bool skipped)
{
    if (m_LevelCompleted)
        return;
    // Set before calling the flow, so a call made while the flow runs returns at once.
    m_LevelCompleted = true;
    CCRefPtr<GameScene> hold(this);  // ending the battle may take the field and more away
    IBattleFlow::current().levelComplete(passed, skipped);
}

// ---- Pause and resume ----

void GameScene::pauseGameScene()
{
    // The guard posts each notification once per change, however often pause or resume is asked.
    if (m_IsPaused)
        return;
    m_IsPaused = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kPausedNotification);
    setVisibleIfBound(m_PauseMenuItem.get(), false);
    setVisibleIfBound(m_PlayMenuItem.get(), true);
    setVisibleIfBound(m_PauseLayer.get(), true);
    // Stops this node's update and its scheduled callbacks, the tutorial's delays among them,
    // until resumed.
    pauseSchedulerAndActions();
}

void GameScene::resumeGameScene()
{
    if (!m_IsPaused)
        return;
    m_IsPaused = false;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kResumedNotification);
    setVisibleIfBound(m_PauseMenuItem.get(), true);
    setVisibleIfBound(m_PlayMenuItem.get(), false);
    setVisibleIfBound(m_PauseLayer.get(), false);
    resumeSchedulerAndActions();
}

// ---- Buttons ----

void GameScene::onPause(CCObject*)
{
    // After the outcome the button does nothing, so the finish keeps running.
    if (m_OutcomeDecided)
        return;
    pauseGameScene();
    if (model()->getGameMode() == kGameModeCampaign) {
        if (m_SkipMenuItem) {
            // Remembered so onContinueItem can restore the skip item as it was.
            m_SkipItemWasVisible = m_SkipMenuItem->isVisible();
            m_SkipMenuItem->setVisible(false);
        }
        setVisibleIfBound(m_ControlMenu, false);
        setVisibleIfBound(m_pauseMenu, true);
        // Before the guide reaches step 1600 the quit item stays hidden.
        const bool mayQuit = IBattleFlow::current().currentGuideStep() >= kQuitItemGuideStep;
        setVisibleIfBound(m_qauseQuitItem, mayQuit);
        if (m_qauseContinueItem)
            m_qauseContinueItem->setAnchorPoint(CCPoint(0.5f, mayQuit ? 1.0f : 0.0f));
    }
    IBattleFlow::current().pauseGame();
}

void GameScene::onPlay(CCObject*)
{
    // Unlike onContinueItem, this leaves the control menu and the pause menu as they are.
    resumeGameScene();
    IBattleFlow::current().resumeGame();
}

void GameScene::onContinueItem(CCObject*)
{
    setVisibleIfBound(m_SkipMenuItem.get(), m_SkipItemWasVisible);
    setVisibleIfBound(m_ControlMenu, true);
    setVisibleIfBound(m_pauseMenu, false);
    resumeGameScene();
    IBattleFlow::current().resumeGame();
}

void GameScene::onStop(CCObject*)
{
    // Refused once the banner shows or the flow was told, so one battle never ends twice.
    if (isFinishBannerVisible() || m_LevelCompleted)
        return;
    IBattleFlow::current().resumeGame();
    GameStateModel* state = model();
    // Marks the battle completed and failed, ended by the button, before the flow is told.
    state->m_Completed = true;
    state->m_Passed = false;
    state->m_EndedByButton = true;
    completeLevel(false, false);
}

void GameScene::onSkip(CCObject*)
{
    if (isFinishBannerVisible() || m_LevelCompleted)
        return;
    GameStateModel* state = model();
    // Counts as a pass by the button; completeLevel is told it was skipped.
    state->m_Completed = true;
    state->m_Passed = true;
    state->m_EndedByButton = true;
    completeLevel(true, true);
}

void GameScene::onQuitItem(CCObject*)
{
    if (m_LevelCompleted)
        return;
    setVisibleIfBound(m_pauseMenu, false);
    IBattleFlow::current().resumeGame();
    GameStateModel* state = model();
    // Quitting marks the battle not completed and sets the quit flag; completeLevel is told it was
    // skipped.
    state->m_Completed = false;
    state->m_Passed = false;
    state->m_EndedByButton = false;
    state->m_Quit = true;
    completeLevel(false, true);
}

// ---- Swipes and the tutorial ----

void GameScene::onSlideLayerEvent(SlideLayer*, const CCPoint& move)
{
    // Swipes reach the field only while one exists.
    if (m_GameLayer)
        m_GameLayer->handleSlide(move);
}

void GameScene::startBattleGuide()
{
    // The tutorial takes the pause button and both touch inputs away; afterEatItemGuide gives the
    // menu back.
    setVisibleIfBound(m_PauseMenuItem.get(), false);
    if (m_ControlMenu)
        m_ControlMenu->setTouchEnabled(false);
    if (m_SlideLayer)
        m_SlideLayer->setTouchEnabled(false);
    scheduleOnce(schedule_selector(GameScene::showSlideRightGuide), kRunBeforeSlideRightGuide);
}

template <class Control>
void GameScene::showGuide()
{
    // After the outcome the overlay shows over a running scene.
    if (!m_OutcomeDecided)
        pauseGameScene();
    Control* overlay = Control::control();
    showGuideOverlay(overlay);
    // Without an overlay no responder is set and the chain stops here.
    if (!overlay)
        return;
    // Decided at compile time: only overlay classes derived from CCLayer get touches.
    if constexpr (std::is_base_of<CCLayer, Control>::value)
        overlay->setTouchEnabled(true);  // a swipe overlay follows the touches itself
    overlay->setResponder(this);
}

void GameScene::showGuideOverlay(CCNode* overlay)
{
    // Records the overlay even when null, which clears any earlier record.
    m_GuideOverlay = overlay;
    if (overlay)
        addChild(overlay);
}

void GameScene::removeGuideOverlay(CCNode* overlay)
{
    // A stale overlay is removed without clearing the record of the one shown now.
    if (m_GuideOverlay == overlay)
        m_GuideOverlay = nullptr;
    if (overlay)
        overlay->removeFromParentAndCleanup(true);
}

void GameScene::showSlideRightGuide(float) { showGuide<BattleGuideSlideRightControl>(); }

void GameScene::onBattleGuideSlideRight(BattleGuideSlideRightControl* control)
{
    // The continuation is scheduled before the overlay goes and runs on a later tick.
    scheduleOnce(schedule_selector(GameScene::afterSlideRightGuide), 0.0f);
    removeGuideOverlay(control);
}

void GameScene::afterSlideRightGuide(float)
{
    resumeGameScene();
    if (m_SlideLayer)
        m_SlideLayer->setTouchEnabled(false);  // the resume turned it back on
    // Plays a swipe of 10 points to the right, as the lesson taught.
    if (m_GameLayer)
        m_GameLayer->handleSlide(CCPoint(10, 0));
    scheduleOnce(schedule_selector(GameScene::showSlideUpGuide), kRunBeforeSlideUpGuide);
}

void GameScene::showSlideUpGuide(float) { showGuide<BattleGuideSlideUpControl>(); }

void GameScene::onBattleGuideSlideUp(BattleGuideSlideUpControl* control)
{
    scheduleOnce(schedule_selector(GameScene::afterSlideUpGuide), 0.0f);
    removeGuideOverlay(control);
}

void GameScene::afterSlideUpGuide(float)
{
    resumeGameScene();
    if (m_SlideLayer)
        m_SlideLayer->setTouchEnabled(false);
    // Plays a swipe of 10 points upwards.
    if (m_GameLayer)
        m_GameLayer->handleSlide(CCPoint(0, 10));
    // The three tap lessons each follow 2 s of battle.
    scheduleOnce(schedule_selector(GameScene::showEatXiangbingGuide), kRunBeforeEachTapGuide);
}

void GameScene::showEatXiangbingGuide(float) { showGuide<BattleGuideEatXiangbingControl>(); }

void GameScene::onBattleGuideEatXiangbing(BattleGuideEatXiangbingControl* control)
{
    scheduleOnce(schedule_selector(GameScene::afterEatXiangbingGuide), 0.0f);
    removeGuideOverlay(control);
}

void GameScene::afterEatXiangbingGuide(float)
{
    // The tap lessons leave the swipe layer as the resume sets it.
    resumeGameScene();
    scheduleOnce(schedule_selector(GameScene::showCollideGuide), kRunBeforeEachTapGuide);
}

void GameScene::showCollideGuide(float) { showGuide<BattleGuideCollideControl>(); }

void GameScene::onBattleGuideCollide(BattleGuideCollideControl* control)
{
    scheduleOnce(schedule_selector(GameScene::afterCollideGuide), 0.0f);
    removeGuideOverlay(control);
}

void GameScene::afterCollideGuide(float)
{
    resumeGameScene();
    scheduleOnce(schedule_selector(GameScene::showEatItemGuide), kRunBeforeEachTapGuide);
}

void GameScene::showEatItemGuide(float) { showGuide<BattleGuideEatItemControl>(); }

void GameScene::onBattleGuideEatItem(BattleGuideEatItemControl* control)
{
    scheduleOnce(schedule_selector(GameScene::afterEatItemGuide), 0.0f);
    removeGuideOverlay(control);
}

void GameScene::afterEatItemGuide(float)
{
    resumeGameScene();
    // The tutorial ends: the control menu takes touches again and the flow is told.
    if (m_ControlMenu)
        m_ControlMenu->setTouchEnabled(true);
    IBattleFlow::current().slideGuideDidFinished();
}
