#include <gtest/gtest.h>

#include "StageTest.h"

#include "Data/StageChallengeInfo.h"
#include "support/CCNotificationCenter.h"

using namespace cc;
using namespace battletest;

namespace {

// Counts the scene's pause and resume notifications.
class NotificationCounter : public CCObject {
public:
    NotificationCounter()
    {
        CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
        center->addObserver(this, callfuncO_selector(NotificationCounter::paused), "quvevent_game_scene_paused", nullptr);
        center->addObserver(this, callfuncO_selector(NotificationCounter::resumed), "quvevent_game_scene_resumed",
                            nullptr);
    }
    ~NotificationCounter() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void paused(CCObject*) { ++pauses; }
    void resumed(CCObject*) { ++resumes; }
    int pauses = 0, resumes = 0;
};

class SceneTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        writeStageMap(7, CCPoint(320, 100));
        setFightHeroes(2);
        ASSERT_NE(makeScene(), nullptr);
    }

    GameLayer* buildStage(int degree = 0, int timeLimit = 300)
    {
        GameLevel* level = stageLevel(7, 5, timeLimit);
        ItemLoots none;
        scene->replaceLevel(level, degree, none);
        return scene->getGameLayer();
    }
};

// Every member of the layout is bound; the pause menu and the stop button start hidden and
// the swipe layer covers the scene.
TEST_F(SceneTest, BindsItsLayout)
{
    EXPECT_NE(scene->getLevelLayer(), nullptr);
    EXPECT_NE(scene->getUILayer(), nullptr);
    EXPECT_NE(scene->getPlayerInfoControl(), nullptr);
    EXPECT_NE(scene->getControlMenu(), nullptr);
    EXPECT_NE(scene->getPauseQuitItem(), nullptr);
    EXPECT_NE(scene->getPauseContinueItem(), nullptr);
    EXPECT_FALSE(scene->getPauseLayer()->isVisible());
    EXPECT_FALSE(scene->getStopMenuItem()->isVisible());
    EXPECT_FALSE(scene->getPauseMenu()->isVisible());
    ASSERT_NE(scene->getSlideLayer(), nullptr);
    EXPECT_EQ(scene->getSlideLayer()->getParent(), scene.get());
    EXPECT_TRUE(scene->getSlideLayer()->getContentSize().equals(scene->getContentSize()));
    EXPECT_EQ(flow->sceneEnters, 0);
    frames(2);
    EXPECT_EQ(flow->sceneEnters, 1) << "the tutorial hears of the scene once it has entered";
}

// Pausing twice posts once; resuming a running scene posts nothing; the scene's own
// update stops while paused but the field's timers run on.
TEST_F(SceneTest, PausesAndResumesOnce)
{
    GameLayer* field = buildStage();
    NotificationCounter counter;
    scene->resumeGameScene();
    EXPECT_EQ(counter.resumes, 0);
    scene->pauseGameScene();
    scene->pauseGameScene();
    EXPECT_EQ(counter.pauses, 1);
    EXPECT_TRUE(scene->getPauseLayer()->isVisible());
    EXPECT_TRUE(scene->getPlayMenuItem()->isVisible());
    EXPECT_FALSE(scene->getPauseMenuItem()->isVisible());
    const float before = field->getElapsedTime();
    frames(130);
    EXPECT_FLOAT_EQ(field->getElapsedTime(), before) << "no frame step while paused";
    EXPECT_TRUE(field->areObstaclesRunning()) << "the field's own 2 s timer ran on";
    scene->resumeGameScene();
    EXPECT_EQ(counter.resumes, 1);
    frames(1);
    EXPECT_GT(field->getElapsedTime(), before);
}

// A frame longer than the animation interval advances the battle by one interval.
TEST_F(SceneTest, ALongFrameStepsOneInterval)
{
    GameLayer* field = buildStage();
    frames(1, 0.5f);
    EXPECT_NEAR(field->getElapsedTime(), director->getAnimationInterval(), 1e-6);
}

// The skip button shows for a stage perfect-passed at that difficulty only.
TEST_F(SceneTest, SkipShowsForAPerfectStage)
{
    buildStage(0);
    EXPECT_FALSE(scene->getSkipMenuItem()->isVisible());
    GameDataManager::sharedManager()->m_GameAchievement->getStageChallengeInfo(1, 1, 1).state =
        StageChallengeInfo::kStatePerfect;
    buildStage(0);
    EXPECT_FALSE(scene->getSkipMenuItem()->isVisible()) << "another difficulty";
    buildStage(1);
    EXPECT_TRUE(scene->getSkipMenuItem()->isVisible());
}

// The pause button: in the campaign the pause menu, with quitting from tutorial step
// 1600; elsewhere only the pause. Continue puts everything back.
TEST_F(SceneTest, PauseMenuFollowsTheModeAndTheTutorial)
{
    struct Case {
        GameMode mode;
        int step;
        bool menu, quit;
        float anchorY;
    };
    const Case cases[] = {{kGameModeCampaign, 1599, true, false, 0.0f},
                          {kGameModeCampaign, 1600, true, true, 1.0f},
                          {kGameModeArena, 2000, false, false, 0.0f}};
    GameDataManager::sharedManager()->m_GameAchievement->getStageChallengeInfo(1, 1, 1).state =
        StageChallengeInfo::kStatePerfect;
    for (const Case& c : cases) {
        buildStage(1);
        GameStateModel::sharedModel()->setGameMode(c.mode);
        flow->guideStep = c.step;
        scene->getPauseQuitItem()->setVisible(false);
        scene->getPauseContinueItem()->setAnchorPoint(CCPoint(0.5f, 0.5f));
        const int pausesBefore = flow->directorPauses;
        scene->onPause(nullptr);
        EXPECT_TRUE(scene->isPaused());
        EXPECT_EQ(flow->directorPauses, pausesBefore + 1);
        EXPECT_EQ(scene->getPauseMenu()->isVisible(), c.menu) << c.step;
        EXPECT_EQ(scene->getControlMenu()->isVisible(), !c.menu);
        if (c.menu) {
            EXPECT_EQ(scene->getPauseQuitItem()->isVisible(), c.quit) << c.step;
            EXPECT_FLOAT_EQ(scene->getPauseContinueItem()->getAnchorPoint().y, c.anchorY);
            EXPECT_FALSE(scene->getSkipMenuItem()->isVisible());
            scene->onContinueItem(nullptr);
            EXPECT_TRUE(scene->getSkipMenuItem()->isVisible()) << "the skip button comes back";
            EXPECT_TRUE(scene->getControlMenu()->isVisible());
            EXPECT_FALSE(scene->getPauseMenu()->isVisible());
        } else {
            scene->onPlay(nullptr);
        }
        EXPECT_FALSE(scene->isPaused());
    }
}

// Stop, skip and quit end the battle at once with their flags; stop and skip do nothing
// while the finish banner shows.
TEST_F(SceneTest, ButtonsEndTheBattle)
{
    struct Case {
        void (GameScene::*button)(CCObject*);
        bool completed, passed, byButton, quit;
        std::pair<bool, bool> call;
    };
    const Case cases[] = {{&GameScene::onStop, true, false, true, false, {false, false}},
                          {&GameScene::onSkip, true, true, true, false, {true, true}},
                          {&GameScene::onQuitItem, false, false, false, true, {false, true}}};
    for (const Case& c : cases) {
        buildStage();
        GameStateModel* model = GameStateModel::sharedModel();
        flow->completions.clear();
        (scene.get()->*c.button)(nullptr);
        ASSERT_EQ(flow->completions.size(), 1u);
        EXPECT_EQ(flow->completions[0], c.call);
        EXPECT_EQ(model->isLevelCompleted(), c.completed);
        EXPECT_EQ(model->isLevelPassed(), c.passed);
        EXPECT_EQ(model->m_EndedByButton, c.byButton);
        EXPECT_EQ(model->m_Quit, c.quit);
        model->reset();
    }
    buildStage();
    scene->levelDidComplete(false);
    frames(40);  // the banner shows after its first 0.5 s
    flow->completions.clear();
    scene->onStop(nullptr);
    scene->onSkip(nullptr);
    EXPECT_TRUE(flow->completions.empty());
}

// However the battle ends, and whether the flow pauses the scene then, as the flow
// controller does, or leaves it running, the flow hears of the end once; each new battle
// ends once again. A flow that pauses the scene at the end does pause it.
TEST_F(SceneTest, EachBattleEndsOnceWhateverTheFlowDoes)
{
    enum Ending { kTimeLimit, kWon, kSkip, kStop, kQuit };
    struct Case {
        Ending ending;
        std::pair<bool, bool> call;
    };
    const Case cases[] = {{kTimeLimit, {false, false}},
                          {kWon, {true, false}},
                          {kSkip, {true, true}},
                          {kStop, {false, false}},
                          {kQuit, {false, true}}};
    for (bool flowPauses : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "ending " << c.ending << (flowPauses ? ", flow pauses" : ", flow does not"));
            buildStage(0, 1);  // lost at its time limit of 1 s unless it ends before
            flow->pauseAtEnd = flowPauses;
            flow->announced = false;
            flow->completions.clear();
            NotificationCounter counter;
            switch (c.ending) {
            case kWon:
                GameStateModel::sharedModel()->getSceneInfo()->m_Counter1 = 5;
                break;
            case kSkip:
                scene->onSkip(nullptr);
                break;
            case kStop:
                scene->onStop(nullptr);
                break;
            case kQuit:
                scene->onQuitItem(nullptr);
                break;
            case kTimeLimit:
                break;
            }
            ASSERT_TRUE(framesUntil([&] { return !flow->completions.empty(); }, 15 * 60));
            frames(6 * 60);
            EXPECT_EQ(flow->completions.size(), 1u);
            EXPECT_EQ(flow->completions[0], c.call);
            EXPECT_EQ(scene->isPaused(), flowPauses);
            EXPECT_EQ(counter.pauses, flowPauses ? 1 : 0);
            // A button pressed after the end ends nothing more.
            scene->onStop(nullptr);
            scene->onSkip(nullptr);
            scene->onQuitItem(nullptr);
            EXPECT_EQ(flow->completions.size(), 1u);
        }
    }
}

// The banner: lost in the campaign, neutral in the invasion and the hunt; a lost stage
// ends as soon as the banner has played, 2.5 s.
TEST_F(SceneTest, FinishBannerTypesAndTiming)
{
    GameLayer* field = buildStage();
    scene->levelDidComplete(false);
    EXPECT_TRUE(field->getGameWillFinish());
    BattleFinishBanner* banner = scene->getBattleFinishControl();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getParent(), scene->getUILayer());
    EXPECT_EQ(banner->getControlType(), BattleFinishBanner::kLose);
    EXPECT_TRUE(banner->isPlayingAnimation());
    frames(2);
    EXPECT_FALSE(banner->isVisible()) << "hidden for its first 0.5 s";
    frames(30);
    EXPECT_TRUE(banner->isVisible());
    ASSERT_TRUE(framesUntil([&] { return !flow->completions.empty(); }, 200));
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(flow->completions[0].first);

    for (GameMode mode : {kGameModeInvasion, kGameModeHunt}) {
        GameStateModel::sharedModel()->setGameMode(mode);
        scene->levelDidComplete(true);
        EXPECT_EQ(scene->getBattleFinishControl(), banner) << "one banner for every battle";
        EXPECT_EQ(banner->getControlType(), BattleFinishBanner::kEnd);
    }
}

// The display: the money picked up, the time and progress texts while the normal
// mission info shows.
TEST_F(SceneTest, DisplayShowsMoneyAndProgress)
{
    buildStage();
    EXPECT_EQ(labelText(scene->getLabelTaskDescription()),
              GameDataManager::sharedManager()->getCurrentTaskDescription());
    frames(1);
    EXPECT_EQ(labelText(scene->getLabelMoneyCount()), "0");
    GameSceneInfo* info = GameStateModel::sharedModel()->getSceneInfo();
    EXPECT_EQ(labelText(scene->getLabelTime()), info->getDescriptionForInfo(kGameSceneInfoRemainingTime));
    EXPECT_EQ(labelText(scene->getLabelTaskInfo()), info->getDescriptionForInfo(kGameSceneInfoProgress));
    EXPECT_GE(flow->gameUpdates, 1);
}

} // namespace
