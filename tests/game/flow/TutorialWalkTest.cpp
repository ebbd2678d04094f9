// A fresh account walks the main tutorial: the splash signs up a new player, the home menu
// starts the tutorial, its tips and spotlights lead into the first stage, the battle scene
// pauses for a tip and teaches its five moves with its overlays, the heroes win the stage,
// the winner's texts follow, and the tutorial waits for the second battle on the home menu;
// every step that is stored reaches the server.
#include "BattleFlowTestSupport.h"
#include "Battle/BattleGuideControls.h"
#include "Battle/Character.h"
#include "Battle/GameLayer.h"
#include "Battle/Team.h"
#include "Flow/GuideFocusObject.h"
#include "Flow/GuideManager.h"
#include "UI/LoadingMenu.h"
#include "Flow/MainMenu.h"
#include "Flow/StartMenu.h"
#include "misc_nodes/CCRenderTexture.h"
#include "UI/GuideSpotLightControl.h"

using namespace cc;
using namespace flowtest;

namespace {

// The main tutorial's texts: a welcome, a spotlight on the first stage (location 20), a
// tip, a spotlight on its fight button (21), the tip shown in the paused battle; one text
// for the winner and one before the second stage.
const char* const kGuide = R"(
Pass1_Before_Table = {
  {type = 1, text = "Welcome"},
  {type = 2, text = "Open the first stage", location = 20},
  {type = 1, text = "Your heroes strike by themselves"},
  {type = 2, text = "Fight", location = 21},
  {type = 1, text = "Swipe to lead the line"},
}
Pass1_Succeed_Table = {{type = 1, text = "Well fought"}}
Pass2_Before_Table = {{type = 1, text = "The second stage awaits"}}
)";

// A screen of the campaign with a node the tutorial points at.
struct StageScreen : GuideFocusObject {};

class TutorialWalkTest : public PlayedBattleTest {
protected:
    // The uploaded steps, in order.
    std::vector<int> uploads() const
    {
        std::vector<int> steps;
        for (const testsupport::RecordedRequest& request : server->requests()) {
            Json::Value body;
            if (request.method == "PUT" && request.path == api("accounts/77/guide") && QuvJson::parse(request.body, body))
                steps.push_back(QuvJson::intOf(body, "step"));
        }
        return steps;
    }

    // One finger across the window, in design points.
    void swipe(float dx, float dy)
    {
        CCRefPtr<CCTouch> touch = touchDown(320, 480);
        touchMove(touch.get(), 320 + dx, 480 + dy);
        touchUp(touch.get());
    }

    // Frames until the battle scene shows a tutorial overlay (at most 5 s).
    CCNode* nextOverlay()
    {
        GameScene* scene = SceneManager::sharedManager()->currentGameScene();
        for (int frame = 0; frame < 300 && scene && !scene->getGuideOverlay(); ++frame)
            tick(1.0f / 60);
        return scene ? scene->getGuideOverlay() : nullptr;
    }
};

TEST_F(TutorialWalkTest, FreshAccountWalksTheMainTutorial)
{
    write("guide.lua", kGuide);
    // The enemies stand where the line arrives after the taught swipes.
    write("QUV_Level_1_1.lua", twoEnemyStage(1, CCPoint(430, 800)));
    restartServer();
    reply("POST", "signin/ios", HttpReply::json(404, "{}"));
    reply("POST", "nicknames", HttpReply::json(200, R"({"nickname": "Drawn"})"));
    reply("POST", "signup/ios", HttpReply::json(200, R"({"uid": 77, "nickname": "Drawn"})"));
    reply("GET", "players", HttpReply::json(200, R"({"level": 1, "golds": 0, "silvers": 0, "powers": 30,
        "characters": [{"uid": 1001, "model_id": 11, "level": 1, "experience": 0, "quality": 1, "quality_level": 0},
                       {"uid": 1002, "model_id": 12, "level": 1, "experience": 0, "quality": 1, "quality_level": 0}],
        "characters_sequence": [1001, 1002]})"));
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    reply("PUT", "accounts/77/guide", HttpReply::empty(204));
    reply("POST", "anabasis", HttpReply::json(200, R"({"uid": 124, "loots": []})"));
    reply("DELETE", "anabasis/124", HttpReply::json(200, R"({"coppers": 300, "golds": 0, "powers": 24, "level": 1,
        "prestige": 5, "pills": 0, "friend": 0, "force": 400, "anabasis": {"status": "perfect"},
        "awards": {"coppers": {"fight": 20, "section": 30},
        "stuffs": {"characters": [], "equipments": [], "souls": [], "pieces": []}}})"));
    reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));

    // Sign-up of a new player: a hero chosen, a name drawn, the start.
    SplashLoadingView* splash = splashLoaded();
    ASSERT_NE(splash, nullptr);
    splash->startLogin();
    deliverAll();
    StartMenu* start = currentMenu<StartMenu>();
    ASSERT_NE(start, nullptr);
    start->onMenuItem(start->getHeroMenuItems()[0]);
    start->onRandomName(nullptr);
    deliverAll();
    start->onStart(nullptr);
    deliverAll();
    ASSERT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(account()->m_HeroFightOrder.size(), 2u);
    EXPECT_EQ(tipText(), "Welcome");
    EXPECT_EQ(uploads(), std::vector<int>({0}));
    EXPECT_FALSE(lastUpload().second);

    confirmTip();
    EXPECT_EQ(GuideManager::getCurrentSpotLightLocation(), 20);
    StageScreen screen;
    CCRefPtr<CCNode> stage(CCNode::create()), fight(CCNode::create());
    screen.registerFocusNodeForLoationType(stage.get(), 20);
    ASSERT_NE(guide()->getSpotLight(), nullptr);
    EXPECT_EQ(guide()->getSpotLight()->getHighlightNode(), stage.get());
    screen.focusLocationEventDidHandled(20);
    EXPECT_EQ(tipText(), "Your heroes strike by themselves");
    confirmTip();
    screen.registerFocusNodeForLoationType(fight.get(), 21);
    EXPECT_EQ(guide()->getSpotLight()->getHighlightNode(), fight.get());
    // The fight button: the tutorial waits for the battle scene while the stage opens.
    screen.focusLocationEventDidHandled(21);
    EXPECT_EQ(model()->m_Step, 4);
    EXPECT_EQ(guide()->getTip(), nullptr);
    flow()->startLevel(1, 1, 0);
    GameLayer* field = builtField();
    ASSERT_NE(field, nullptr);
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    tick(1.0f / 60);
    tick(1.0f / 60);
    EXPECT_EQ(tipText(), "Swipe to lead the line") << "the tip over the entered battle";
    EXPECT_TRUE(scene->isPaused());
    confirmTip();
    EXPECT_EQ(model()->m_Step, 10000);
    EXPECT_FALSE(scene->isPaused());

    // The five moves, each over the paused battle.
    ASSERT_NE(dynamic_cast<BattleGuideSlideRightControl*>(nextOverlay()), nullptr);
    swipe(40, 0);
    ASSERT_NE(dynamic_cast<BattleGuideSlideUpControl*>(nextOverlay()), nullptr);
    swipe(0, 40);
    for (int lesson = 0; lesson < 3; ++lesson) {
        ASSERT_NE(dynamic_cast<BattleGuideTapControl*>(nextOverlay()), nullptr) << lesson;
        tap(200, 150);
    }
    tick(0.1f);
    EXPECT_EQ(model()->m_Step, 99) << "the lessons learnt, the tutorial waits for the result";
    EXPECT_TRUE(scene->getSlideLayer()->isTouchEnabled()) << "the player steers from now on";

    // The heroes win the stage; the won reply moves the tutorial on over the victory panel.
    ASSERT_TRUE(playUntilResult(30)) << "the battle never ended";
    EXPECT_EQ(opened, std::vector<std::string>({"victory"}));
    EXPECT_EQ(QuvJson::stringOf(body("DELETE", "anabasis/124"), "result"), "perfect");
    EXPECT_EQ(account()->m_TongqianAmount, 300u);
    EXPECT_EQ(uploads(), std::vector<int>({0, 1, 3, 5, 200}));
    EXPECT_EQ(tipText(), "Well fought");

    // The after-battle view under the panel: the field's last frame, greyed.
    BattleCompleteLoadingMenu* after = currentMenu<BattleCompleteLoadingMenu>();
    ASSERT_NE(after, nullptr);
    render(SceneManager::sharedManager()->getMainScene());
    const testsupport::Pixel ground = readPixel(100, 300);
    EXPECT_TRUE(ground.r > ground.g && ground.g > ground.b && ground.r < 70 && ground.b > 10)
        << "the brown ground (90, 60, 30) dimmed: " << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);

    confirmTip();
    EXPECT_EQ(tipText(), "The second stage awaits");
    confirmTip();
    EXPECT_EQ(uploads(), std::vector<int>({0, 1, 3, 5, 200, 201, 1000, 1001}));
    EXPECT_EQ(model()->m_Step, 1099) << "waiting for the second battle";
    EXPECT_FALSE(model()->m_MainFinished);
    EXPECT_FALSE(guide()->isAllGuideFinished());

    // The victory panel's close: home at the stage's chapter.
    flow()->levelCompleteMenuSelectClose();
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(opened.back(), "stage table 1/0");
    EXPECT_EQ(music(), 10);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
