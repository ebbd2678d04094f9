// From the splash to the home menu: preloading behind the splash, sign-in with the cached
// identity, the new-player menu and sign-up, and the replies of that road.
#include "FlowTestSupport.h"
#include "HostileReplies.h"
#include "Flow/GuideModel.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Flow/SplashLoadingView.h"
#include "Flow/StartMenu.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/LoginData.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "UI/MenuItemButton.h"

using namespace cc;
using namespace flowtest;

namespace {

const char* const kSignedIn = R"({"uid": 77, "nickname": "Lord"})";
const char* const kPlayerWithHero = R"({"level": 3, "golds": 500, "silvers": 20, "powers": 25, "prestige": 40,
    "characters": [{"uid": 1001, "model_id": 11, "level": 1, "experience": 0, "quality": 2, "quality_level": 0}]})";
const char* const kPlayerWithoutHero = R"({"level": 1, "characters": []})";
const char* const kFinishedGuide = R"({"step": 19999, "finish": true})";
const char* const kNoAnnouncements = R"({"announcements": []})";

class SignInTest : public FlowTest {
protected:
    // The server of an account that signs in and has a hero, up to the home menu.
    void answerExistingAccount()
    {
        reply("POST", "signin/ios", HttpReply::json(200, kSignedIn));
        reply("GET", "players", HttpReply::json(200, kPlayerWithHero));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        reply("GET", "accounts/77/guide", HttpReply::json(200, kFinishedGuide));
        reply("GET", "system/announcements", HttpReply::json(200, kNoAnnouncements));
        answerHomeRequests();
    }

    // The new-player menu shown, and a sign-up sent from it as "Moss" with the strategist
    // (model 11) and answered; null when the menu did not open.
    StartMenu* signUpAsMoss()
    {
        flow()->startStartMenu();
        StartMenu* start = currentMenu<StartMenu>();
        if (!start)
            return nullptr;
        start->onMenuItem(start->getHeroMenuItems()[0]);
        start->getEditBox()->setText("Moss");
        start->onStart(nullptr);
        deliverAll();
        return start;
    }

    // A sign-up refused because the account exists.
    static HttpReply accountExists()
    {
        return HttpReply::json(403, R"({"error": {"code": 403, "desc": "no",
                                        "sub_error": {"code": 4015, "desc": "exists"}}})");
    }

    // The splash's sign-in finds no account for this device: the new-player menu is next.
    void signInFindingNoAccount()
    {
        reply("POST", "signin/ios", HttpReply::json(404, "{}"));
        splashLoaded()->startLogin();
        deliverAll();
    }

    // Account 4242 ("Moss", with a hero, its tutorial done) found by signing in with this
    // device's identity, up to the home menu; the announcements are the caller's.
    void answerAccountMade()
    {
        reply("POST", "signin/ios", HttpReply::json(200, R"({"uid": 4242, "nickname": "Moss"})"));
        reply("GET", "players", HttpReply::json(200, kPlayerWithHero));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        reply("GET", "accounts/4242/guide", HttpReply::json(200, kFinishedGuide));
        answerHomeRequests();
    }

    int requestsTo(const std::string& methodAndPath) const
    {
        int count = 0;
        for (const std::string& request : sent())
            count += request == methodAndPath;
        return count;
    }
};

TEST_F(SignInTest, SplashPreloadsThenSignsInToTheHomeMenu)
{
    reply("GET", "anabasis",
          HttpReply::json(200, R"({"normal": [{"chapter": 1, "section": 2, "status": "perfect", "times": 2}],
                                  "hard": [{"chapter": 1, "section": 1, "status": "skip", "times": 1}]})"));
    reply("GET", "system/announcements",
          HttpReply::json(200, R"({"announcements": [{"title": "News", "content": ")" + fixtures::base64("Hello") + R"("}]})"));
    answerExistingAccount();
    recordScreens();

    flow()->startSplashLoadingView();
    m_SceneRunning = true;
    director->drawScene();
    EXPECT_EQ(director->getRunningScene(), SceneManager::sharedManager()->getMainScene());
    SplashLoadingView* splash = shown<SplashLoadingView>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getZOrder(), 1);
    EXPECT_EQ(data()->m_GameConfig->m_SystemConfig.m_BackgroundMusicID, 9);  // the login theme
    EXPECT_FALSE(splash->getStartMenuItem()->isVisible());
    EXPECT_STREQ(splash->getLoadingLabel()->getString(), "加载资源 0%");

    // The first sheet's step (the frame drawn above started its clock): one of nineteen.
    tick(1.0f / 60);
    EXPECT_TRUE(splash->getLoadingLabel()->isVisible());
    EXPECT_STREQ(splash->getLoadingLabel()->getString(), "加载资源 5%");
    EXPECT_FALSE(splash->getStartMenuItem()->isVisible());
    for (int frame = 0; frame < 40; ++frame)
        tick(1.0f / 60);
    EXPECT_FALSE(splash->getLoadingLabel()->isVisible());
    EXPECT_TRUE(splash->getStartMenuItem()->isVisible());
    EXPECT_TRUE(splash->getStartBackground()->isVisible());
    EXPECT_FALSE(splash->getLoginButton()->isVisible());
    // Nothing is asked of the server before the player starts.
    EXPECT_TRUE(sent().empty());

    tap(320, 200);  // the start item
    flow()->loginGame();
    deliverAll();
    tick(0.6f);  // the splash slides away

    EXPECT_EQ(requestsTo("POST signin/ios"), 1);
    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "signin/ios").body, body));
    EXPECT_EQ(QuvJson::stringOf(body, "uid"), data()->m_LoginData->getUid());
    EXPECT_EQ(shown<SplashLoadingView>(), nullptr);
    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr) << m_Log->text;
    EXPECT_EQ(SceneManager::sharedManager()->getHomeMenu(), home);
    EXPECT_EQ(data()->m_GameConfig->m_SystemConfig.m_BackgroundMusicID, 10);  // the home theme
    EXPECT_EQ(data()->m_GameAchievement->m_PlayerId, 77u);
    EXPECT_EQ(data()->m_GameAchievement->m_PlayerName, "Lord");
    EXPECT_TRUE(data()->m_GameAchievement->hasCharacter());
    EXPECT_EQ(data()->m_GameAchievement->getStageChallengeInfo(1, 2, 0).state, StageChallengeInfo::kStatePerfect);
    EXPECT_EQ(data()->m_GameAchievement->getStageChallengeInfo(1, 2, 0).count, 2);
    EXPECT_EQ(data()->m_GameAchievement->getStageChallengeInfo(1, 1, 1).state, StageChallengeInfo::kStateSkipped);
    EXPECT_EQ(opened, std::vector<std::string>({"HeroTeamControl", "announcements [News: Hello]"}));
    EXPECT_FALSE(flow()->isSigningIn());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_TRUE(alerts().empty());
}

// The splash's label steps through the nineteen loading steps (seventeen sheets, the
// animation list, the data) and nothing else: the battle's sounds and lists read after the
// data move it no further, and it hides when loading completes, a few frames after 100%.
TEST_F(SignInTest, SplashLabelFollowsTheNineteenLoadingSteps)
{
    flow()->startSplashLoadingView();
    m_SceneRunning = true;
    director->drawScene();
    SplashLoadingView* splash = shown<SplashLoadingView>();
    ASSERT_NE(splash, nullptr);
    CCLabelTTF* label = splash->getLoadingLabel();
    std::vector<std::string> texts = {label->getString()};
    int fullFrame = -1, hiddenFrame = -1;
    for (int frame = 0; frame < 60 && hiddenFrame < 0; ++frame) {
        tick(1.0f / 60);
        if (!label->isVisible())
            hiddenFrame = frame;
        else if (texts.back() != label->getString())
            texts.push_back(label->getString());
        if (fullFrame < 0 && texts.back() == "加载资源 100%")
            fullFrame = frame;
    }
    EXPECT_EQ(texts, std::vector<std::string>({"加载资源 0%", "加载资源 5%", "加载资源 10%", "加载资源 15%",
                                               "加载资源 21%", "加载资源 26%", "加载资源 31%", "加载资源 36%",
                                               "加载资源 42%", "加载资源 47%", "加载资源 52%", "加载资源 57%",
                                               "加载资源 63%", "加载资源 68%", "加载资源 73%", "加载资源 78%",
                                               "加载资源 84%", "加载资源 89%", "加载资源 94%", "加载资源 100%"}));
    ASSERT_GE(fullFrame, 0);
    ASSERT_GE(hiddenFrame, 0) << "loading never completed";
    // The battle's two animation lists and five atlases' lists, one a frame, come between.
    EXPECT_GT(hiddenFrame - fullFrame, 7);
    EXPECT_TRUE(splash->getStartMenuItem()->isVisible());
}

// Each ending of the sign-in road: the screen it leaves the player on and what it shows.
struct SignInOutcome {
    const char* what;
    int signInStatus;
    int playerStatus;
    const char* player;
    bool startMenu;
    std::vector<std::string> alerts;
};

const std::string kServerError = R"({"error": {"code": 500, "desc": "down", "sub_error": {"code": 7, "desc": "later"}}})";

void PrintTo(const SignInOutcome& outcome, std::ostream* out) { *out << outcome.what; }

class SignInOutcomeTest : public SignInTest, public ::testing::WithParamInterface<SignInOutcome> {};

TEST_P(SignInOutcomeTest, LeadsToItsScreen)
{
    const SignInOutcome& c = GetParam();
    reply("POST", "signin/ios", HttpReply::json(c.signInStatus, c.signInStatus == 200 ? kSignedIn : kServerError));
    reply("GET", "players", HttpReply::json(c.playerStatus, c.playerStatus == 200 ? c.player : kServerError));
    answerExistingAccount();
    SplashLoadingView* splash = splashLoaded();
    ASSERT_NE(splash, nullptr);
    splash->startLogin();
    deliverAll();
    tick(0.6f);
    EXPECT_EQ(currentMenu<StartMenu>() != nullptr, c.startMenu);
    EXPECT_EQ(shown<SplashLoadingView>() != nullptr, !c.startMenu);
    EXPECT_EQ(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_FALSE(flow()->isSigningIn());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    if (c.startMenu)
        return;
    // A failed road can be tried again at once.
    const size_t before = requestsSoFar();
    splash->startLogin();
    deliverAll();
    EXPECT_FALSE(sentSince(before).empty());
}

INSTANTIATE_TEST_SUITE_P(
    SignIn, SignInOutcomeTest,
    ::testing::Values(SignInOutcome{"no account", 404, 200, kPlayerWithHero, true, {}},
                      SignInOutcome{"refused", 500, 200, kPlayerWithHero, false, {"登陆失败\nlater\nNetworkError(500)"}},
                      SignInOutcome{"an account without heroes", 200, 200, kPlayerWithoutHero, true, {}},
                      // The account exists: the player stays at the splash to sign in again.
                      SignInOutcome{"player data failed", 200, 503, kPlayerWithHero, false,
                                    {"获取玩家成就失败\nlater\nNetworkError(503)"}}),
    [](const ::testing::TestParamInfo<SignInOutcome>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(SignInTest, FailedTutorialFetchSkipsTheMainTutorial)
{
    reply("GET", "accounts/77/guide",
          HttpReply::json(500, R"({"error": {"code": 1, "desc": "x", "sub_error": {"code": 9, "desc": "y"}}})"));
    answerExistingAccount();
    splashLoaded()->startLogin();
    deliverAll();
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 0);
    EXPECT_TRUE(GuideModel::sharedModel()->m_MainFinished);
    EXPECT_TRUE(logged("获取新手引导信息失败:500-9"));
}

TEST_F(SignInTest, NewPlayerChoosesAHeroAndANameThenSignsUp)
{
    reply("POST", "signin/ios", HttpReply::json(404, "{}"));
    reply("POST", "nicknames", HttpReply::json(200, R"({"nickname": "Drawn"})"));
    reply("POST", "signup/ios", HttpReply::json(200, R"({"uid": 77, "nickname": "Drawn"})"));
    reply("PUT", "accounts/77/guide", HttpReply::empty(204));
    answerExistingAccount();
    recordScreens();
    splashLoaded()->startLogin();
    deliverAll();
    StartMenu* start = currentMenu<StartMenu>();
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->getDescriptionLabel()->getString(), "选择英雄");

    // Checks before anything is sent.
    const size_t before = requestsSoFar();
    start->onStart(nullptr);
    EXPECT_EQ(hint(), "请选择英雄");
    const std::vector<CCMenuItemImage*>& heroes = start->getHeroMenuItems();
    ASSERT_EQ(heroes.size(), 3u);
    start->onMenuItem(heroes[1]);
    start->onMenuItem(heroes[2]);
    EXPECT_FALSE(heroes[1]->isSelected());
    EXPECT_TRUE(heroes[2]->isSelected());
    EXPECT_EQ(start->getSelectedHero(), StartMenu::kArcher);
    start->onStart(nullptr);
    EXPECT_EQ(hint(), "请输入名字");
    EXPECT_EQ(sentSince(before), std::vector<std::string>());

    start->onRandomName(nullptr);
    deliverAll();
    EXPECT_STREQ(start->getEditBox()->getText(), "Drawn");
    start->onStart(nullptr);
    deliverAll();

    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "signup/ios").body, body));
    EXPECT_EQ(QuvJson::stringOf(body, "nickname"), "Drawn");
    EXPECT_EQ(QuvJson::intOf(body, "character"), 13);
    EXPECT_EQ(QuvJson::stringOf(body, "uid"), data()->m_LoginData->getUid());
    // After sign-up: the home menu, the new player's tutorial step uploaded, the notices.
    EXPECT_NE(currentMenu<MainMenu>(), nullptr);
    ASSERT_TRUE(QuvJson::parse(lastRequest("PUT", "accounts/77/guide").body, body));
    EXPECT_EQ(QuvJson::intOf(body, "step"), 0);
    EXPECT_FALSE(QuvJson::boolOf(body, "finish"));
    EXPECT_EQ(requestsTo("GET system/announcements"), 1);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A refused sign-up or name draw shows the server's reason, and says what went wrong when
// it gave none: an answer that could not be read, or the failure with its code.
TEST_F(SignInTest, RefusedSignUpsAndDrawsShowTheServersReasons)
{
    reply("POST", "signin/ios", HttpReply::json(404, "{}"));
    answerExistingAccount();
    splashLoaded()->startLogin();
    deliverAll();
    StartMenu* start = currentMenu<StartMenu>();
    ASSERT_NE(start, nullptr);
    start->onMenuItem(start->getHeroMenuItems()[0]);
    start->getEditBox()->setText("  ");

    auto refusal = [](int status, int code, const char* text) {
        return HttpReply::json(status, "{\"error\": {\"code\": " + std::to_string(status) +
                                           ", \"desc\": \"no\", \"sub_error\": {\"code\": " + std::to_string(code) +
                                           ", \"desc\": \"" + text + "\"}}}");
    };
    const struct {
        HttpReply answer;
        std::string hint;
    } cases[] = {
        {refusal(403, 4014, "x"), "该用户名已存在!"},
        {refusal(403, 4022, "x"), "该昵称不符合法律法规和政策规定"},
        {refusal(403, 4999, "x"), ""},
        {refusal(500, 1, "server busy"), "server busy"},
        {HttpReply::empty(502), "请求失败\nNetworkError(502)"},
    };
    for (const auto& c : cases)
        reply("POST", "signup/ios", c.answer);
    for (const auto& c : cases) {
        HintControl::hideHint();
        start->onStart(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(currentMenu<StartMenu>(), start);
    }
    // A name of blanks is sent as it is; the server judges it.
    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "signup/ios").body, body));
    EXPECT_EQ(QuvJson::stringOf(body, "nickname"), "  ");
    EXPECT_EQ(QuvJson::intOf(body, "character"), 11);

    reply("POST", "nicknames", refusal(500, 3, "no names left"));
    reply("POST", "nicknames", HttpReply::json(200, R"({"nickname": )"));
    start->onRandomName(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "no names left");
    start->onRandomName(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_STREQ(start->getEditBox()->getText(), "  ");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A sign-up whose answer was lost made the account "Moss" with the strategist; the player,
// still on the new-player menu, starts again, under another name or hero or the same. The
// retry is refused as the account exists, which is not told: the sign-in that settles the
// account takes the player in. Once in, words name the account's name and hero when they
// are not what the player chose last, and nothing is said when they are. The sign-in meets
// the refusal in either order: brought by it, or brought first by another answer (a drawn
// name) and answered before it; a start tapped twice is refused twice, quietly. The words
// stay above the announcements that open after them, as they take the first touch.
TEST_F(SignInTest, ARetriedSignUpEntersTheAccountTheLostOneMadeAndSaysWhichItIs)
{
    const std::string madeBefore = "你的账户已在先前的注册中建立：主公名「Moss」，英雄「Hero 11」。这次的选择未被采用。";
    const struct {
        const char* what;
        const char* name;
        int hero;  // index on the menu: 0 is the strategist, model 11
        bool signedInFirst;
        int taps;
        bool told;
    } retries[] = {
        {"another name and hero, refused first", "Fern", 2, false, 1, true},
        {"another name and hero, signed in first", "Fern", 2, true, 1, true},
        {"another name, tapped twice", "Fern", 0, false, 2, true},
        {"the same name, another hero", "Moss", 1, true, 1, true},
        {"the same name and hero, refused first", "Moss", 0, false, 1, false},
        {"the same name and hero, signed in first", "Moss", 0, true, 2, false},
    };
    CCNode* announcements = nullptr;
    FlowScreens::shared().showAnnouncements = [&announcements](const GonggaoControlModel&) {
        announcements = CCNode::create();
        CCDirector::sharedDirector()->getRunningScene()->addChild(announcements, 10);  // as their popup
    };
    signInFindingNoAccount();
    for (const auto& retry : retries) {
        SCOPED_TRACE(retry.what);
        freshServer();
        data()->m_GameAchievement->m_PlayerId = 0;
        reply("POST", "signup/ios", HttpReply::closeWithoutAnswer());
        reply("POST", "signup/ios", accountExists());
        reply("POST", "nicknames", HttpReply::json(200, R"({"nickname": "Drawn"})"));
        answerAccountMade();
        reply("GET", "system/announcements",
              HttpReply::json(200, R"({"announcements": [{"title": "News", "content": ")" + fixtures::base64("Hi") + R"("}]})"));
        StartMenu* start = signUpAsMoss();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(flow()->isServerStateStale(ReplyReading::kAccount));
        dismissAlerts();

        if (retry.signedInFirst) {
            start->onRandomName(nullptr);
            deliverUntilSent("POST", "signin/ios");
        }
        start->onMenuItem(start->getHeroMenuItems()[retry.hero]);
        start->getEditBox()->setText(retry.name);
        for (int tap = 0; tap < retry.taps; ++tap)
            start->onStart(nullptr);
        deliverAll();

        EXPECT_EQ(requestsTo("POST signup/ios"), 1 + retry.taps);
        EXPECT_EQ(requestsTo("POST signin/ios"), 1);
        const std::vector<std::string> order = sent();
        const auto signIn = std::find(order.begin(), order.end(), "POST signin/ios");
        const auto firstRetry = std::find(std::find(order.begin(), order.end(), "POST signup/ios") + 1, order.end(),
                                          "POST signup/ios");
        EXPECT_EQ(signIn < firstRetry, retry.signedInFirst) << "one at a time: answered in the order they went out";
        EXPECT_EQ(hint(), "") << "the account is not told to exist: the player is taken into it";
        ASSERT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_EQ(data()->m_GameAchievement->m_PlayerId, 4242u);
        EXPECT_EQ(alerts(), retry.told ? std::vector<std::string>{madeBefore} : std::vector<std::string>{});
        CCNode* scene = CCDirector::sharedDirector()->getRunningScene();
        scene->sortAllChildren();
        ASSERT_NE(announcements, nullptr);
        const unsigned int announcementsDrawn = scene->getChildren()->indexOfObject(announcements);
        for (unsigned int i = 0; i < scene->getChildrenCount(); ++i) {
            if (dynamic_cast<AlertControl*>(scene->getChildren()->objectAtIndex(i))) {
                EXPECT_GT(i, announcementsDrawn) << "the words drawn over the announcements";
            }
        }
        announcements->removeFromParent();
        announcements = nullptr;
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
        HintControl::hideHint();
    }
}

// The start tapped twice before an answer: one sign-up makes the account and the other is
// refused as it exists. In either order of the answers the player enters the account once:
// the home opened once, its record and announcements fetched once, no sign-in, and no word
// that the account exists.
TEST_F(SignInTest, TwoSignUpsInFlightEnterTheAccountOnce)
{
    const HttpReply made = HttpReply::json(200, R"({"uid": 4242, "nickname": "Moss"})");
    const HttpReply exists = accountExists();
    const struct {
        const char* what;
        HttpReply first, second;
    } orders[] = {{"made, then refused", made, exists}, {"refused, then made", exists, made}};
    int homesEntered = 0;
    struct HomeCount : CCObject {
        int* count = nullptr;
        void entered(CCObject*) { ++*count; }
    } home;
    home.count = &homesEntered;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &home, callfuncO_selector(HomeCount::entered), "quvevent_ui_will_enter_home_menu", nullptr);
    signInFindingNoAccount();
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        freshServer();
        homesEntered = 0;
        data()->m_GameAchievement->m_PlayerId = 0;
        reply("POST", "signup/ios", order.first);
        reply("POST", "signup/ios", order.second);
        answerAccountMade();
        reply("GET", "system/announcements", HttpReply::json(200, kNoAnnouncements));
        flow()->startStartMenu();
        StartMenu* start = currentMenu<StartMenu>();
        ASSERT_NE(start, nullptr);
        start->onMenuItem(start->getHeroMenuItems()[0]);
        start->getEditBox()->setText("Moss");
        start->onStart(nullptr);
        start->onStart(nullptr);
        deliverAll();

        EXPECT_EQ(requestsTo("POST signup/ios"), 2);
        EXPECT_EQ(requestsTo("POST signin/ios"), 0);
        EXPECT_EQ(requestsTo("GET players"), 1);
        EXPECT_EQ(requestsTo("GET system/announcements"), 1);
        EXPECT_EQ(homesEntered, 1);
        ASSERT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_EQ(data()->m_GameAchievement->m_PlayerId, 4242u);
        EXPECT_EQ(hint(), "");
        EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
        HintControl::hideHint();
    }
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&home);
}

} // namespace

namespace {

// An account made whose record could not be fetched then (its sign-up answered, or a lost
// one found by the sign-in): the player is left on the new-player menu, and a start there is
// refused as the account exists. That refusal signs in and takes the player into the account,
// with words naming it, where it used to be refused the same way until the game restarted.
TEST_F(SignInTest, ASignUpRefusedAsExistingEntersTheAccountWhoseRecordWasNotFetched)
{
    const char* const signedUp = R"({"uid": 4242, "nickname": "Moss"})";
    const struct {
        const char* what;
        HttpReply signUp;
        const char* failure;
    } made[] = {
        {"the sign-up answered", HttpReply::json(200, signedUp), "获取玩家成就失败，请重新登陆\nNetworkError(500)"},
        {"the sign-up lost, found by the sign-in", HttpReply::closeWithoutAnswer(),
         "获取玩家成就失败\nNetworkError(500)"},
    };
    signInFindingNoAccount();
    for (const auto& road : made) {
        SCOPED_TRACE(road.what);
        freshServer();
        data()->m_GameAchievement->m_PlayerId = 0;
        // The start refused as existing only the second time.
        reply("POST", "signup/ios", road.signUp);
        reply("POST", "signup/ios", accountExists());
        reply("POST", "nicknames", HttpReply::json(200, R"({"nickname": "Drawn"})"));
        reply("GET", "players", HttpReply::empty(500));
        answerAccountMade();
        reply("GET", "system/announcements", HttpReply::json(200, kNoAnnouncements));
        StartMenu* start = signUpAsMoss();
        ASSERT_NE(start, nullptr);
        start->onRandomName(nullptr);  // an answer that brings the lost sign-up's sign-in
        deliverAll();
        ASSERT_EQ(currentMenu<StartMenu>(), start);
        EXPECT_FALSE(flow()->isServerStateStale(ReplyReading::kAccount));
        const std::vector<std::string> failed = alerts();
        ASSERT_FALSE(failed.empty());
        EXPECT_EQ(failed.back(), road.failure);
        dismissAlerts();

        const int signInsBefore = requestsTo("POST signin/ios");
        start->onMenuItem(start->getHeroMenuItems()[2]);
        start->getEditBox()->setText("Fern");
        start->onStart(nullptr);
        deliverAll();

        EXPECT_EQ(requestsTo("POST signin/ios"), signInsBefore + 1);
        ASSERT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_EQ(data()->m_GameAchievement->m_PlayerId, 4242u);
        EXPECT_EQ(alerts(), std::vector<std::string>{
                                "你的账户已在先前的注册中建立：主公名「Moss」，英雄「Hero 11」。这次的选择未被采用。"});
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
        HintControl::hideHint();
    }
}

// A server that no longer serves this version refuses the sign-in: the splash's own failure
// says so in words, never a bare code.
TEST_F(SignInTest, ARefusedVersionIsToldInWords)
{
    reply("POST", "signin/ios", HttpReply::json(410, R"({"link": "https://example.org/new", "changelog": ["more"]})"));
    SplashLoadingView* splash = splashLoaded();
    ASSERT_NE(splash, nullptr);
    splash->startLogin();
    deliverAll();
    EXPECT_EQ(alerts(), std::vector<std::string>{"登陆失败\n这个版本的游戏已不再支持，请更新到新版本\nNetworkError(410)"});
    EXPECT_NE(shown<SplashLoadingView>(), nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A sign-up whose answer was lost, and the sign-in that looks for its account met by the
// gateway (told once, as a failure of the stale account is until it settles). The account
// then known, by a sign-up answered with it or by the sign-in reading it, nothing is stale:
// a record fetched after an action that meets the gateway later in the game is told again.
TEST_F(SignInTest, AFailureAfterTheStaleAccountIsKnownIsToldAgain)
{
    const std::string gatewayWords = std::string("\n无法连接服务器\n") + ReplyReading::kReadAgainWords + "\nNetworkError(503)";
    const struct {
        const char* what;
        bool signsUpAgain;  // or signs in on the server's next answer
    } roads[] = {{"a sign-up answered with the account", true}, {"the sign-in reading it", false}};
    signInFindingNoAccount();
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        freshServer();
        data()->m_GameAchievement->m_PlayerId = 0;
        const HttpReply account = HttpReply::json(200, R"({"uid": 4242, "nickname": "Moss"})");
        reply("POST", "signup/ios", HttpReply::closeWithoutAnswer());
        reply("POST", "signup/ios", account);
        reply("POST", "nicknames", HttpReply::json(200, R"({"nickname": "Drawn"})"));
        reply("POST", "signin/ios", HttpReply::empty(503));
        reply("POST", "signin/ios", account);
        reply("GET", "players", HttpReply::json(200, kPlayerWithHero));
        reply("GET", "players", HttpReply::empty(503));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        reply("GET", "accounts/4242/guide", HttpReply::json(200, kFinishedGuide));
        reply("PUT", "accounts/4242/guide", HttpReply::empty(204));
        reply("GET", "system/announcements", HttpReply::json(200, kNoAnnouncements));
        answerHomeRequests();
        StartMenu* start = signUpAsMoss();
        ASSERT_NE(start, nullptr);
        dismissAlerts();
        start->onRandomName(nullptr);  // an answer that brings the lost sign-up's sign-in
        deliverAll();
        EXPECT_EQ(alerts(), std::vector<std::string>{"登陆失败" + gatewayWords});
        ASSERT_TRUE(flow()->isServerStateStale(ReplyReading::kAccount));
        dismissAlerts();

        if (road.signsUpAgain)
            start->onStart(nullptr);
        else
            start->onRandomName(nullptr);
        deliverAll();
        ASSERT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_EQ(data()->m_GameAchievement->m_PlayerId, 4242u);
        EXPECT_FALSE(flow()->isServerStateStale(~0u));
        dismissAlerts();

        flow()->downloadGameAchievement();  // as after a claimed reward
        deliverAll();
        EXPECT_EQ(alerts(), std::vector<std::string>{"获取玩家成就失败" + gatewayWords});
        dismissAlerts();

        // Read at last on the server's next answer: nothing stale for the next road.
        freshServer();
        answerHomeRequests();
        reply("GET", "system/announcements", HttpReply::json(200, kNoAnnouncements));
        reply("GET", "players", HttpReply::json(200, kPlayerWithHero));
        flow()->loadServerGonggao(false);
        deliverAll();
        ASSERT_FALSE(flow()->isServerStateStale(~0u));
        dismissAlerts();
        HintControl::hideHint();
    }
}

// Coming back to the foreground restarts the frames; on the home menu it also fetches the
// player data once, under the busy indicator, and takes only the stamina from it.
TEST_F(SignInTest, ForegroundRefreshesTheStaminaOnlyOnTheHomeMenu)
{
    reply("GET", "players", HttpReply::json(200, R"({"powers": 21, "golds": 999, "level": 9})"));
    answerHomeRequests();
    loadTables();
    flow()->startSplashLoadingView();
    m_SceneRunning = true;
    director->drawScene();
    flow()->respondToApplicationDidEnterBackgroundEvent();
    flow()->respondToApplicationWillEnterForegroundEvent();
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 0);  // the splash: nothing

    data()->m_GameAchievement->setTongqianAmount(5);
    flow()->startHomeMenu();
    deliverAll();
    flow()->respondToApplicationWillEnterForegroundEvent();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 1);
    EXPECT_EQ(data()->m_GameAchievement->m_PowerValue, 21u);
    EXPECT_EQ(data()->m_GameAchievement->m_TongqianAmount, 5u);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A reload of the player data that cannot be read is refused with the usual alert and
// leaves the account whole: no hero, item or total is dropped before the new ones are read.
TEST_F(SignInTest, APlayerDataReloadThatCannotBeReadKeepsTheAccount)
{
    loadTables();
    loadEquipTable();
    runMainScene();
    GameAchievement* account = data()->m_GameAchievement;
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(data()->addHero(1001 + i, 11, 1, 2, 0), nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(data()->addEquip(2001 + i, 501, 1), nullptr);
    account->setTongqianAmount(500);
    account->setYuanbaoAmount(20);
    const auto heroes = [](size_t count) {
        return hostile::list(count, [](size_t i) {
            return "{\"uid\":" + std::to_string(i) + ",\"model_id\":11,\"level\":1}";
        });
    };
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"heroes of the wrong kind", R"({"golds": 1, "characters": {"uid": 1, "model_id": 11}})"},
        {"items of the wrong kind", R"({"golds": 1, "equipments": "all"})"},
        {"truncated", hostile::truncated(kPlayerWithHero)},
        {"nested past the reader's depth", hostile::nestedPastDepth()},
        {"150,000 heroes", "{\"golds\": 1, \"characters\": " + heroes(150000) + "}"},
        {"a million bare heroes", "{\"characters\": " + hostile::list(1000000, [](size_t) { return "{}"; }) + "}"},
    };
    for (const auto& c : cases)
        reply("GET", "players", HttpReply::json(200, c.body));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = loggedLines();
        flow()->downloadGameAchievement();
        deliverAll();
        // Told once: the record stays stale, fetched again when the server next answers.
        const std::vector<std::string> shownAlerts = alerts();
        ASSERT_EQ(shownAlerts.size(), &c == cases ? 1u : 0u);
        for (const std::string& shown : shownAlerts)
            EXPECT_EQ(shown, std::string("获取玩家成就失败\n") + ReplyReading::kUnreadableWords + "\n" +
                                 ReplyReading::kReadAgainWords + "\nNetworkError(200)");
        EXPECT_TRUE(flow()->isServerStateStale(ReplyReading::kPlayerRecord));
        EXPECT_EQ(account->m_Heroes.size(), 6u);
        EXPECT_EQ(account->m_Equips.size(), 4u);
        EXPECT_EQ(account->m_TongqianAmount, 500u);
        EXPECT_EQ(account->m_YuanbaoAmount, 20u);
        EXPECT_LE(loggedLines() - before, 10);
        dismissAlerts();
    }
}

TEST_F(SignInTest, AnnouncementsAreDecodedAndAnEmptyListIsQuietAfterSignIn)
{
    recordScreens();
    runMainScene();
    const std::string hello = fixtures::base64(std::string("Hello\0trailing", 14));
    reply("GET", "system/announcements",
          HttpReply::json(200, R"({"announcements": [{"title": "A", "content": ")" + hello +
                                   R"("}, {"title": "B", "content": ""}]})"));
    reply("GET", "system/announcements", HttpReply::json(200, kNoAnnouncements));
    reply("GET", "system/announcements", HttpReply::json(200, kNoAnnouncements));
    reply("GET", "system/announcements",
          HttpReply::json(503, R"({"error": {"code": 503, "desc": "x", "sub_error": {"code": 12, "desc": "y"}}})"));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(opened, std::vector<std::string>({"announcements [A: Hello] [B: ]"}));
    flow()->loadServerGonggao(false);  // as after sign-in: quiet
    deliverAll();
    EXPECT_EQ(hint(), "");
    flow()->loadServerGonggao(true);  // as from the settings
    deliverAll();
    EXPECT_EQ(hint(), "没有系统公告");
    flow()->loadServerGonggao(true);
    deliverAll();
    EXPECT_EQ(hint(), "获取公告失败503:12");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The campaign progress replaces every stage record: a stage missing from it has none. A
// reply with a list of the wrong kind is refused and replaces nothing.
TEST_F(SignInTest, CampaignProgressReplacesTheStageRecords)
{
    GameAchievement* account = data()->m_GameAchievement;
    account->getStageChallengeInfo(3, 3, 0).state = StageChallengeInfo::kStatePerfect;
    reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [{"chapter": 1, "section": 1, "status": "miss",
        "times": 1}], "hard": "not a list"})"));
    reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [{"chapter": 1, "section": 1, "status": "miss",
        "times": 1}, {"chapter": 1, "section": 2, "status": "odd", "times": 0}], "hard": []})"));
    // Fetched as the flow fetches them, whose own answer brings no fetch of what is stale.
    NetworkManager::sharedManager()->getPlayerAnabasisProgressData(flow())->setTellsServerAnswered(false);
    deliverAll();
    EXPECT_EQ(account->getStageChallengeInfo(3, 3, 0).state, StageChallengeInfo::kStatePerfect);
    EXPECT_FALSE(account->hasStageChallengeInfo(1, 1, 0));
    EXPECT_TRUE(logged("reply of campaign progress: \"hard\" is not a list"));
    NetworkManager::sharedManager()->getPlayerAnabasisProgressData(flow())->setTellsServerAnswered(false);
    deliverAll();
    EXPECT_FALSE(account->hasStageChallengeInfo(3, 3, 0));
    EXPECT_EQ(account->getStageChallengeInfo(1, 1, 0).state, StageChallengeInfo::kStateOpen);
    EXPECT_EQ(account->getStageChallengeInfo(1, 2, 0).state, StageChallengeInfo::kStateNone);
    EXPECT_EQ(account->getChapterChallengeInfo(1, 0).count, 0);
}

} // namespace
