#pragma once

#include "Battle/BattleGuideControls.h"
#include "Battle/SlideLayer.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
class CCMenu;
class CCMenuItem;
class CCMenuItemImage;
class CCNode;
}

class BattleFinishBanner;
class GameLayer;
class GameLevel;
class GameSceneInfo;
class IBattleModePanel;
class ItemLoots;
class JWCPlayer;
class PlayerInfoControl;
struct MissionRushTable;

// The node that holds one battle: the heads-up display, the swipe layer, the finish
// banner, the tutorial overlays and the battle field under "m_LevelLayer". One scene is
// made from "QUV_GameScene.ccbi" and reused for every battle; each builder replaces the
// field with one of its mode. Each frame it steps the field, refreshes the display and
// asks the flow for the outcome; once decided it plays the finish and ends the battle.
class GameScene : public cc::CCLayer,
                  public cc::extension::CCBSelectorResolver,
                  public cc::extension::CCBMemberVariableAssigner,
                  public cc::extension::CCNodeLoaderListener,
                  public SlideLayerResponder,
                  public BattleGuideSlideRightControlResponder,
                  public BattleGuideSlideUpControlResponder,
                  public BattleGuideEatXiangbingControlResponder,
                  public BattleGuideCollideControlResponder,
                  public BattleGuideEatItemControlResponder {
public:
    static constexpr const char* kLayoutFile = "QUV_GameScene.ccbi";
    // The tutorial step from which the pause menu offers quitting.
    static constexpr int kQuitItemGuideStep = 1600;
    // Seconds of battle the line runs, steered by the first battle's lessons, before the
    // swipe-right lesson (heading as it started), before the swipe-up lesson (heading right),
    // and before each of the three tap lessons (heading up).
    static constexpr float kRunBeforeSlideRightGuide = 1.5f;
    static constexpr float kRunBeforeSlideUpGuide = 1.0f;
    static constexpr float kRunBeforeEachTapGuide = 2.0f;

    // The scene read from its layout; null when it cannot be read or is of another class.
    static GameScene* gameScene();
    static GameScene* create();
    static const char* ccbiClassName() { return "GameScene"; }
    ~GameScene() override;

    void update(float dt) override;
    bool init() override;
    void onEnter() override;

    // The builders, one per game mode.
    void replaceLevel(GameLevel* level, int degree, ItemLoots& loots);
    void replaceGGZJLevel(int ladderLevel, MissionRushTable* table);
    void replaceJWC(JWCPlayer* player);
    void replaceNMRQ();
    void replaceXTDW();
    void cleanBattleField();
    GameLayer* getGameLayer() const { return m_GameLayer; }

    // The outcome is decided: the field finishes and the banner plays.
    void levelDidComplete(bool passed);
    void pauseGameScene();
    void resumeGameScene();
    bool isPaused() const { return m_IsPaused; }
    // From the outcome on the pause button, the tutorial and the window going away ask
    // for no pause: one would freeze the battle's end.
    bool isOutcomeDecided() const { return m_OutcomeDecided; }
    void startBattleGuide();
    void updateSceneInfo(GameSceneInfo* info);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CallFuncN onResolveCCBCCCallFuncSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void onSlideLayerEvent(SlideLayer* layer, const cc::CCPoint& move) override;
    void onBattleGuideSlideRight(BattleGuideSlideRightControl* control) override;
    void onBattleGuideSlideUp(BattleGuideSlideUpControl* control) override;
    void onBattleGuideEatXiangbing(BattleGuideEatXiangbingControl* control) override;
    void onBattleGuideCollide(BattleGuideCollideControl* control) override;
    void onBattleGuideEatItem(BattleGuideEatItemControl* control) override;

    // The buttons.
    void onPause(cc::CCObject* sender);
    void onPlay(cc::CCObject* sender);
    void onStop(cc::CCObject* sender);
    void onSkip(cc::CCObject* sender);
    void onQuitItem(cc::CCObject* sender);
    void onContinueItem(cc::CCObject* sender);

    cc::CCNode* getLevelLayer() const { return m_LevelLayer.get(); }
    cc::CCNode* getUILayer() const { return m_UILayer.get(); }
    cc::CCNode* getPauseLayer() const { return m_PauseLayer.get(); }
    cc::CCNode* getLabelTime() const { return m_LabelTime.get(); }
    cc::CCNode* getLabelTaskDescription() const { return m_LabelTaskDescription.get(); }
    cc::CCNode* getLabelTaskInfo() const { return m_LabelTaskInfo.get(); }
    cc::CCNode* getLabelMoneyCount() const { return m_LabelMoneyCount.get(); }
    PlayerInfoControl* getPlayerInfoControl() const { return m_PlayerInfoControl.get(); }
    cc::CCMenuItem* getSkipMenuItem() const { return m_SkipMenuItem.get(); }
    cc::CCMenuItem* getPauseMenuItem() const { return m_PauseMenuItem.get(); }
    cc::CCMenuItem* getPlayMenuItem() const { return m_PlayMenuItem.get(); }
    cc::CCMenuItem* getStopMenuItem() const { return m_StopMenuItem.get(); }
    cc::CCNode* getGGZJBuffPanel() const { return m_GGZJBuffPanel.get(); }
    cc::CCNode* getNormalMissionInfo() const { return m_NormalMissionInfo.get(); }
    cc::CCMenu* getControlMenu() const { return m_ControlMenu; }
    cc::CCNode* getNMRQTitlePanel() const { return m_NMRQTitlePanel; }
    cc::CCNode* getXTDWTitlePanel() const { return m_XTDWTitlePanel; }
    cc::CCMenu* getPauseMenu() const { return m_pauseMenu; }
    cc::CCMenuItemImage* getPauseQuitItem() const { return m_qauseQuitItem; }
    cc::CCMenuItemImage* getPauseContinueItem() const { return m_qauseContinueItem; }
    BattleFinishBanner* getBattleFinishControl() const { return m_BattleFinishControl.get(); }
    SlideLayer* getSlideLayer() const { return m_SlideLayer; }
    // The tutorial overlay shown now, or null.
    cc::CCNode* getGuideOverlay() const { return m_GuideOverlay; }

private:
    // The builders' shared steps: the task text, then the old field out.
    void beginBuilding();
    // The new field in "m_LevelLayer", the mode's display, updating and resumed.
    void finishBuilding(bool skip, bool normalInfo, bool ladderPanel, bool invasionPanel, bool huntPanel);
    void playLevelFinishAnimation(bool passed);
    void finishAnimationDidFinished();
    // The tutorial's overlays, their continuations and the swipes they play.
    void showSlideRightGuide(float);
    void showSlideUpGuide(float);
    void showEatXiangbingGuide(float);
    void showCollideGuide(float);
    void showEatItemGuide(float);
    void afterSlideRightGuide(float);
    void afterSlideUpGuide(float);
    void afterEatXiangbingGuide(float);
    void afterCollideGuide(float);
    void afterEatItemGuide(float);
    template <class Control>
    void showGuide();
    void showGuideOverlay(cc::CCNode* overlay);
    void removeGuideOverlay(cc::CCNode* overlay);
    void onEnterGuideEvent(float);
    bool isFinishBannerVisible() const;
    // Tells the flow the battle ended, once per battle whoever asks and whatever the flow
    // does with the scene meanwhile.
    void completeLevel(bool passed, bool skipped);
    static void setVisibleIfBound(cc::CCNode* node, bool visible);
    static IBattleModePanel* panelOf(cc::CCNode* node);

    cc::CCRefPtr<cc::CCNode> m_LevelLayer;
    cc::CCRefPtr<cc::CCNode> m_UILayer;
    cc::CCRefPtr<cc::CCNode> m_PauseLayer;
    cc::CCRefPtr<cc::CCNode> m_LabelTime;
    cc::CCRefPtr<cc::CCNode> m_LabelTaskDescription;
    cc::CCRefPtr<cc::CCNode> m_LabelTaskInfo;
    cc::CCRefPtr<cc::CCNode> m_LabelMoneyCount;
    cc::CCRefPtr<PlayerInfoControl> m_PlayerInfoControl;
    cc::CCRefPtr<cc::CCMenuItem> m_SkipMenuItem;
    cc::CCRefPtr<cc::CCMenuItem> m_PauseMenuItem;
    cc::CCRefPtr<cc::CCMenuItem> m_PlayMenuItem;
    cc::CCRefPtr<cc::CCMenuItem> m_StopMenuItem;
    cc::CCRefPtr<cc::CCNode> m_GGZJBuffPanel;
    cc::CCRefPtr<cc::CCNode> m_NormalMissionInfo;
    cc::CCMenu* m_ControlMenu = nullptr;
    cc::CCNode* m_NMRQTitlePanel = nullptr;
    cc::CCNode* m_XTDWTitlePanel = nullptr;
    cc::CCMenu* m_pauseMenu = nullptr;
    cc::CCMenuItemImage* m_qauseQuitItem = nullptr;
    cc::CCMenuItemImage* m_qauseContinueItem = nullptr;

    GameLayer* m_GameLayer = nullptr;  // a child of "m_LevelLayer"
    cc::CCRefPtr<BattleFinishBanner> m_BattleFinishControl;
    SlideLayer* m_SlideLayer = nullptr;
    cc::CCNode* m_GuideOverlay = nullptr;
    bool m_IsPaused = false;
    bool m_OutcomeDecided = false;
    bool m_LevelCompleted = false;  // the flow was told this battle ended
    bool m_SkipItemWasVisible = false;
    bool m_UpdateScheduled = false;
};

// Creates the scene for its layout, after registering the layout classes it contains.
class GameSceneLoader : public cc::extension::CCNodeLoader {
public:
    static GameSceneLoader* loader();
    // The scene read from "QUV_GameScene.ccbi", or null.
    static GameScene* load();

protected:
    cc::CCNode* createCCNode(cc::CCNode* parent, cc::extension::CCBReader* reader) override;
};
