// The flow controller's reply dispatch: the player actions screens start through it,
// the answers to its alerts, the account bind, and the refused sessions and versions.
#include "FlowTestSupport.h"
#include "HostileReplies.h"
#include "LogCapture.h"
#include "Data/CharacterAttribute.h"
#include "Data/HumanPlayer.h"
#include "Flow/SplashLoadingView.h"
#include "Helper/QuvJson.h"
#include "host/WebPage.h"
#include "label_nodes/CCLabelTTF.h"
#include "Network/LoginData.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "support/ccLog.h"

using namespace cc;
using namespace flowtest;

namespace {

class ReplyDispatchTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        loadTables();
        runMainScene();
        recordScreens();
        account()->m_PlayerId = 77;
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }

    // Counts the posts of one notification while it lives.
    struct Notified : CCObject {
        explicit Notified(const char* name)
        {
            CCNotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(Notified::posted),
                                                                          name, nullptr);
        }
        ~Notified() { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
        void posted(CCObject*) { ++told; }
        int told = 0;
    };

    // The alert on screen (the last one), or null.
    AlertControl* shownAlert() const
    {
        AlertControl* found = nullptr;
        CCArray* children = director->getRunningScene()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (AlertControl* alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i)))
                found = alert;
        return found;
    }
};

// Every reply hides the busy indicator the flow showed, once; a reply to a request shown
// without it leaves another owner's indicator alone.
TEST_F(ReplyDispatchTest, RepliesHideOnlyTheIndicatorTheFlowShowed)
{
    IndicatorControl::showIndicator("Loading...", true);  // another screen's request
    reply("GET", "shop/anabasis", HttpReply::json(500, error(500, 1, "x")));
    flow()->askForRecoverStageChallenge(StageChallengeInfo());  // shown without the indicator
    deliverAll();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    IndicatorControl::hideIndicator();

    // A task type the dispatch does not know only hides the indicator.
    NetworkTask* task = NetworkManager::sharedManager()->createTask(60, nullptr, flow(), false);
    IndicatorControl::showIndicator("Loading...", true, flow());
    NetworkTaskResult result;
    result.setResult(true, 200);
    flow()->networkTaskDidFinished(task, &result);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    NetworkManager::sharedManager()->removeTask(task);
}

TEST_F(ReplyDispatchTest, StaminaIsBoughtAfterThePriceQuestion)
{
    reply("GET", "shop/powers", HttpReply::json(200, R"({"silvers": 30, "points": 10})"));
    reply("POST", "shop/powers", HttpReply::json(403, error(403, 4001, "poor")));
    reply("POST", "shop/powers", HttpReply::json(200, R"({"powers": 40, "silvers": 5})"));
    flow()->askForRecoverPower();
    deliverAll();
    AlertControl* question = shownAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->getAlertLabel()->getString(), "当前体力不足，要花费30元宝恢复10点体力吗？");
    EXPECT_EQ(question->getTag(), GameLogicHandler::kAlertTagBuyPower);

    question->onConfirm(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "元宝不足");
    EXPECT_EQ(shownAlert(), nullptr);

    flow()->onAlertControlConfirm(question);
    deliverAll();
    EXPECT_EQ(account()->m_PowerValue, 40u);
    EXPECT_EQ(account()->m_YuanbaoAmount, 5u);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

TEST_F(ReplyDispatchTest, AStagesChallengeCountIsClearedAfterThePriceQuestion)
{
    StageChallengeInfo stage;
    stage.chapter = 1;
    stage.stage = 2;
    stage.difficulty = 1;
    data()->createRecoverStageChallengeOrder(stage, 0);
    reply("GET", "shop/anabasis", HttpReply::json(200, R"({"price": {"amount": 20, "money": "gold"}})"));
    reply("POST", "shop/anabasis", HttpReply::json(200, R"({"golds": 7, "chapter": 1, "section": 2, "degree": "hard",
                                                            "times": 0, "status": "good"})"));
    Notified listener("quvevent_stage_challengeinfo_update");

    flow()->askForRecoverStageChallenge(stage);
    deliverAll();
    AlertControl* question = shownAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->getAlertLabel()->getString(), "今日挑战次数已满，是否花费20元宝将挑战次数清空？");
    question->onConfirm(nullptr);
    deliverAll();

    Json::Value body;
    ASSERT_TRUE(QuvJson::parse(lastRequest("POST", "shop/anabasis").body, body));
    EXPECT_EQ(QuvJson::stringOf(body, "degree"), "hard");
    EXPECT_EQ(QuvJson::intOf(body, "section"), 2);
    EXPECT_EQ(account()->m_YuanbaoAmount, 7u);
    EXPECT_EQ(account()->getStageChallengeInfo(1, 2, 1).state, StageChallengeInfo::kStatePassed);
    EXPECT_EQ(listener.told, 1);
    EXPECT_EQ(data()->m_RecoverStageChallengeOrder, nullptr);
}

// The fight order takes the heroes the account holds, in reply order, with their items;
// a hero it does not hold is left out.
TEST_F(ReplyDispatchTest, FightOrderReplyTakesOnlyHeldHeroes)
{
    CharacterAttribute* first = data()->addHero(1001, 11, 1, 2, 0);
    CharacterAttribute* second = data()->addHero(1002, 12, 1, 2, 0);
    ASSERT_TRUE(first && second);
    account()->setHeroFightOrder({1002, 1001});
    reply("PUT", "characters/battle", HttpReply::json(200, R"({"force": 900, "characters": [
        {"uid": 1001, "equipments": [{"uid": 5}]}, {"uid": 4242, "equipments": []}, {"uid": 1002}]})"));
    flow()->uploadTeamArrange();
    deliverAll();
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 900u);
    ASSERT_EQ(account()->m_HeroFightOrder.size(), 2u);
    EXPECT_EQ(account()->m_HeroFightOrder[0], first);
    EXPECT_EQ(account()->m_HeroFightOrder[1], second);
}

// A reply naming thousands of heroes the account does not hold logs a few lines, not
// one for each.
TEST_F(ReplyDispatchTest, FightOrderReplyOfManyUnheldHeroesLogsAFewLines)
{
    CharacterAttribute* held = data()->addHero(1001, 11, 1, 2, 0);
    ASSERT_TRUE(held);
    std::string characters;
    for (int i = 0; i < 900; ++i)
        characters += "{\"uid\": " + std::to_string(50000 + i) + "}, ";
    reply("PUT", "characters/battle",
          HttpReply::json(200, "{\"force\": 1, \"characters\": [" + characters + "{\"uid\": 1001}]}"));
    testsupport::LogCapture log;
    flow()->uploadTeamArrange();
    deliverAll();
    ASSERT_EQ(account()->m_HeroFightOrder.size(), 1u);
    EXPECT_EQ(account()->m_HeroFightOrder[0], held);
    size_t lines = 0, unheld = 0;
    for (size_t at = 0; (at = log.text.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    for (size_t at = 0; (at = log.text.find("no hero", at)) != std::string::npos; ++at)
        ++unheld;
    EXPECT_EQ(unheld, size_t(cc::CCRefusalCap::kShownLines));
    EXPECT_LE(lines, size_t(cc::CCRefusalCap::kShownLines) + 5) << log.text;
    EXPECT_NE(log.text.find("880 further refusal lines not shown"), std::string::npos) << log.text;
}

// The fight team keeps to its places however many held heroes a reply names, and a reply
// that cannot be read puts back the order the server holds.
TEST_F(ReplyDispatchTest, FightOrderReplyKeepsToTheTeamsPlaces)
{
    std::string characters;
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(data()->addHero(1001 + i, 11, 1, 2, 0), nullptr);
        characters += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(1001 + i) + "}";
    }
    account()->setHeroFightOrder({1001, 1002});
    reply("PUT", "characters/battle", HttpReply::json(200, "{\"force\": 5, \"characters\": [" + characters + "]}"));
    reply("PUT", "characters/battle", HttpReply::json(200, R"({"characters": [{"uid": 1003}]})"));
    flow()->uploadTeamArrange();
    deliverAll();
    ASSERT_EQ(account()->m_HeroFightOrder.size(), GameAchievement::kFightPlaces);
    const std::vector<CharacterAttribute*> taken = account()->m_HeroFightOrder;
    EXPECT_EQ(taken.back(), account()->getHero(1005));
    EXPECT_TRUE(logged("the fight team has 5 places"));

    // The panel writes the new order directly; the reply without its combat power puts
    // back the one the server holds.
    account()->setHeroFightOrderTable({account()->getHero(1008)});
    flow()->uploadTeamArrange();
    deliverAll();
    EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 5u);
    EXPECT_EQ(account()->m_HeroFightOrder, taken);
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(ReplyDispatchTest, SummonsShowTheEffectOfTheirHeroCount)
{
    auto heroes = [](int count, int firstUid) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(firstUid + i) + ", \"model\": " +
                    std::to_string(11 + i % 3) + ", \"level\": 1, \"exp\": 5, \"rating\": 0, \"attack\": 30, "
                    "\"defense\": 20, \"life\": 200}";
        return "{\"golds\": 9, \"friend\": 4, \"characters\": [" + list + "]}";
    };
    reply("POST", "shop/characters", HttpReply::json(200, heroes(1, 2000)));
    reply("POST", "shop/characters", HttpReply::json(200, heroes(10, 3000)));
    reply("POST", "shop/characters", HttpReply::json(500, error(500, 3, "closed")));
    for (int draw = 0; draw < 3; ++draw) {
        flow()->dianjiang(1);
        deliverAll();
    }
    EXPECT_EQ(opened, std::vector<std::string>({"recruit 11", "summon 11 12 13 11 12 13 11 12 13 11"}));
    EXPECT_EQ(hint(), "closed");
    CharacterAttribute* hero = account()->getHero(2000);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_Exp, 5u);
    EXPECT_EQ(hero->m_DefaultAttack, 30.0f);
    EXPECT_EQ(account()->m_YuanbaoAmount, 9u);
    EXPECT_EQ(account()->m_Youqingdian, 4u);
    EXPECT_EQ(account()->m_Heroes.size(), 11u);
}

// A summoning draw whose reply cannot be read is refused with the usual hint: the ingots,
// friendship points and heroes stay, no effect opens, and the entrance is told the draw is
// over. However many heroes a reply names, it writes a line or two.
TEST_F(ReplyDispatchTest, SummonsThatCannotBeReadChangeNothing)
{
    const auto heroes = [](size_t count) {
        return hostile::list(count, [](size_t i) { return "{\"uid\":" + std::to_string(2000 + i) + ",\"model\":11}"; });
    };
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"truncated", hostile::truncated(R"({"golds": 9, "friend": 4, "characters": [{"uid": 2000, "model": 11}]})")},
        {"nested past the reader's depth", hostile::nestedPastDepth()},
        {"the ingots missing", R"({"friend": 4, "characters": [{"uid": 2000, "model": 11}]})"},
        {"the ingots of the wrong kind", R"({"golds": [9], "friend": 4, "characters": []})"},
        {"heroes of the wrong kind", R"({"golds": 9, "friend": 4, "characters": "all"})"},
        {"a hero without a model", R"({"golds": 9, "friend": 4, "characters": [{"uid": 2000}]})"},
        {"more heroes than a draw brings", "{\"golds\": 9, \"friend\": 4, \"characters\": " + heroes(ReplyCaps::kGiven + 1) + "}"},
        {"100,000 heroes", "{\"golds\": 9, \"friend\": 4, \"characters\": " + heroes(100000) + "}"},
    };
    Notified listener("quvevent_dianjiang_complete");
    account()->setYuanbaoAmount(50);
    account()->setYouqingdian(6);
    ASSERT_NE(data()->addHero(1, 11, 1, 1, 0), nullptr);
    for (const auto& c : cases)
        reply("POST", "shop/characters", HttpReply::json(200, c.body));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int told = listener.told;
        const int before = loggedLines();
        flow()->dianjiang(1);
        deliverAll();
        EXPECT_EQ(account()->m_YuanbaoAmount, 50u);
        EXPECT_EQ(account()->m_Youqingdian, 6u);
        EXPECT_EQ(account()->m_Heroes.size(), 1u);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(listener.told, told + 1);
        EXPECT_LE(loggedLines() - before, 10);
    }
}

// A recruitment or a draw whose hero the player data would refuse (a uid missing, 0,
// named twice or held already; a negative experience, level or soul count; a model id
// past 32 bits) is refused whole: the account keeps its one hero, its souls, ingots and
// friendship points, and no effect opens.
TEST_F(ReplyDispatchTest, RecruitsAndDrawsOfHeroesTheAccountCannotTakeChangeNothing)
{
    const auto recruit = [](const std::string& souls, const std::string& hero) {
        return R"({"soul": {"model": 11, "amount": )" + souls + R"(}, "character": {"model": 11, )" + hero + "}}";
    };
    const auto draw = [](const std::string& heroes) {
        return R"({"golds": 9, "friend": 4, "characters": [)" + heroes + "]}";
    };
    const struct {
        const char* what;
        bool recruited;
        std::string body;
    } cases[] = {
        {"a recruited hero the account holds", true, recruit("3", R"("uid": 1)")},
        {"a recruited hero without a uid", true, recruit("3", R"("level": 1)")},
        {"a recruited hero of uid 0", true, recruit("3", R"("uid": 0)")},
        {"a recruited hero of a negative experience", true, recruit("3", R"("uid": 2, "exp": -1)")},
        {"a recruited hero of a negative level", true, recruit("3", R"("uid": 2, "level": -5)")},
        {"a recruited hero of a negative model", true, R"({"soul": {"model": 11, "amount": 3}, "character": {"uid": 2, "model": -1}})"},
        {"a negative soul count", true, recruit("-3", R"("uid": 2)")},
        {"a drawn hero the account holds", false, draw(R"({"uid": 2, "model": 12}, {"uid": 1, "model": 12})")},
        {"two drawn heroes of one uid", false, draw(R"({"uid": 2, "model": 12}, {"uid": 2, "model": 13})")},
        {"a drawn hero of a negative experience", false, draw(R"({"uid": 2, "model": 12, "exp": -1})")},
        {"a drawn hero of a model past 32 bits", false, draw(R"({"uid": 2, "model": 4294967307})")},
        {"a drawn hero of a negative model", false, draw(R"({"uid": 2, "model": -1})")},
    };
    ASSERT_NE(data()->addHero(1, 11, 1, 1, 0), nullptr);
    for (const auto& c : cases)
        reply("POST", c.recruited ? "souls/11/character" : "shop/characters", HttpReply::json(200, c.body));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        account()->setYuanbaoAmount(50);
        account()->setYouqingdian(6);
        account()->setNPCSoulAmount(11, 4);
        opened.clear();
        if (c.recruited)
            flow()->zhaomuHero(11);
        else
            flow()->dianjiang(1);
        deliverAll();
        EXPECT_EQ(account()->m_Heroes.size(), 1u);
        std::vector<unsigned long long> added;
        for (CharacterAttribute* hero : account()->m_Heroes)
            if (hero != account()->m_Heroes.front())
                added.push_back(hero->m_UID);
        data()->deleteHeroes(added);
        EXPECT_EQ(account()->getNPCSoulAmount(11), 4);
        EXPECT_EQ(account()->m_YuanbaoAmount, 50u);
        EXPECT_EQ(account()->m_Youqingdian, 6u);
        EXPECT_EQ(opened, std::vector<std::string>());
    }
}

// A sale whose reply cannot be read keeps the copper and the item offered.
TEST_F(ReplyDispatchTest, ASaleThatCannotBeReadKeepsTheItem)
{
    loadEquipTable();
    ASSERT_NE(data()->addEquip(31, 501, 1), nullptr);
    account()->setTongqianAmount(100);
    const std::string sold = R"({"coppers": 160, "price": {"amount": 60, "money": "copper"}})";
    const std::string refused[] = {hostile::truncated(sold), R"({"price": {"amount": 60, "money": "copper"}})",
                                   R"({"coppers": "160"})", hostile::nestedPastDepth()};
    for (const std::string& body : refused)
        reply("DELETE", "equipments", HttpReply::json(200, body));
    reply("DELETE", "equipments", HttpReply::json(200, sold));
    for (const std::string& body : refused) {
        SCOPED_TRACE(body.substr(0, 60));
        flow()->sellEquips({31});
        deliverAll();
        EXPECT_EQ(account()->m_TongqianAmount, 100u);
        EXPECT_NE(account()->getEquip(31), nullptr);
    }
    flow()->sellEquips({31});
    deliverAll();
    EXPECT_EQ(account()->m_TongqianAmount, 160u);
    EXPECT_EQ(account()->getEquip(31), nullptr);
    EXPECT_EQ(hint(), "出售装备共得铜钱60");
}

// A bind that meets an account already bound asks first; the answer sends the forced
// bind with the task the conflict made, or drops it unsent.
TEST_F(ReplyDispatchTest, BindConflictAsksBeforeForcing)
{
    reply("PUT", "user/bind", HttpReply::json(409, error(409, 1, "bound")));
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        NetworkTask* bind = NetworkManager::sharedManager()->delayBindAccount(QUV_PLATFORM_WEIBO, "w-1", "Nick", false, flow());
        bind->startBind(false);
        deliverAll();
        AlertControl* question = shownAlert();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getTag(), GameLogicHandler::kAlertTagBindConflict);
        ASSERT_NE(NetworkManager::sharedManager()->getTaskByTag(GameLogicHandler::kAlertTagBindConflict), nullptr);
        const size_t before = server->requestCount();
        if (confirm)
            question->onConfirm(nullptr);
        else
            question->onCancel(nullptr);
        deliverAll();
        if (confirm) {
            ASSERT_EQ(server->requestCount(), before + 1);
            EXPECT_EQ(server->requests().back().query, "force=true");
            // The forced bind met the conflict again: a new question, a new task.
            if (AlertControl* again = shownAlert())
                again->onCancel(nullptr);
        } else {
            EXPECT_EQ(server->requestCount(), before);
        }
        EXPECT_EQ(NetworkManager::sharedManager()->getTaskByTag(GameLogicHandler::kAlertTagBindConflict), nullptr);
    }
}

TEST_F(ReplyDispatchTest, BoundAccountBecomesTheIdentityAndSignsInAnew)
{
    reply("PUT", "user/bind", HttpReply::empty(200));
    account()->setTongqianAmount(100);
    NetworkTask* bind = NetworkManager::sharedManager()->delayBindAccount(QUV_PLATFORM_WEIBO, "w-1", "Nick", false, flow());
    bind->startBind(false);
    deliverAll();
    EXPECT_EQ(data()->m_LoginData->getPlatform(), QUV_PLATFORM_WEIBO);
    EXPECT_EQ(data()->m_LoginData->getUid(), "w-1");
    EXPECT_EQ(data()->m_LoginData->getNickname(), "Nick");
    EXPECT_EQ(account()->m_TongqianAmount, 0u);
    EXPECT_NE(shown<SplashLoadingView>(), nullptr);
}

// After the screen's own handling, a refused session logs out: back to the splash with an
// empty cookie jar and the same cached identity.
TEST_F(ReplyDispatchTest, RefusedSessionReturnsToTheSplashWithAnEmptyCookieJar)
{
    data()->cacheLoginData({QUV_PLATFORM_AD, "device-1"});
    testsupport::writeFile(strCookieFilename, "session=abc\n");
    account()->setTongqianAmount(100);
    TeamManager::sharedManager()->setGGZJPlayerTeamBuffAttack(5);
    reply("GET", "players", HttpReply::json(401, error(401, 2, "expired")));
    flow()->downloadGameAchievement();
    deliverAll();
    EXPECT_NE(shown<SplashLoadingView>(), nullptr);
    EXPECT_EQ(testsupport::readFile(strCookieFilename), "");
    EXPECT_EQ(account()->m_TongqianAmount, 0u);
    EXPECT_EQ(TeamManager::sharedManager()->getGGZJPlayerTeamBuffAttack(), 0);
    LoginData cached;
    cached.readCache();
    EXPECT_EQ(cached.getUid(), "device-1");
    EXPECT_TRUE(logged("session失效处理"));
    // The screen's own alert came first, then the splash replaced everything.
    EXPECT_TRUE(alerts().empty());
}

// A refused version shows the change log; confirming opens the download page when, and
// only when, it is an https address, and never through a shell.
TEST_F(ReplyDispatchTest, RefusedVersionShowsTheChangeLogAndOpensOnlySecureLinks)
{
    std::vector<std::string> openedPages;
    host::setWebPageOpener([&](const std::string& url) {
        openedPages.push_back(url);
        return true;
    });
    const struct {
        const char* reply;
        const char* notice;
        std::vector<std::string> pages;
    } cases[] = {
        {R"({"link": "https://example.org/new?v=2", "changelog": ["a", "b"]})", "notice 300 新版本更新:\n1. a\n2. b\n",
         {"https://example.org/new?v=2"}},
        {R"({"link": "http://example.org/plain", "changelog": []})", "notice 300 新版本更新:\n", {}},
        {R"({"link": "file:///etc/passwd; rm -rf ~", "changelog": [7]})", "notice 300 新版本更新:\n1. 7\n", {}},
    };
    for (const auto& c : cases) {
        freshServer();
        reply("GET", "players", HttpReply::json(410, c.reply));
        opened.clear();
        openedPages.clear();
        flow()->downloadGameAchievement();
        deliverAll();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.notice);
        ASSERT_NE(noticeResponder, nullptr);
        noticeResponder->onGonggaoConfirm(nullptr);
        EXPECT_EQ(openedPages, c.pages);
        EXPECT_TRUE(flow()->getPendingUpdateLink().empty());
        for (AlertControl* alert = shownAlert(); alert; alert = shownAlert())
            alert->removeFromParent();
    }
    host::setWebPageOpener(nullptr);
}

TEST_F(ReplyDispatchTest, ReinforcementIsInvitedOnlyWhenNeitherFriendNorInvited)
{
    reply("POST", "friends/88/requests", HttpReply::json(200, "{}"));
    HumanPlayer player;
    player.m_UID = 88;
    player.m_Name = "Ally";
    const struct {
        bool isFriend, invited, asked;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        player.m_IsFriend = c.isFriend;
        player.m_IsInvited = c.invited;
        TeamManager::sharedManager()->setReinforcementPlayer(player);
        flow()->inviteCurrentReinforcement();
        EXPECT_EQ(shownAlert() != nullptr, c.asked);
    }
    AlertControl* question = shownAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->getAlertLabel()->getString(), "Ally还不是你的好友，你要向其发出邀请吗？");
    question->onConfirm(nullptr);
    deliverAll();
    EXPECT_EQ(lastRequest("POST", "friends/88/requests").method, "POST");
    EXPECT_EQ(TeamManager::sharedManager()->getReinforcementPlayer(), nullptr);
    EXPECT_TRUE(logged("发送好友邀请成功"));
}

} // namespace
