// The tutorial: resuming a stored step, the main tutorial's tips and battles, the feature
// tutorials, and the spotlight that follows the node a screen offers.
#include <algorithm>

#include "FlowTestSupport.h"
#include "Flow/GuideFocusObject.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideManager.h"
#include "Flow/GuideModel.h"
#include "Flow/IBattleScene.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Flow/SystemMenuControl.h"
#include "Helper/QuvJson.h"
#include "Network/NetworkError.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/GuideSpotLightControl.h"

using namespace cc;
using namespace flowtest;

namespace {

// The battle scene as the tutorial drives it.
struct RecordingBattle : IBattleScene {
    std::vector<std::string> calls;
    void pauseGameScene() override { calls.push_back("pause"); }
    void resumeGameScene() override { calls.push_back("resume"); }
    void startBattleGuide() override { calls.push_back("battle guide"); }
    bool isOutcomeDecided() const override { return outcomeDecided; }
    bool outcomeDecided = false;
};

// A screen part that offers nodes to the spotlight.
struct Screen : GuideFocusObject {};

// `count` tips of one script table, texts "<prefix> <index>".
std::string tips(const char* table, const char* prefix, int count)
{
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += "{type = 1, text = \"" + std::string(prefix) + " " + std::to_string(i) + "\"}, ";
    return std::string(table) + " = {" + rows + "}\n";
}

class GuideTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        answerHomeRequests();
        reply("PUT", "accounts/77/guide", HttpReply::empty(204));
        data()->m_GameAchievement->m_PlayerId = 77;
        recordScreens();
        runMainScene();
        IBattleScene::setCurrent(&battle);
    }
    void TearDown() override
    {
        IBattleScene::setCurrent(nullptr);
        FlowTest::TearDown();
    }

    void writeGuide(const std::string& script) { write("guide.lua", script); }
    RecordingBattle battle;
};

// A stored step resumes at a safe point of its range.
TEST_F(GuideTest, StoredStepsResumeAtASafePointOfTheirRange)
{
    writeGuide(tips("Pass1_Succeed_Table", "win1", 10) + tips("Pass2_Succeed_Table", "win2", 10) +
               tips("Pass3_Succeed_Table", "win3", 10) + tips("Jwc_Guide_Table", "arena", 3));
    const struct {
        int stored;
        bool finished;
        int resumed;
        bool extraIdle;
    } cases[] = {{250, false, 205, false},  {1203, false, 1201, false}, {1500, false, 1502, false},
                 {19999, true, 19999, false}, {31500, true, 31000, false}, {31999, true, 31999, true}};
    for (const auto& c : cases) {
        model()->reset();
        model()->m_Step = c.stored;
        model()->m_MainFinished = c.finished;
        guide()->playGuide();
        EXPECT_EQ(model()->m_Step, c.resumed) << c.stored;
        EXPECT_EQ(model()->m_ExtraIdle, c.extraIdle) << c.stored;
    }
}

// A step the server says it stored (204) is held as sent; any other answer of done, a
// reply the tutorial does not read, has the record fetched at once, as any action whose
// reply nobody applied.
TEST_F(GuideTest, AStepUploadAnsweredOtherwiseThanStoredHasTheRecordFetched)
{
    const struct {
        const char* name;
        HttpReply answer;
        int fetched;
    } cases[] = {
        {"stored", HttpReply::empty(204), 0},
        {"a reply of 200", HttpReply::json(200, R"({"step": 3, "finish": false})"), 1},
        {"a reply of 201", HttpReply::json(201, "{}"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshServer();
        answerHomeRequests();
        reply("PUT", "accounts/77/guide", c.answer);
        reply("GET", "players", HttpReply::json(200, R"({"golds": 5})"));
        model()->m_Step = 3;
        guide()->uploadGuideInfo();
        deliverAll();
        const std::vector<std::string> requests = sent();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET players"), c.fetched);
        EXPECT_FALSE(flow()->isServerStateStale(~0u));
    }
}

// The first tutorial battle: tips lead into it, the battle pauses at step 4 and resumes at
// 5, the in-battle tutorial starts when the list is used up, and the battle's result
// moves on to the winner's texts.
TEST_F(GuideTest, MainTutorialLeadsThroughTheFirstBattle)
{
    writeGuide(tips("Pass1_Before_Table", "before", 5) + tips("Pass1_Succeed_Table", "won", 2));
    guide()->playGuide();
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);  // the tutorial starts on the home menu
    EXPECT_EQ(tipText(), "before 0");
    for (int step = 1; step <= 4; ++step) {
        confirmTip();
        EXPECT_EQ(tipText(), "before " + std::to_string(step));
        EXPECT_EQ(lastUpload().first, step);
    }
    EXPECT_EQ(battle.calls, std::vector<std::string>({"pause"}));
    confirmTip();  // step 5: no sixth item
    EXPECT_EQ(model()->m_Step, 10000);
    EXPECT_EQ(battle.calls, std::vector<std::string>({"pause", "resume", "battle guide"}));

    GuideManager::slideGuideDidFinished();
    EXPECT_EQ(model()->m_Step, 99);  // waiting for the battle's result
    EXPECT_TRUE(guide()->shouldContinueGuideAfterFight(1, 1, 0, true));
    guide()->continueGuideAfterFight(1, 1, 0, true);
    deliverAll();
    EXPECT_EQ(lastUpload().first, 200);
    EXPECT_EQ(tipText(), "won 0");
    confirmTip();
    confirmTip();
    // The winner's texts used up: the second battle's range, uploaded.
    EXPECT_EQ(lastUpload().first, 1000);
}

// The tutorial's pause at step 4 holds a battle still being fought, not one playing out its
// end, which a pause would freeze.
TEST_F(GuideTest, StepFourPausesOnlyABattleStillFought)
{
    writeGuide(tips("Pass1_Before_Table", "before", 5));
    for (bool decided : {false, true}) {
        battle.calls.clear();
        battle.outcomeDecided = decided;
        model()->m_Step = 4;
        GuideManager::repondToGameSceneEnterEvent();
        EXPECT_EQ(tipText(), "before 4");
        EXPECT_EQ(battle.calls, decided ? std::vector<std::string>() : std::vector<std::string>({"pause"})) << decided;
        confirmTip();
        EXPECT_EQ(battle.calls.back(), "battle guide");
    }
}

TEST_F(GuideTest, LostSecondBattleShowsTheLosersTextsThenWaitsAgain)
{
    writeGuide(tips("Pass2_Fail_Table", "lost", 2));
    model()->m_Step = 1099;
    guide()->continueGuideAfterFight(1, 2, 0, false);
    deliverAll();
    EXPECT_EQ(model()->m_Step, 1100);
    EXPECT_EQ(tipText(), "lost 0");
    confirmTip();
    EXPECT_EQ(tipText(), "lost 1");
    confirmTip();
    EXPECT_EQ(model()->m_Step, 1099);
}

TEST_F(GuideTest, FinishedMeansNoTutorialRuns)
{
    const struct {
        int step;
        bool mainFinished;
        bool finished;
    } cases[] = {{500, false, false},  {19999, true, true}, {30500, true, false},
                 {31999, true, true},  {35000, true, true}, {20999, false, true}};
    for (const auto& c : cases) {
        model()->m_Step = c.step;
        model()->m_MainFinished = c.mainFinished;
        EXPECT_EQ(guide()->isAllGuideFinished(), c.finished) << c.step;
    }
}

// Feature tutorials start at the level that opens them and end on their marker.
TEST_F(GuideTest, FeatureTutorialsFollowThePlayersLevel)
{
    write("open.lua", "Function_Open_Table = {{level = 12, functions = 5}, {level = 20, functions = 2}}");
    data()->m_GameConfig->m_ScriptConfig.loadConfig();
    writeGuide(tips("Ggzj_Guide_Table", "ladder", 1) + tips("Jwc_Guide_Table", "arena", 1));
    model()->m_Step = 19999;
    model()->m_MainFinished = true;
    GameAchievement* account = data()->m_GameAchievement;

    account->m_PlayerLevel = 13;  // opens nothing
    account->m_PlayerLevelUp = true;
    const size_t before = requestsSoFar();
    guide()->updateExtraGuideAfterPlayerLevelUp();
    EXPECT_TRUE(model()->m_ExtraIdle);
    EXPECT_EQ(sentSince(before), std::vector<std::string>());

    account->m_PlayerLevel = 12;
    account->m_PlayerLevelUp = true;
    guide()->updateExtraGuideAfterPlayerLevelUp();
    deliverAll();
    EXPECT_EQ(lastUpload().first, 30000);
    EXPECT_EQ(tipText(), "ladder 0");
    EXPECT_TRUE(GuideManager::isInJingyingGuide());
    EXPECT_FALSE(guide()->isAllGuideFinished());
    // The level-up is used up: the next result menu does not start it again.
    EXPECT_FALSE(account->m_PlayerLevelUp);

    // Skipping the ladder's tutorial moves on to the arena's.
    guide()->getTip()->removeFromParent();
    GuideManager::skipJingyingGuide();
    deliverAll();
    EXPECT_EQ(lastUpload().first, 31000);
    EXPECT_EQ(tipText(), "arena 0");
    confirmTip();
    EXPECT_EQ(model()->m_Step, 31999);
    EXPECT_TRUE(model()->m_ExtraIdle);
    EXPECT_TRUE(guide()->isAllGuideFinished());
}

// A spotlight waits for its node; a screen that offers it later moves the spotlight
// onto it; taps elsewhere are ignored; using the node moves the tutorial on.
TEST_F(GuideTest, SpotlightFollowsTheNodeAScreenOffers)
{
    writeGuide("Pass1_Before_Table = {{type = 2, text = \"tap the hero\", location = 15}, {type = 0}}\n");
    model()->m_Step = 0;
    GuideManager::isGuideFinished();
    guide()->playGuide();
    GuideSpotLightControl* spot = guide()->getSpotLight();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->getHighlightNode(), nullptr);
    EXPECT_EQ(GuideManager::getCurrentSpotLightLocation(), 15);

    CCRefPtr<CCNode> hero(CCNode::create()), other(CCNode::create());
    hero->setContentSize(CCSize(40, 40));
    {
        Screen screen;
        screen.registerFocusNodeForLoationType(hero.get(), 15);
        EXPECT_EQ(spot->getHighlightNode(), hero.get());
        EXPECT_TRUE(screen.shouldIgnoreNodeEvent(other.get()));
        EXPECT_FALSE(screen.shouldIgnoreNodeEvent(hero.get()));
        EXPECT_EQ(screen.getFocusNodeLocationType(hero.get()), 15);
        screen.focusLocationEventDidHandled(15);
        EXPECT_EQ(guide()->getSpotLight(), nullptr);
        // The next item shows nothing: the tutorial waits at its step.
        EXPECT_EQ(model()->m_Step, 1);
        EXPECT_EQ(guide()->getTip(), nullptr);
    }
    // A screen that goes takes its nodes out of the model.
    EXPECT_EQ(GuideManager::getFocusNodeForGuideLocation(15), nullptr);
}

// Another place the tutorial knows, used while a step waits for its node, is not the
// step's: the step that lights the home's heroes button waits on the campaign's map, the
// player comes home by the bar's home button, and the step's spotlight, still there,
// lights the heroes button as the home shows it.
TEST_F(GuideTest, AnotherPlaceUsedLeavesTheStepsSpotlight)
{
    writeGuide("Pass1_Before_Table = {{type = 2, text = \"tap the heroes\", location = 15}, {type = 0}}\n");
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    home->onSystemMenuItem(home->getSystemMenu(), SystemMenuItem::kCampaign);
    settle();
    ASSERT_FALSE(home->showsHome());
    model()->m_Step = 0;
    guide()->continueGuide();
    ASSERT_NE(guide()->getSpotLight(), nullptr);
    tick(GuideSpotLightControl::kOpeningTime + 0.1f);
    ASSERT_FALSE(guide()->getSpotLight()->isLit());
    ASSERT_FALSE(guide()->getSpotLight()->holdsTouches());

    CCMenuItemImage* homeButton = home->getSystemMenu()->itemFor(SystemMenuItem::kHome);
    ASSERT_NE(homeButton, nullptr);
    ASSERT_EQ(home->getSystemMenu()->getFocusNodeLocationType(homeButton->getNormalImage()), 1);
    home->getSystemMenu()->onSystemPanelItem(homeButton);
    settle();
    ASSERT_TRUE(home->showsHome());
    EXPECT_EQ(model()->m_Step, 0);
    EXPECT_EQ(GuideManager::getCurrentSpotLightLocation(), 15);
    GuideSpotLightControl* spot = guide()->getSpotLight();
    ASSERT_NE(spot, nullptr) << "the step's spotlight went with another place";
    CCMenuItemImage* heroes = home->getMainMenuControl()->itemFor(MainMenuControlItem::kHero);
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(spot->getHighlightNode(), heroes->getNormalImage());
    EXPECT_TRUE(spot->isLit());
    EXPECT_TRUE(home->getSystemMenu()->shouldIgnoreNodeEvent(homeButton->getNormalImage()));
}

// A recruit's way points at a hero ready to join: the team's empty place, then the hero's
// button. When the account holds none as the way reaches it (the server gave one while
// the client was not told, or placed it in the team already), the player record is
// fetched: a hero ready in it keeps the way, its place offered to the spotlight as the team
// shows the record; none leaves the way for the next stage's, whose spotlight is on a
// button that answers, not on nothing.
class RecruitWayTest : public GuideTest {
protected:
    void SetUp() override
    {
        GuideTest::SetUp();
        writeGuide("Pass2_Succeed_Table = {{type = 2, text = \"confirm\", location = 8}, {type = 2, text = \"home\", location = 1},"
                   " {type = 2, text = \"slot\", location = 26}, {type = 2, text = \"join\", location = 11}}\n"
                   "Pass3_Before_Table = {{type = 2, text = \"campaign\", location = 2}}\n");
        loadTables();
    }

    static HttpReply record(bool withRecruit)
    {
        const std::string hero = R"(, "model_id": 11, "level": 1, "experience": 0, "quality": 2, "quality_level": 0})";
        const std::string recruit = R"(, "model_id": 12, "level": 1, "experience": 0, "quality": 2, "quality_level": 0})";
        return HttpReply::json(200, R"({"level": 1, "characters": [{"uid": 1001)" + hero +
                                        (withRecruit ? R"(, {"uid": 1002)" + recruit : std::string()) +
                                        R"(], "characters_sequence": [1001]})");
    }

    // At the recruit's empty place, with no hero of the account ready to join; the records
    // fetched for it answered as given, in turn, and the first fetch's answer delivered
    // unless told not to.
    void reachTheEmptyPlace(std::vector<HttpReply> fetched, bool delivered = true)
    {
        freshServer();
        answerHomeRequests();
        reply("PUT", "accounts/77/guide", HttpReply::empty(204));
        for (HttpReply& answer : fetched)
            reply("GET", "players", std::move(answer));
        data()->deleteHeroes({1001, 1002});
        data()->m_GameAchievement->m_HeroFightOrder.clear();
        CharacterAttribute* fighting = data()->addHero(1001, 11, 1, 2, 0);
        ASSERT_NE(fighting, nullptr);
        data()->m_GameAchievement->appendFightHero(fighting);
        model()->m_MainFinished = false;
        model()->m_Step = 1201;
        guide()->continueGuide();
        ASSERT_NE(guide()->getSpotLight(), nullptr);
        // Home, tapped on the system bar when it shows (its button then offers itself no more).
        if (CCMenuItemImage* button = homeButton())
            currentMenu<MainMenu>()->getSystemMenu()->onSystemPanelItem(button);
        else
            guide()->locationEventDidHandled(1);
        EXPECT_EQ(model()->m_Step, 1202);
        if (!delivered)
            return;
        deliverAll();
        EXPECT_EQ(lastRequest("GET", "players").method, "GET") << "the record is fetched";
    }

    // Every way the tutorial is called on while it may wait: a battle scene entered, a
    // draw's effect dismissed, the foreground, a result menu closed at a level-up that
    // opens a feature, a battle that never opened, a home menu entered.
    struct Caller {
        const char* what;
        std::function<void()> call;
    };
    std::vector<Caller> tutorialCallers()
    {
        write("open.lua", "Function_Open_Table = {{level = 2, functions = 5}}");
        data()->m_GameConfig->m_ScriptConfig.loadConfig();
        return {
            {"a battle scene entered", [] { GuideManager::repondToGameSceneEnterEvent(); }},
            {"a draw's effect dismissed", [] { GuideManager::respondToShenjiangOneFinishEvent(); }},
            {"the foreground",
             [this] {
                 flow()->respondToApplicationWillEnterForegroundEvent();
                 deliverAll();
             }},
            {"a result menu closed at a level-up",
             [] {
                 data()->m_GameAchievement->m_PlayerLevel = 2;
                 data()->m_GameAchievement->m_PlayerLevelUp = true;
                 flow()->levelCompleteMenuSelectClose();
             }},
            {"a battle that never opened",
             [this] {
                 reply("POST", "anabasis", HttpReply::closeWithoutAnswer());
                 flow()->startLevel(1, 2, 0);
                 deliverAll();
             }},
            {"a home menu entered", [this] { openHome(); }},
        };
    }

    // Another request the server answers.
    void serverAnswers()
    {
        reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
        flow()->loadServerGonggao(false);
        deliverAll();
    }

    static CCMenuItemImage* homeButton()
    {
        MainMenu* home = flow()->isHomeMenuShowing() ? currentMenu<MainMenu>() : nullptr;
        return home && home->getSystemMenu() ? home->getSystemMenu()->itemFor(SystemMenuItem::kHome) : nullptr;
    }

    std::string spotlightWords() const
    {
        GuideSpotLightControl* spot = guide()->getSpotLight();
        return spot ? spot->getHintLabel()->getString() : "";
    }
};

TEST_F(RecruitWayTest, ARecruitsWayWithoutItsHeroFetchesTheRecordAndGoesOnFromIt)
{
    const struct {
        const char* what;
        bool withRecruit;
        int step;
        const char* words;
    } cases[] = {{"the record holds the recruit", true, 1202, "slot"}, {"the record holds none", false, 1300, "campaign"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(reachTheEmptyPlace({record(c.withRecruit)}));
        EXPECT_EQ(model()->m_Step, c.step);
        EXPECT_EQ(spotlightWords(), c.words);
        EXPECT_EQ(lastUpload().first, c.step == 1300 ? 1300 : -1);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
    }
}

// A fetch that finds no server leaves the way where it was: no spotlight takes the touches
// meanwhile, no step past it is stored, and once the server answers again and the record
// comes, the way is led again from the home button (or left when the record holds no
// recruit), at once when the player is home, else when they next come home, whichever
// way (the bar's home button, a panel's own return, a home menu entered): a player on a
// panel of the home menu (the campaign's map, the rewards) is not taken from it.
TEST_F(RecruitWayTest, ARecruitsStepWaitsForTheRecordWhenItsFetchFindsNoServer)
{
    enum Where { kHome, kPanel, kRewards, kElsewhere };
    const struct {
        const char* what;
        bool withRecruit;
        Where where;  // the player as the record comes
        int step;
        const char* words;
        bool rewardsBefore;  // home by the rewards' own return before the record came
    } cases[] = {{"the recruit, home", true, kHome, 1201, "home", false},
                 {"the recruit, home by the rewards' return before it", true, kHome, 1201, "home", true},
                 {"the recruit, on the campaign's map", true, kPanel, 1201, "home", false},
                 {"the recruit, on the rewards", true, kRewards, 1201, "home", false},
                 {"the recruit, elsewhere", true, kElsewhere, 1201, "home", false},
                 {"no recruit, home", false, kHome, 1300, "campaign", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.where == kElsewhere)
            flow()->startStartMenu();
        else
            ASSERT_NE(openHome(), nullptr);
        tick(0.35f);
        ASSERT_NO_FATAL_FAILURE(reachTheEmptyPlace({HttpReply::closeWithoutAnswer(), record(c.withRecruit)}));
        // The player waited for the record under the busy indicator: told why it ended, as
        // a read (nothing may have gone through).
        EXPECT_EQ(alerts(), std::vector<std::string>{NetworkError::noAnswerWords(-2, false)});
        EXPECT_EQ(guide()->getSpotLight(), nullptr) << "every button answers";
        EXPECT_EQ(GuideManager::getCurrentSpotLightLocation(), 0);
        EXPECT_EQ(model()->m_Step, 1202);
        EXPECT_EQ(lastUpload().first, -1);
        dismissAlerts();
        MainMenu* home = currentMenu<MainMenu>();
        // The panel on top of the home menu's stack, shown.
        auto shownPanel = [home]() -> CCNode* {
            const std::vector<MainMenu::Group>& groups = home->getCurrentGroups();
            CCNode* top = groups.empty() || groups.back().empty() ? nullptr : groups.back().front().owner.get();
            return top && top->isVisible() ? top : nullptr;
        };
        CCWeakRef<CCNode> rewards;
        if (c.where == kPanel) {
            home->onSystemMenuItem(home->getSystemMenu(), SystemMenuItem::kCampaign);
            settle();
            ASSERT_FALSE(home->showsHome());
        } else if (c.where == kRewards || c.rewardsBefore) {
            home->onMainMenuControlSelectItem(home->getMainMenuControl(), MainMenuControlItem::kReward);
            settle();
            ASSERT_FALSE(home->showsHome());
            rewards.reset(shownPanel());
            ASSERT_NE(rewards.get(), nullptr);
            if (c.rewardsBefore) {
                home->popTransitionView();
                settle();
                ASSERT_TRUE(home->showsHome());
                EXPECT_EQ(guide()->getSpotLight(), nullptr);
            }
        }

        serverAnswers();
        tick(0.35f);
        if (c.where != kHome) {
            EXPECT_EQ(guide()->getSpotLight(), nullptr) << "no spotlight away from its screen";
            EXPECT_EQ(model()->m_Step, 1202);
        }
        if (c.where == kPanel) {
            EXPECT_EQ(currentMenu<MainMenu>(), home) << "taken from the panel";
            EXPECT_EQ(panelLog.empty() ? "" : panelLog.back(), "enter ChapterMapControl 0") << testing::PrintToString(panelLog);
            // Home, by the bar's home button.
            home->onSystemMenuItem(home->getSystemMenu(), SystemMenuItem::kHome);
            settle();
        } else if (c.where == kRewards) {
            // The rewards are pushed on the home menu itself, which stays the menu either way:
            // still on the rewards is their panel still shown on top of its stack.
            EXPECT_EQ(currentMenu<MainMenu>(), home);
            EXPECT_TRUE(rewards.get() && shownPanel() == rewards.get()) << "taken from the panel";
            // Home, by the panel's own return.
            home->popTransitionView();
            settle();
            ASSERT_TRUE(home->showsHome());
        } else if (c.where == kElsewhere) {
            ASSERT_NE(openHome(), nullptr);
        }
        tick(0.35f);
        EXPECT_EQ(model()->m_Step, c.step);
        EXPECT_EQ(spotlightWords(), c.words);
        // On a live button of the home menu shown now, not on nothing.
        ASSERT_NE(guide()->getSpotLight(), nullptr);
        if (c.step == 1201) {
            ASSERT_NE(homeButton(), nullptr);
            EXPECT_EQ(guide()->getSpotLight()->getHighlightNode(), homeButton()->getNormalImage());
        }
        EXPECT_NE(guide()->getSpotLight()->getHighlightNode(), nullptr);
        EXPECT_EQ(lastUpload().first, c.step == 1300 ? 1300 : -1);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
    }
}

// No spotlight holds the player without lighting its node: once a screen has had its
// opening, a spotlight is lit on its node's screen, lets every touch through, or is gone, and
// the buttons of the screens answer unless a lit spotlight points elsewhere.
void expectNothingHoldsThePlayer()
{
    GuideSpotLightControl* spot = GameLogicHandler::sharedHandler()->getGuideHandler()->getSpotLight();
    const bool lit = spot && spot->isLit();
    EXPECT_TRUE(!spot || lit || !spot->holdsTouches()) << "a spotlight on nothing takes the touches";
    Screen screen;
    CCRefPtr<CCNode> button(CCNode::create());
    EXPECT_EQ(screen.shouldIgnoreNodeEvent(button.get()), lit) << "buttons asleep under no light";
}

// While a recruit's way waits for the record (its fetch found no server), nothing but a home
// menu entered after the record came shows it: not a battle scene entered, a draw's effect
// dismissed, the foreground, a result menu closed at a level-up, a battle that never opened,
// nor a home menu entered before the record. Each leaves no spotlight, no focus, the step
// where it was and nothing stored past it; the record, once it comes, leads the way again
// from the home button.
TEST_F(RecruitWayTest, APausedWayIsShownByNoOtherCaller)
{
    ASSERT_NE(openHome(), nullptr);
    // Every fetch of the record finds no server, however often the server answers others.
    ASSERT_NO_FATAL_FAILURE(reachTheEmptyPlace({HttpReply::closeWithoutAnswer()}));
    dismissAlerts();
    for (const Caller& caller : tutorialCallers()) {
        SCOPED_TRACE(caller.what);
        caller.call();
        tick(GuideSpotLightControl::kOpeningTime + 0.1f);
        EXPECT_EQ(guide()->getSpotLight(), nullptr);
        EXPECT_EQ(GuideManager::getCurrentSpotLightLocation(), 0);
        EXPECT_EQ(model()->m_Step, 1202);
        EXPECT_EQ(lastUpload().first, -1);
        expectNothingHoldsThePlayer();
        dismissAlerts();
    }
    EXPECT_EQ(lastRequest("POST", "anabasis").method, "POST");

    // The record comes with the server's next answer.
    freshServer();
    answerHomeRequests();
    reply("GET", "players", record(true));
    serverAnswers();
    if (!flow()->isHomeMenuShowing()) {
        ASSERT_NE(openHome(), nullptr);
    }
    tick(0.35f);
    EXPECT_EQ(model()->m_Step, 1201);
    ASSERT_NE(guide()->getSpotLight(), nullptr);
    ASSERT_NE(homeButton(), nullptr);
    EXPECT_EQ(guide()->getSpotLight()->getHighlightNode(), homeButton()->getNormalImage());
    dismissAlerts();
}

// Every caller of the tutorial against every state it waits in (a recruit's way paused for
// the record, a tutorial battle's result awaited, a record awaited with the spotlight on a
// place no screen offers yet): none leaves the player held by a spotlight on nothing, and
// none moves the step (a battle that never opened leads back to the way to it, which this
// tutorial leaves empty).
TEST_F(RecruitWayTest, NoCallerInAnyWaitingStateHoldsThePlayer)
{
    enum State { kPausedWay, kBattleAwaited, kRecordAwaited };
    const struct {
        const char* what;
        State state;
        int step;
    } states[] = {{"a paused way", kPausedWay, 1202}, {"a battle awaited", kBattleAwaited, 1099},
                  {"a record awaited", kRecordAwaited, 1202}};
    for (const auto& state : states)
        for (const Caller& caller : tutorialCallers()) {
            SCOPED_TRACE(std::string(state.what) + ", " + caller.what);
            ASSERT_NE(openHome(), nullptr);
            // What the home menu's answers fetch again has come back from the last server.
            deliverAll();
            if (state.state == kPausedWay) {
                ASSERT_NO_FATAL_FAILURE(reachTheEmptyPlace({HttpReply::closeWithoutAnswer()}));
            } else if (state.state == kBattleAwaited) {
                freshServer();
                answerHomeRequests();
                reply("PUT", "accounts/77/guide", HttpReply::empty(204));
                model()->m_MainFinished = false;
                model()->m_Step = 1099;
            } else {
                ASSERT_NO_FATAL_FAILURE(reachTheEmptyPlace({HttpReply::closeWithoutAnswer()}, false));
                ASSERT_NE(guide()->getSpotLight(), nullptr);
            }
            dismissAlerts();
            caller.call();
            // Whatever the record's fetch finds meanwhile has come back.
            deliverAll();
            tick(GuideSpotLightControl::kOpeningTime + 0.1f);
            expectNothingHoldsThePlayer();
            EXPECT_EQ(model()->m_Step, state.step);
            dismissAlerts();
            guide()->forgetSession();
            model()->m_CurrentFocusLocation = 0;
        }
}

// Every place a tutorial step lights, on a screen that does not offer it: the spotlight
// lights nothing and, past the screen's opening, holds nothing; a recruit's place, with no
// hero ready and no server to fetch the record from, waits without one.
TEST_F(GuideTest, ASpotlightOnAPlaceTheScreenDoesNotOfferHoldsNothing)
{
    loadTables();
    const int places[] = {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 26, 29};
    for (int place : places) {
        SCOPED_TRACE(place);
        freshServer();
        reply("PUT", "accounts/77/guide", HttpReply::empty(204));
        reply("GET", "players", HttpReply::closeWithoutAnswer());
        writeGuide("Pass3_Succeed_Table = {{type = 2, text = \"here\", location = " + std::to_string(place) + "}}\n");
        flow()->startStartMenu();
        tick(0.35f);
        model()->m_MainFinished = false;
        model()->m_Step = 1500;
        guide()->continueGuide();
        EXPECT_NE(guide()->getSpotLight(), nullptr);
        deliverAll();
        tick(GuideSpotLightControl::kOpeningTime + 0.1f);
        GuideSpotLightControl* spot = guide()->getSpotLight();
        EXPECT_TRUE(!spot || !spot->isLit());
        expectNothingHoldsThePlayer();
        EXPECT_EQ(model()->m_Step, 1500);
        dismissAlerts();
        guide()->forgetSession();
        model()->m_CurrentFocusLocation = 0;
    }
}

// Signing out, or an account bound in its place, forgets a way that waited for the record:
// the next session's record leads nothing.
TEST_F(RecruitWayTest, ASignOutForgetsAWayWaitingForTheRecord)
{
    ASSERT_NE(openHome(), nullptr);
    ASSERT_NO_FATAL_FAILURE(reachTheEmptyPlace({HttpReply::closeWithoutAnswer(), record(true)}));
    dismissAlerts();
    flow()->logoutGame();
    model()->m_Step = 1202;
    model()->m_MainFinished = false;
    flow()->fetchServerStateAgain(ReplyReading::kPlayerRecord, true);
    deliverAll();
    ASSERT_NE(openHome(), nullptr);
    EXPECT_EQ(guide()->getSpotLight(), nullptr);
    EXPECT_EQ(model()->m_Step, 1202);
}

} // namespace
