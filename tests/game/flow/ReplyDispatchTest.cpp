// The flow controller's reply dispatch: the player actions screens start through it,
// the answers to its alerts, the account bind, and the refused sessions and versions.
#include <algorithm>
#include <functional>
#include <memory>

#include "FlowTestSupport.h"
#include "HostileReplies.h"
#include "LogCapture.h"
#include "ReplyParts.h"
#include "ScopedEnvironment.h"
#include "Data/CharacterAttribute.h"
#include "Data/HumanPlayer.h"
#include "Data/ItemLoots.h"
#include "Flow/ReplyReading.h"
#include "Flow/SplashLoadingView.h"
#include "Helper/QuvJson.h"
#include "host/WebPage.h"
#include "label_nodes/CCLabelTTF.h"
#include "Network/BattleResult.h"
#include "Network/LoginData.h"
#include "Network/NetworkError.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"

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

    // How often the request was sent.
    int requestsTo(const std::string& methodAndPath) const
    {
        const std::vector<std::string> all = sent();
        return int(std::count(all.begin(), all.end(), methodAndPath));
    }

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
// a hero or item it does not hold is left out, and the record is fetched again, as the
// client does not hold all the server did. One that names only held ones is applied.
TEST_F(ReplyDispatchTest, FightOrderReplyTakesOnlyHeldHeroes)
{
    loadEquipTable();
    CharacterAttribute* first = data()->addHero(1001, 11, 1, 2, 0);
    CharacterAttribute* second = data()->addHero(1002, 12, 1, 2, 0);
    ASSERT_TRUE(first && second);
    ASSERT_NE(data()->addEquip(5, 501, 1), nullptr);
    account()->setHeroFightOrder({1002, 1001});
    const struct {
        const char* what;
        const char* characters;
        bool fetched;
    } cases[] = {
        {"an unheld hero", R"({"uid": 1001, "equipments": [{"uid": 5}]}, {"uid": 4242, "equipments": []},
            {"uid": 1002, "equipments": []})", true},
        {"an unheld item", R"({"uid": 1001, "equipments": [{"uid": 5}, {"uid": 6}]}, {"uid": 1002, "equipments": []})",
         true},
        {"a hero named twice", R"({"uid": 1001, "equipments": [{"uid": 5}]}, {"uid": 1002, "equipments": []},
            {"uid": 1001, "equipments": []})", true},
        {"only held ones", R"({"uid": 1001, "equipments": [{"uid": 5}]}, {"uid": 1002, "equipments": []})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshServer();
        reply("PUT", "characters/battle",
              HttpReply::json(200, std::string(R"({"force": 900, "characters": [)") + c.characters + "]}"));
        // Refused in the server's words: settled, so that each case starts with nothing stale.
        reply("GET", "players", HttpReply::json(404, error(404, 1, "no")));
        data()->setPlayerZhandouli(1);
        flow()->uploadTeamArrange();
        deliverAll();
        EXPECT_EQ(data()->getCurrentPlayerZhandouli(), 900u);
        ASSERT_EQ(account()->m_HeroFightOrder.size(), 2u);
        EXPECT_EQ(account()->m_HeroFightOrder[0], first);
        EXPECT_EQ(account()->m_HeroFightOrder[1], second);
        EXPECT_EQ(account()->m_EquipHeroRelations[5], 1001u);
        const std::vector<std::string> requests = sent();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET players"), c.fetched ? 1 : 0);
        dismissAlerts();
    }
}

// A reply naming thousands of heroes the account does not hold logs a few lines, not
// one for each.
TEST_F(ReplyDispatchTest, FightOrderReplyOfManyUnheldHeroesLogsAFewLines)
{
    CharacterAttribute* held = data()->addHero(1001, 11, 1, 2, 0);
    ASSERT_TRUE(held);
    std::string characters;
    for (int i = 0; i < 900; ++i)
        characters += "{\"uid\": " + std::to_string(50000 + i) + ", \"equipments\": []}, ";
    reply("PUT", "characters/battle",
          HttpReply::json(200, "{\"force\": 1, \"characters\": [" + characters + "{\"uid\": 1001, \"equipments\": []}]}"));
    reply("GET", "players", HttpReply::json(503, error(503, 1, "busy")));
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
    // The few besides: the task's own, and the record's fetch again for the heroes left out.
    EXPECT_LE(lines, size_t(cc::CCRefusalCap::kShownLines) + 10) << log.text;
    EXPECT_NE(log.text.find("880 further refusal lines not shown"), std::string::npos) << log.text;
}

// The fight team keeps to its places however many held heroes a reply names, and a refused
// order puts back the one the server holds.
TEST_F(ReplyDispatchTest, FightOrderReplyKeepsToTheTeamsPlaces)
{
    std::string characters;
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(data()->addHero(1001 + i, 11, 1, 2, 0), nullptr);
        characters += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(1001 + i) + ", \"equipments\": []}";
    }
    account()->setHeroFightOrder({1001, 1002});
    reply("PUT", "characters/battle", HttpReply::json(200, "{\"force\": 5, \"characters\": [" + characters + "]}"));
    reply("GET", "players", HttpReply::json(503, error(503, 1, "busy")));
    reply("PUT", "characters/battle", HttpReply::json(500, error(500, 1, "no")));
    flow()->uploadTeamArrange();
    deliverAll();
    ASSERT_EQ(account()->m_HeroFightOrder.size(), GameAchievement::kFightPlaces);
    const std::vector<CharacterAttribute*> taken = account()->m_HeroFightOrder;
    EXPECT_EQ(taken.back(), account()->getHero(1005));
    EXPECT_TRUE(logged("the fight team has 5 places"));
    // The heroes left out are the server's: the record is fetched again.
    EXPECT_EQ(lastRequest("GET", "players").method, "GET");
    dismissAlerts();

    // The panel writes the new order directly; the refusal puts back the one the server
    // holds.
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

// Each part a flow action's reply carries, missing in turn from a 200: the reply changes
// nothing, the player reads that it could not be read, and the record is fetched at once.
// A hero it gives that the account cannot take (a model its tables lack) leaves the reply
// unapplied too.
TEST_F(ReplyDispatchTest, AnActionAnswered200WithoutAPartOfItsReplyIsFetchedAgain)
{
    loadEquipTable();
    ASSERT_NE(data()->addHero(1001, 11, 1, 2, 0), nullptr);
    ASSERT_NE(data()->addEquip(31, 501, 1), nullptr);
    account()->setHeroFightOrder({1001});
    const std::string drawn = R"({"uid": 2001, "model": 11, "level": 1, "exp": 0, "rating": 0, "attack": 3,
                                  "defense": 2, "life": 9})";
    StageChallengeInfo stage;
    stage.chapter = 1;
    stage.stage = 2;
    const struct {
        const char* name;
        const char* method;
        const char* path;
        std::string reply;  // every part of it needed
        size_t parts;       // its parts, each missing in turn
        std::function<void()> send;
    } actions[] = {
        {"fight order", "PUT", "characters/battle", R"({"force": 9, "characters": [{"uid": 1001, "equipments": [{"uid": 31}]}]})",
         5, [] { flow()->uploadTeamArrange(); }},
        {"summoning", "POST", "shop/characters", R"({"golds": 9, "friend": 4, "characters": [)" + drawn + "]}", 11,
         [] { flow()->dianjiang(1); }},
        {"recruit", "POST", "souls/12/character",
         R"({"soul": {"model": 12, "amount": 0}, "character": {"uid": 2002, "model": 12, "level": 1, "exp": 0,
             "rating": 0}})",
         9, [] { flow()->zhaomuHero(12); }},
        {"sale", "DELETE", "equipments", R"({"coppers": 160, "price": {"amount": 60, "money": "copper"}})", 4,
         [] { flow()->sellEquips({31}); }},
        {"stage reset", "POST", "shop/anabasis",
         R"({"golds": 7, "chapter": 1, "section": 2, "degree": "normal", "times": 0, "status": "good"})", 6,
         [&stage] {
             data()->createRecoverStageChallengeOrder(stage, 0);
             data()->consumeRecoverStageChallengeOrder(flow());
         }},
    };
    const auto unreadableTold = [this] {
        bool told = hint() == ReplyReading::kUnreadableWords;
        for (const std::string& alert : alerts())
            told = told || alert.find(ReplyReading::kUnreadableWords) != std::string::npos;
        return told;
    };
    for (const auto& action : actions) {
        std::vector<std::pair<std::string, std::string>> replies;
        for (const replyparts::Without& lacking : replyparts::eachPartMissing(action.reply))
            replies.emplace_back("without " + lacking.part, lacking.body);
        ASSERT_EQ(replies.size(), action.parts) << action.name;
        const std::string known = "\"model\": 11";
        if (const size_t at = action.reply.find(known); at != std::string::npos)
            replies.emplace_back("a hero of a model the tables lack",
                                 std::string(action.reply).replace(at, known.size(), "\"model\": 9999"));
        for (const auto& answer : replies) {
            SCOPED_TRACE(std::string(action.name) + ", " + answer.first);
            freshServer();
            reply(action.method, action.path, HttpReply::json(200, answer.second));
            // Refused in the server's words, so that each case starts with nothing stale.
            reply("GET", "players", HttpReply::json(404, error(404, 1, "no")));
            account()->setYuanbaoAmount(50);
            account()->setTongqianAmount(60);
            const size_t heroes = account()->m_Heroes.size();
            action.send();
            deliverAll();
            EXPECT_EQ(requestsTo("GET players"), 1) << "fetched at once";
            if (answer.first.rfind("without", 0) == 0) {
                EXPECT_TRUE(unreadableTold()) << hint() << testing::PrintToString(alerts());
                EXPECT_EQ(account()->m_YuanbaoAmount, 50u);
                EXPECT_EQ(account()->m_TongqianAmount, 60u);
                EXPECT_EQ(account()->m_Heroes.size(), heroes);
                EXPECT_NE(account()->getEquip(31), nullptr);
                ASSERT_EQ(account()->m_HeroFightOrder.size(), 1u);
            }
            EXPECT_FALSE(flow()->isServerStateStale(~0u));
            dismissAlerts();
            HintControl::hideHint();
        }
    }
}

// A summoning draw whose reply cannot be read is refused with a hint that says so: the
// ingots, friendship points and heroes stay, no effect opens, the entrance is told the draw
// is over and that its free draws and prices are not known, and the account is fetched
// again (which tells the entrance to ask for its terms again). However many heroes a reply
// names, it writes a line or two.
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
    Notified invalidated(GameLogicHandler::kSummonTermsUnknown);
    Notified refetched(GameLogicHandler::kServerStateRefetched);
    account()->setYuanbaoAmount(50);
    account()->setYouqingdian(6);
    ASSERT_NE(data()->addHero(1, 11, 1, 1, 0), nullptr);
    for (const auto& c : cases)
        reply("POST", "shop/characters", HttpReply::json(200, c.body));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int told = listener.told, toldInvalidated = invalidated.told, toldRefetched = refetched.told;
        const int fetched = requestsTo("GET players");
        const int before = loggedLines();
        flow()->dianjiang(1);
        deliverAll();
        EXPECT_EQ(account()->m_YuanbaoAmount, 50u);
        EXPECT_EQ(account()->m_Youqingdian, 6u);
        EXPECT_EQ(account()->m_Heroes.size(), 1u);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        EXPECT_EQ(listener.told, told + 1);
        EXPECT_EQ(invalidated.told, toldInvalidated + 1);
        EXPECT_EQ(requestsTo("GET players"), fetched + 1);
        EXPECT_EQ(refetched.told, toldRefetched + 1);
        EXPECT_LE(loggedLines() - before, 10);
        dismissAlerts();  // the player data this test's server does not answer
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

// A sale is taken as applied only when its reply carries the total of what it paid, which
// it does for copper alone: a sale paid in ingots, or in money this client does not know,
// is told and applied as far as the reply goes, and the record brings the rest.
TEST_F(ReplyDispatchTest, ASalePaidInAnythingButCopperIsLeftToTheRecord)
{
    loadEquipTable();
    const struct {
        const char* money;
        const char* hint;
        bool fetched;
    } cases[] = {
        {"copper", "出售装备共得铜钱60", false},
        {"gold", "出售装备共得元宝60", true},
        {"talvek", "出售装备共得60", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        freshServer();
        ASSERT_NE(data()->addEquip(31, 501, 1), nullptr);
        account()->setTongqianAmount(100);
        account()->setYuanbaoAmount(5);
        reply("DELETE", "equipments", HttpReply::json(200, std::string(R"({"coppers": 160, "price": {"amount": 60, "money": ")") +
                                                            c.money + "\"}}"));
        reply("GET", "players", HttpReply::json(200, R"({"golds": 160, "silvers": 65})"));
        flow()->sellEquips({31});
        deliverAll();
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(account()->getEquip(31), nullptr);
        EXPECT_EQ(account()->m_TongqianAmount, 160u);
        EXPECT_EQ(requestsTo("GET players"), c.fetched ? 1 : 0);
        EXPECT_EQ(account()->m_YuanbaoAmount, c.fetched ? 65u : 5u) << "the ingots the record holds";
        EXPECT_FALSE(flow()->isServerStateStale(~0u));
        HintControl::hideHint();
    }
}

// A refused action says why in words, never in an empty box: the server's reason when it
// gave one, that its answer could not be read after a 2xx (a 201 too, which no action
// reads), the failure and its code otherwise; an action the server did not answer (never
// sent, its answer lost, refused by a proxy) is told in the one alert that stays. Nothing
// of the reply is applied. A 2xx means the server did the action, so what it changed is
// fetched again at once; a
// request that went out and got no answer may have been done, so what it could have
// changed is fetched once the server answers again; a refusal, or a request that never
// reached the server, fetches nothing.
TEST_F(ReplyDispatchTest, RefusedActionsSayWhyAndFetchWhatTheServerHoldsWhenItMayHaveDoneThem)
{
    loadEquipTable();
    ASSERT_NE(data()->addHero(1001, 11, 1, 2, 0), nullptr);
    ASSERT_NE(data()->addEquip(31, 501, 1), nullptr);
    account()->setHeroFightOrder({1001});
    account()->setYuanbaoAmount(50);
    account()->setTongqianAmount(100);
    account()->setPowerValue(10);
    StageChallengeInfo stage;
    stage.chapter = 1;
    stage.stage = 2;
    StageChallengeInfo& record = account()->getStageChallengeInfo(1, 2, 0);
    record.count = 3;
    record.state = StageChallengeInfo::kStatePassed;

    const struct {
        const char* name;
        const char* method;
        const char* path;
        std::function<void()> start;
        const char* alertTitle;  // null: told in a hint
        std::vector<std::string> fetched;
    } actions[] = {
        {"summon", "POST", "shop/characters", [] { flow()->dianjiang(1); }, nullptr, {"GET players"}},
        {"recruit", "POST", "souls/11/character", [] { flow()->zhaomuHero(11); }, nullptr, {"GET players"}},
        {"sale", "DELETE", "equipments", [] { flow()->sellEquips({31}); }, nullptr, {"GET players"}},
        {"fight order", "PUT", "characters/battle", [] { flow()->uploadTeamArrange(); }, "更新上阵武将信息失败\n",
         {"GET players"}},
        {"stamina", "POST", "shop/powers", [] { NetworkManager::sharedManager()->buyPowerRecover(flow()); },
         "购买体力失败\n", {"GET players"}},
        {"stage reset", "POST", "shop/anabasis",
         [&stage] {
             data()->createRecoverStageChallengeOrder(stage, 0);
             data()->consumeRecoverStageChallengeOrder(flow());
         },
         "清空闯关次数失败\n", {"GET players", "GET anabasis"}},
    };
    enum Fetch { kNothing, kAtOnce, kOnceAnswered };
    int closedPort = 0;
    {
        testsupport::LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    // A forward proxy between the game and the server that wants credentials.
    testsupport::LoopbackHttpServer proxy;
    HttpReply authenticate = HttpReply::empty(407);
    authenticate.header("Proxy-Authenticate", "Basic realm=\"proxy\"");
    proxy.otherwise(authenticate);
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    const std::string proxyWords = "代理服务器拒绝了请求（Proxy Authentication Required），请检查网络的代理设置";
    enum Way { kStraight, kRefused, kThroughProxy };
    const struct {
        const char* name;
        HttpReply answer;
        std::string words;
        std::string alertAfterTitle;  // empty: the one alert of a request that got no answer, in these words
        Fetch fetch;
        Way way = kStraight;  // refused: the connection refused, the request never left
    } outcomes[] = {
        {"a 200 that cannot be read", HttpReply::json(200, R"({"golds": 7, "coppers": )"), ReplyReading::kUnreadableWords,
         std::string(ReplyReading::kUnreadableWords) + "\nNetworkError(200)", kAtOnce},
        {"a 200 cut off on the way", HttpReply::truncated(200, R"({"golds": 7, "coppers": 9})"),
         ReplyReading::kUnreadableWords, std::string(ReplyReading::kUnreadableWords) + "\nNetworkError(200)", kAtOnce},
        // Done, the server says, in a reply the action does not read.
        {"a 201", HttpReply::json(201, R"({"golds": 7, "coppers": 9})"), ReplyReading::kUnreadableWords,
         std::string(ReplyReading::kUnreadableWords) + "\nNetworkError(201)", kAtOnce},
        {"a refusal with its reason", HttpReply::json(403, error(403, 9, "not now")), "not now", "not now\nNetworkError(403)",
         kNothing},
        {"a refusal without one", HttpReply::empty(500), "请求失败\nNetworkError(500)", "NetworkError(500)", kNothing},
        {"no answer after it went out", HttpReply::closeWithoutAnswer(), NetworkError::noAnswerWords(-2, true), "",
         kOnceAnswered},
        {"never sent", HttpReply::empty(500), NetworkError::noAnswerWords(-1, true), "", kNothing, kRefused},
        {"a forward proxy's refusal", HttpReply::empty(500), proxyWords, "", kNothing, kThroughProxy},
    };
    for (const auto& action : actions) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(std::string(action.name) + ", " + outcome.name);
            // The stamina purchase answers a 403 with its own hint.
            if (std::string(action.name) == "stamina" && outcome.answer.status == 403)
                continue;
            freshServer();
            reply(action.method, action.path, outcome.answer);
            reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
            HintControl::hideHint();
            if (outcome.way == kRefused)
                QuvAPIHelper::setBaseURL("http://127.0.0.1:" + std::to_string(closedPort) + "/");
            {
                std::unique_ptr<testsupport::ScopedEnvironment> throughProxy;
                if (outcome.way == kThroughProxy)
                    throughProxy.reset(new testsupport::ScopedEnvironment(
                        {{"http_proxy", proxyUrl.c_str()}, {"no_proxy", nullptr}, {"NO_PROXY", nullptr}}));
                action.start();
                deliverAll();
            }
            QuvAPIHelper::setBaseURL(server->baseUrl());
            if (outcome.way != kStraight) {
                EXPECT_EQ(server->requestCount(), 0u) << "the server saw nothing";
            }

            // An action the server did not answer is told in the alert that stays, whichever
            // way the action tells a refusal of the server.
            const bool noAnswer = outcome.alertAfterTitle.empty();
            if (noAnswer) {
                EXPECT_EQ(alerts(), std::vector<std::string>{outcome.words});
                EXPECT_EQ(hint(), "");
            } else if (action.alertTitle) {
                ASSERT_FALSE(alerts().empty());
                EXPECT_EQ(alerts().front(), action.alertTitle + outcome.alertAfterTitle);
            } else {
                EXPECT_EQ(hint(), outcome.words);
            }
            auto fetched = [this] {
                std::vector<std::string> gets;
                for (const std::string& request : sent())
                    if (request.rfind("GET ", 0) == 0 && request != "GET system/announcements")
                        gets.push_back(request);
                return gets;
            };
            EXPECT_EQ(fetched(), outcome.fetch == kAtOnce ? action.fetched : std::vector<std::string>());
            // The server answers again.
            flow()->loadServerGonggao(false);
            deliverAll();
            EXPECT_EQ(fetched(), outcome.fetch != kNothing ? action.fetched : std::vector<std::string>());
            flow()->loadServerGonggao(false);
            deliverAll();
            EXPECT_EQ(fetched(), outcome.fetch != kNothing ? action.fetched : std::vector<std::string>()) << "once";
            EXPECT_EQ(account()->m_YuanbaoAmount, 50u);
            EXPECT_EQ(account()->m_TongqianAmount, 100u);
            EXPECT_EQ(account()->m_PowerValue, 10u);
            EXPECT_EQ(account()->m_Heroes.size(), 1u);
            EXPECT_NE(account()->getEquip(31), nullptr);
            ASSERT_EQ(account()->m_HeroFightOrder.size(), 1u);
            EXPECT_EQ(account()->m_HeroFightOrder[0], account()->getHero(1001));
            EXPECT_EQ(account()->getStageChallengeInfo(1, 2, 0).count, 3);
            EXPECT_TRUE(opened.empty());
            dismissAlerts();
        }
    }
}

// Every action the client sends whose reply nobody applied: what it may have changed is
// fetched where the task ends, whoever sent it and whatever its screen made of it (here a
// screen that reads nothing, or one gone before the answer). Its answer lost, once the
// server answers again; any 2xx, at once. A sign-up is settled by signing in with the
// identity it sent. A read fetches nothing.
TEST_F(ReplyDispatchTest, EveryActionWhoseReplyNobodyAppliedIsSettled)
{
    NetworkTaskResponder nobody;
    NetworkManager* net = NetworkManager::sharedManager();
    ASSERT_EQ(NetworkManager::getErrorHandler(), flow()) << "the flow hears every task end";
    std::vector<uint64_t> uids{5};
    std::vector<uint64_t> heroes{1001};
    const std::vector<std::string> record{"GET players"};
    const std::vector<std::string> stages{"GET players", "GET anabasis"};
    const std::vector<std::string> none;
    const struct {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> fetched;
    } actions[] = {
        {"add friend", [&] { net->addFriend(&nobody, 5); }, record},
        {"accept an invitation", [&] { net->acceptFriendRequest(&nobody, 3, 5, 4); }, record},
        {"refuse an invitation", [&] { net->refuseFriendRequest(&nobody, 3, 5, 4); }, record},
        {"delete friend", [&] { net->deleteFriend(&nobody, 5); }, record},
        {"send stamina", [&] { net->sendPowerToFriend(&nobody, 5); }, record},
        {"send stamina to all", [&] { net->sendPowerToFriends(&nobody, uids); }, record},
        {"receive stamina", [&] { net->receivePowerFromFriend(&nobody, 5); }, record},
        {"receive all stamina", [&] { net->receivePowerFromFriends(&nobody, uids); }, record},
        {"confirm a message", [&] { net->deleteSystemMessage(&nobody, 3); }, record},
        {"daily reward claim", [&] { net->acceptSystemReward(&nobody, 7); }, record},
        {"achievement claim", [&] { net->acceptAchievement(&nobody, "signin", 1); }, record},
        {"gift code", [&] { net->exchangeGift(&nobody, "CODE1"); }, record},
        {"arena challenge start", [&] { net->startJWC(&nobody, 5, 1, 3); }, record},
        {"arena finish", [&] { net->finishJWC(&nobody, 9, true); }, record},
        {"arena ticket", [&] { net->buyJWCChallengeChances(&nobody); }, record},
        {"settings", [&] { SettingsData settings; net->updateSettings(&nobody, settings); }, record},
        {"brocade bag", [&] { net->openJinnang(&nobody, 2); }, record},
        {"copper draw", [&] { net->postZhaocai(&nobody); }, record},
        {"stamina purchase", [&] { net->buyPowerRecover(&nobody); }, record},
        {"collection activation", [&] { net->activateJXLGroup(&nobody, 8, false); }, record},
        {"campaign open", [&] { net->createAnabasis(&nobody, 0, 0, 1, 1, 0); }, stages},
        {"campaign finish", [&] { net->finishAnabasis(&nobody, 0, 9, BattleResult()); }, stages},
        {"stage reset", [&] { net->resetAnabasisChallengeTimes(&nobody, 1, 1, 0); }, stages},
        {"pills", [&] { net->buyShopPills(&nobody, 1); }, record},
        {"summoning", [&] { net->pointCharacter(&nobody, 1); }, record},
        {"hero upgrade", [&] { net->upgradeHero(&nobody, 1001, uids); }, record},
        {"hero items", [&] { UpdateCharacterEquipmentsRP rp; net->updateCharacterEquipments(&nobody, 1001, rp); }, record},
        {"hero evolution", [&] { net->evolveHero(&nobody, 1001); }, record},
        {"hero dismantling", [&] { net->postHeroXiejia(&nobody, 1001); }, record},
        {"fight order", [&] { net->updateBattleCharacterInfo(&nobody, false, heroes); }, record},
        {"item strengthening", [&] { net->upgradeEquipmentLevel(&nobody, 31); }, record},
        {"sale", [&] { net->saleEquipments(&nobody, {31}); }, record},
        {"recruit", [&] { net->recruitCharacter(&nobody, 12); }, record},
        {"combination", [&] { net->createEquipmentWithPiece(&nobody, 501); }, record},
        {"tutorial step", [&] { UpdateAccountGuideInfoRP rp; net->updateAccountGuideInfo(&nobody, 77, rp); }, record},
        {"hunt open", [&] { net->openNewXutianActivity(&nobody); }, record},
        {"hunt finish", [&] { net->finishXutianActivity(&nobody, 9, ItemLoots()); }, record},
        {"invasion open", [&] { net->openNewNanmanActivity(&nobody); }, record},
        {"invasion wave", [&] { net->requestMoreNanmanNpcs(&nobody, 9); }, record},
        {"invasion finish", [&] { FinishNanmanActivityRP rp; net->finishNanmanActivity(&nobody, 9, rp); }, record},
        {"ladder open", [&] { OpenNewGuoGuanActivityRP rp; net->openNewGuoGuanActivity(&nobody, rp); }, record},
        {"ladder finish", [&] { FinishGuoGuanActivityRP rp; net->finishGuoGuanActivity(&nobody, 9, rp); }, record},
        // The reads change nothing.
        {"the friends list", [&] { net->getFriendsList(&nobody); }, none},
        {"the rewards list", [&] { net->getSystemRewards(&nobody); }, none},
        {"the summoning's terms", [&] { net->getPointCharacterInfo(&nobody); }, none},
        {"an upgrade preview", [&] { net->getHeroUpgradePreview(&nobody, 1001, uids); }, none},
        {"sign-up",
         [&] {
             SignUpRP rp;
             rp.deviceKind = 1;
             rp.uid = "device-1";
             rp.nickname = "Moss";
             net->signUp(&nobody, rp);
         },
         {"POST signin/ios"}},
    };
    const struct {
        const char* name;
        HttpReply answer;
        bool atOnce;  // otherwise once the server answers another request
        bool screenGone;
    } ways[] = {
        {"its answer lost", HttpReply::closeWithoutAnswer(), false, false},
        {"answered 200 after its screen went", HttpReply::json(200, R"({"golds": 7})"), true, true},
        {"answered 200 to a screen that read nothing of it", HttpReply::json(200, "{}"), true, false},
        {"answered 201", HttpReply::json(201, R"({"golds": 7})"), true, true},
        {"answered 204", HttpReply::empty(204), true, false},
    };
    for (const auto& way : ways) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(action.name) + ", " + way.name);
            freshServer();
            // What the fetches find settles the state.
            reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
            reply("GET", "players", HttpReply::json(200, R"({"golds": 160})"));
            reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
            reply("POST", "signin/ios", HttpReply::json(404, error(404, 1, "no account")));
            server->otherwise(way.answer);
            action.send();
            if (way.screenGone)
                net->removeResponder(&nobody);
            deliverAll();
            ASSERT_GE(server->requestCount(), 1u);
            const std::string sentAction = sent().front();
            auto fetched = [&] {
                std::vector<std::string> gets;
                for (const std::string& request : sent())
                    if (request != sentAction && request != "GET system/announcements")
                        gets.push_back(request);
                return gets;
            };
            EXPECT_EQ(fetched(), way.atOnce ? action.fetched : none) << "at once";
            dismissAlerts();

            // The server answers other requests.
            for (int answer = 0; answer < 2; ++answer) {
                flow()->loadServerGonggao(false);
                deliverAll();
            }
            EXPECT_EQ(fetched(), action.fetched) << "fetched once";
            EXPECT_FALSE(flow()->isServerStateStale(~0u));
            dismissAlerts();
        }
    }
}

// A sign-up the server may have made without the client reading its answer: the sign-in
// with the identity it sent finds the account and takes the player in, with no second
// start. Answered in words that cannot be read, it signs in at once; with its answer lost,
// once the server answers again, here the player's second sign-up, which is refused as the
// account exists (not told: the sign-in follows).
TEST_F(ReplyDispatchTest, ASignUpWhoseAnswerWasNotReadEndsInTheGame)
{
    const struct {
        const char* name;
        HttpReply answer;
        bool signsUpAgain;
    } ways[] = {
        {"its answer lost", HttpReply::closeWithoutAnswer(), true},
        {"its 200 unreadable", HttpReply::json(200, R"({"uid": "4242", "nickname": "Moss"})"), false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        freshServer();
        account()->m_PlayerId = 0;
        HintControl::hideHint();
        reply("POST", "signup/ios", way.answer);
        reply("POST", "signup/ios", HttpReply::json(403, error(403, 4015, "exists")));
        reply("POST", "signin/ios", HttpReply::json(200, R"({"uid": 4242, "nickname": "Moss"})"));
        reply("GET", "players", HttpReply::json(200, R"({"golds": 160})"));
        flow()->signUp("Moss", 11);
        deliverAll();
        if (way.signsUpAgain) {
            EXPECT_EQ(alerts(), std::vector<std::string>{NetworkError::noAnswerWords(-2, true)});
            EXPECT_TRUE(flow()->isServerStateStale(ReplyReading::kAccount));
            EXPECT_EQ(requestsTo("POST signin/ios"), 0) << "not before the server answers";
            dismissAlerts();
            flow()->signUp("Moss", 11);
            deliverAll();
            EXPECT_EQ(hint(), "") << "not told the account exists: it is signing in";
        } else {
            EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
        }
        EXPECT_EQ(requestsTo("POST signin/ios"), 1);
        const std::string identity = data()->m_LoginData->getUid();
        ASSERT_FALSE(identity.empty());
        EXPECT_NE(lastRequest("POST", "signup/ios").body.find(identity), std::string::npos);
        EXPECT_NE(lastRequest("POST", "signin/ios").body.find(identity), std::string::npos);
        EXPECT_EQ(account()->m_PlayerId, 4242u);
        EXPECT_EQ(requestsTo("GET players"), 1) << "on the road into the game";
        EXPECT_FALSE(flow()->isServerStateStale(ReplyReading::kAccount));
        dismissAlerts();
    }
}

// A fight order the server took, with an answer that cannot be read, is not put back to
// the order from before as if it were the server's: the account is fetched again, and its
// order is the one the server holds.
TEST_F(ReplyDispatchTest, FightOrderThatCannotBeReadIsFetchedAgain)
{
    for (unsigned long long uid : {1001ull, 1002ull, 1003ull})
        ASSERT_NE(data()->addHero(uid, 11, 1, 2, 0), nullptr);
    account()->setHeroFightOrder({1001, 1002});
    // The panel shows the order it sends.
    account()->setHeroFightOrderTable({account()->getHero(1003), account()->getHero(1001)});
    reply("PUT", "characters/battle", HttpReply::json(200, R"({"characters": [{"uid": 1003}]})"));
    const std::string hero = R"(, "model_id": 11, "level": 1, "experience": 0, "quality": 2, "quality_level": 0})";
    reply("GET", "players", HttpReply::json(200, R"({"level": 1, "characters": [{"uid": 1001)" + hero + R"(, {"uid": 1002)" +
                                                     hero + R"(, {"uid": 1003)" + hero + R"(], "characters_sequence": [1003, 1002]})"));
    flow()->uploadTeamArrange();
    deliverAll();
    EXPECT_EQ(alerts(), std::vector<std::string>{std::string("更新上阵武将信息失败\n") + ReplyReading::kUnreadableWords +
                                                  "\nNetworkError(200)"});
    std::vector<unsigned long long> order;
    for (CharacterAttribute* fighting : account()->m_HeroFightOrder)
        order.push_back(fighting->m_UID);
    EXPECT_EQ(order, std::vector<unsigned long long>({1003, 1002}));
    EXPECT_EQ(account()->m_ServerFightOrder, std::vector<unsigned long long>({1003, 1002}));
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A sale the server made, with an answer that cannot be read: the hint says so, and the
// items and the copper are those the server holds, fetched again.
TEST_F(ReplyDispatchTest, SaleThatCannotBeReadFetchesTheItemsAgain)
{
    loadEquipTable();
    ASSERT_NE(data()->addEquip(31, 501, 1), nullptr);
    ASSERT_NE(data()->addEquip(32, 501, 1), nullptr);
    account()->setTongqianAmount(100);
    reply("DELETE", "equipments", HttpReply::json(200, hostile::truncated(R"({"coppers": 160, "price": {"amount": 60}})")));
    reply("GET", "players", HttpReply::json(200, R"({"golds": 160, "equipments": [{"uid": 32, "model_id": 501, "level": 1}]})"));
    flow()->sellEquips({31});
    deliverAll();
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_EQ(account()->getEquip(31), nullptr);
    EXPECT_NE(account()->getEquip(32), nullptr);
    EXPECT_EQ(account()->m_TongqianAmount, 160u);
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

// After a sale whose answer was lost the account stays stale until the server itself reads
// it out. A gateway's 503, while the server restarts behind it, neither fetches it nor
// settles it; a fetch met by a 503 or by words that cannot be read is made again when the
// server next answers another request, not at once (no loop), and told once, however it
// fails, until the record the server holds ends it, the sold item gone, and nothing is
// fetched after.
TEST_F(ReplyDispatchTest, AStaleRecordWaitsForTheRecordTheServerItselfHolds)
{
    loadEquipTable();
    ASSERT_NE(data()->addEquip(31, 501, 1), nullptr);
    ASSERT_NE(data()->addEquip(32, 501, 1), nullptr);
    account()->setTongqianAmount(100);
    reply("DELETE", "equipments", HttpReply::closeWithoutAnswer());
    flow()->sellEquips({31});
    deliverAll();
    dismissAlerts();
    Notified refetched(GameLogicHandler::kServerStateRefetched);

    const HttpReply answered = HttpReply::json(200, R"({"announcements": []})");
    const struct {
        const char* what;
        HttpReply answer;  // of another request
        HttpReply record;  // of the fetch, when one goes out
        bool fetched;
        bool sold;
        std::vector<std::string> alerts;
    } steps[] = {
        {"the gateway answers 503", HttpReply::empty(503), HttpReply::empty(404), false, false, {}},
        // The player waited for the record under the busy indicator: its failure is told.
        {"the server answers; its record meets the gateway", answered, HttpReply::empty(503), true, false,
         {std::string("获取玩家成就失败\n无法连接服务器\n") + ReplyReading::kReadAgainWords + "\nNetworkError(503)"}},
        // Told once: the gateway again, or words that cannot be read, are no news.
        {"the server answers; its record meets the gateway again", answered, HttpReply::empty(502), true, false, {}},
        {"the server answers; its record cannot be read", answered, HttpReply::json(200, R"({"golds": )"), true, false,
         {}},
        {"the server answers; its record comes", answered,
         HttpReply::json(200, R"({"golds": 160, "equipments": [{"uid": 32, "model_id": 501, "level": 1}]})"), true, true, {}},
        {"the server answers again", answered, HttpReply::empty(404), false, true, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        freshServer();
        reply("GET", "system/announcements", step.answer);
        reply("GET", "players", step.record);
        flow()->loadServerGonggao(false);
        deliverAll();
        EXPECT_EQ(requestsTo("GET players"), step.fetched ? 1 : 0) << "one fetch, none at once after it";
        EXPECT_EQ(account()->getEquip(31) == nullptr, step.sold);
        EXPECT_NE(account()->getEquip(32), nullptr);
        EXPECT_EQ(account()->m_TongqianAmount, step.sold ? 160u : 100u);
        EXPECT_EQ(alerts(), step.alerts);
        EXPECT_EQ(refetched.told, step.sold ? 1 : 0);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();
        HintControl::hideHint();
    }
}

// A stale record and a server that no longer serves this version: the 410 is told in one
// notice, and no fetch goes out to meet a second. A fetch the server refuses in its own
// words settles the record.
TEST_F(ReplyDispatchTest, AStaleRecordIsNotFetchedOnARefusedVersionAndSettlesOnARefusal)
{
    reply("DELETE", "equipments", HttpReply::closeWithoutAnswer());
    flow()->sellEquips({31});
    deliverAll();
    dismissAlerts();
    reply("GET", "system/announcements", HttpReply::json(410, R"({"link": "", "changelog": []})"));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(opened, std::vector<std::string>{"notice 300 新版本更新:\n"});
    EXPECT_EQ(requestsTo("GET players"), 0);
    dismissAlerts();
    HintControl::hideHint();

    freshServer();
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    reply("GET", "players", HttpReply::json(403, error(403, 9, "not yours")));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 1);
    EXPECT_EQ(alerts(), std::vector<std::string>{"获取玩家成就失败，请重新登陆\nnot yours\nNetworkError(403)"});
    dismissAlerts();
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 1) << "settled by the refusal";
}

// The record fetched after an action whose reply does not carry what it changed (as a
// claim's) failing short of the server's own refusal stays stale and is fetched again by
// itself: the player reads why (a gateway's 5xx as the server not there, never a bare code),
// that it is read again, and no call to sign in again, with one button, as there is no
// choice; with no answer, in the one alert of no answer. Refused in the server's own words,
// it settles and is told as a failed fetch, with both buttons.
TEST_F(ReplyDispatchTest, AFollowUpRecordFetchThatFailedSaysItIsReadAgain)
{
    const std::string readAgain = std::string("\n") + ReplyReading::kReadAgainWords + "\n";
    const struct {
        const char* what;
        HttpReply answer;
        std::string told;
        bool cancel;
        bool stale;
    } cases[] = {
        {"met by the gateway", HttpReply::empty(503), "获取玩家成就失败\n无法连接服务器" + readAgain + "NetworkError(503)",
         false, true},
        {"the server down in its own words", HttpReply::json(503, error(503, 1, "busy")),
         "获取玩家成就失败\nbusy" + readAgain + "NetworkError(503)", false, true},
        {"an answer that cannot be read", HttpReply::json(200, R"({"golds": )"),
         std::string("获取玩家成就失败\n") + ReplyReading::kUnreadableWords + readAgain + "NetworkError(200)", false,
         true},
        {"no answer", HttpReply::closeWithoutAnswer(), NetworkError::noAnswerWords(-2, false), false, true},
        {"refused in the server's own words", HttpReply::json(403, error(403, 9, "not yours")),
         "获取玩家成就失败，请重新登陆\nnot yours\nNetworkError(403)", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshServer();
        reply("GET", "players", c.answer);
        reply("GET", "players", HttpReply::json(200, R"({"golds": 160})"));
        flow()->downloadGameAchievement();
        deliverAll();
        EXPECT_EQ(alerts(), std::vector<std::string>{c.told});
        ASSERT_NE(shownAlert(), nullptr);
        EXPECT_EQ(shownAlert()->getCancelMenuItem()->isVisible(), c.cancel);
        EXPECT_EQ(flow()->isServerStateStale(ReplyReading::kPlayerRecord), c.stale);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();

        // Read on the server's next answer, quietly.
        reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
        flow()->loadServerGonggao(false);
        deliverAll();
        EXPECT_EQ(requestsTo("GET players"), c.stale ? 2 : 1);
        EXPECT_FALSE(flow()->isServerStateStale(ReplyReading::kPlayerRecord));
        EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
        dismissAlerts();
    }
}

// The home asks for its broadcast and counters as it opens: behind a forward proxy that
// wants credentials each is refused, and the player reads the proxy's words once, in one
// alert, not one alert per request.
TEST_F(ReplyDispatchTest, TheHomeBehindAProxyThatWantsCredentialsTellsItOnce)
{
    testsupport::LoopbackHttpServer proxy;
    HttpReply authenticate = HttpReply::empty(407);
    authenticate.header("Proxy-Authenticate", "Basic realm=\"proxy\"");
    proxy.otherwise(authenticate);
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    {
        testsupport::ScopedEnvironment throughProxy({{"http_proxy", proxyUrl.c_str()}, {"no_proxy", nullptr}, {"NO_PROXY", nullptr}});
        flow()->startHomeMenu();
        tick(0.35f);
        deliverAll();
    }
    EXPECT_GE(proxy.requestCount(), 4u) << "the broadcast and the counters";
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_EQ(alerts(), std::vector<std::string>{NetworkError::proxyRefusalWords("Proxy Authentication Required")});
}

// A forward proxy's own refusal is not the server's answer: a stale record is neither
// fetched on it nor settled by it when the fetch meets it (told, in the one alert of no
// answer, with the announcements' refusal before it); the server's own next answer
// fetches the record, which settles it.
TEST_F(ReplyDispatchTest, AProxysRefusalNeitherFetchesNorSettlesAStaleRecord)
{
    loadEquipTable();
    ASSERT_NE(data()->addEquip(31, 501, 1), nullptr);
    reply("DELETE", "equipments", HttpReply::closeWithoutAnswer());
    flow()->sellEquips({31});
    deliverAll();
    dismissAlerts();
    Notified refetched(GameLogicHandler::kServerStateRefetched);

    testsupport::LoopbackHttpServer proxy;
    HttpReply authenticate = HttpReply::empty(407);
    authenticate.header("Proxy-Authenticate", "Basic realm=\"proxy\"");
    proxy.otherwise(authenticate);
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    freshServer();
    {
        testsupport::ScopedEnvironment throughProxy({{"http_proxy", proxyUrl.c_str()}, {"no_proxy", nullptr}, {"NO_PROXY", nullptr}});
        flow()->loadServerGonggao(false);
        deliverAll();
        EXPECT_EQ(proxy.requestCount(), 1u) << "no fetch on the proxy's refusal";
        flow()->fetchServerStateAgain(ReplyReading::kPlayerRecord, true);
        deliverAll();
        EXPECT_EQ(proxy.requestCount(), 2u);
        EXPECT_EQ(refetched.told, 0) << "settled by the proxy";
        EXPECT_EQ(alerts(), std::vector<std::string>{NetworkError::proxyRefusalWords("Proxy Authentication Required")});
    }
    EXPECT_EQ(server->requestCount(), 0u) << "the server saw nothing";
    dismissAlerts();
    HintControl::hideHint();

    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    reply("GET", "players", HttpReply::json(200, R"({"golds": 100, "equipments": []})"));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 1);
    EXPECT_EQ(refetched.told, 1);
    EXPECT_EQ(account()->getEquip(31), nullptr);
}

// A campaign finish whose answer was lost leaves the record and the stage records stale:
// read on one answer, the screens hear once that the state was fetched again, when the
// last of the two is read, not once for each. A record met by the gateway holds nothing
// back: the screens hear of the stage records once both fetches are back, and of the
// record when it is read on the server's next answer.
TEST_F(ReplyDispatchTest, ALostCampaignFinishIsToldFetchedAgainOnce)
{
    for (const StaleReadOrder& order : staleReadOrders()) {
        SCOPED_TRACE(order.what);
        freshServer();
        loseACampaignFinish();
        ASSERT_TRUE(flow()->isServerStateStale(ReplyReading::kPlayerRecord));
        ASSERT_TRUE(flow()->isServerStateStale(ReplyReading::kStageRecords));
        Notified refetched(GameLogicHandler::kServerStateRefetched);
        int answers = 0;
        readStaleStateIn(order, [&] { EXPECT_EQ(refetched.told, answers++) << "told before its fetches were back"; });
        EXPECT_EQ(refetched.told, order.notices);
        EXPECT_EQ(requestsTo("GET anabasis"), 1);
        EXPECT_EQ(requestsTo("GET players"), order.answersNeeded);
        EXPECT_FALSE(flow()->isServerStateStale(~0u));
        HintControl::hideHint();
    }
}

// A lost campaign finish whose stage records keep failing (met by the gateway, or answered
// in words that cannot be read), answer after answer: the record read is told to the screens
// at once, held back by nothing; the failure is told once however often the records are
// fetched again, each time on the server's next answer and without the busy indicator, so
// that the player's taps are not held; read at last, they are told too.
TEST_F(ReplyDispatchTest, AStaleKindThatKeepsFailingHoldsBackNothingAndIsToldOnce)
{
    const struct {
        const char* what;
        HttpReply failing;
        std::string words;
    } failures[] = {
        {"met by the gateway", HttpReply::empty(503),
         std::string("获取过关信息失败\n无法连接服务器\n") + ReplyReading::kReadAgainWords + "\nNetworkError(503)"},
        {"answered in words that cannot be read", HttpReply::json(200, R"({"normal": 5})"),
         std::string("获取过关信息失败\n") + ReplyReading::kUnreadableWords + "\n" + ReplyReading::kReadAgainWords +
             "\nNetworkError(200)"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        freshServer();
        loseACampaignFinish();
        dismissAlerts();
        HintControl::hideHint();
        Notified refetched(GameLogicHandler::kServerStateRefetched);
        reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
        reply("GET", "players", HttpReply::json(200, R"({"golds": 100})"));
        reply("GET", "anabasis", failure.failing);
        flow()->loadServerGonggao(false);
        deliverUntilSent("GET", "anabasis");
        EXPECT_GE(IndicatorControl::getIndicatorCount(), 1) << "the first fetch is waited for";
        deliverAll();
        EXPECT_EQ(refetched.told, 1) << "the record read, the stage records failing";
        EXPECT_FALSE(flow()->isServerStateStale(ReplyReading::kPlayerRecord));
        EXPECT_TRUE(flow()->isServerStateStale(ReplyReading::kStageRecords));
        EXPECT_EQ(alerts(), std::vector<std::string>{failure.words});
        dismissAlerts();

        for (int answer = 2; answer <= 6; ++answer) {
            flow()->loadServerGonggao(false);
            deliverUntilSent("GET", "anabasis", answer);
            EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0) << "a retry holds no tap";
            deliverAll();
        }
        EXPECT_EQ(requestsTo("GET anabasis"), 6);
        EXPECT_EQ(requestsTo("GET players"), 1);
        EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
        EXPECT_EQ(refetched.told, 1);

        freshServer();
        reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
        reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
        flow()->loadServerGonggao(false);
        deliverAll();
        EXPECT_EQ(refetched.told, 2);
        EXPECT_FALSE(flow()->isServerStateStale(~0u));
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    }
}

// A fetch sent quietly ends no one else's wait: another wait of the flow's keeps its busy
// indicator while a retry of the stale record comes and goes.
TEST_F(ReplyDispatchTest, AQuietRetryEndsNoOtherWait)
{
    reply("DELETE", "equipments", HttpReply::closeWithoutAnswer());
    flow()->sellEquips({31});
    deliverAll();
    dismissAlerts();
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    reply("GET", "players", HttpReply::empty(503));
    flow()->loadServerGonggao(false);
    deliverAll();
    dismissAlerts();
    ASSERT_TRUE(flow()->isServerStateStale(ReplyReading::kPlayerRecord));

    IndicatorControl::showIndicator("Loading...", true, flow());  // another wait of the flow's
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 2);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1) << "the other wait goes on";
    IndicatorControl::hideIndicator(flow());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The stage records fetched again as stale are told apart from the ordinary fetch of them
// (as after a battle) by their own request: an ordinary fetch answered first, and failing,
// is told as its own failure and settles nothing; the refetch's record, read after it,
// settles them, and nothing is fetched again on the server's next answer.
TEST_F(ReplyDispatchTest, OnlyTheStageRecordsRefetchSettlesThem)
{
    reply("GET", "anabasis", HttpReply::empty(503));
    reply("GET", "anabasis", HttpReply::json(200, R"({"normal": [], "hard": []})"));
    Notified refetched(GameLogicHandler::kServerStateRefetched);
    NetworkManager::sharedManager()->getPlayerAnabasisProgressData(flow());
    flow()->fetchServerStateAgain(ReplyReading::kStageRecords, true);
    deliverAll();
    EXPECT_EQ(requestsTo("GET anabasis"), 2);
    EXPECT_EQ(alerts(), std::vector<std::string>{std::string("获取过关信息失败\n无法连接服务器\n") +
                                                  ReplyReading::kReadAgainWords + "\nNetworkError(503)"})
        << "the ordinary fetch's own failure";
    EXPECT_EQ(refetched.told, 1) << "settled by the refetch";
    dismissAlerts();
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(requestsTo("GET anabasis"), 2) << "still stale";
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
        const size_t before = requestsSoFar();
        if (confirm)
            question->onConfirm(nullptr);
        else
            question->onCancel(nullptr);
        deliverAll();
        if (confirm) {
            ASSERT_EQ(sentSince(before).size(), 1u);
            EXPECT_EQ(server->requests().back().query, "force=true");
            // The forced bind met the conflict again: a new question, a new task.
            if (AlertControl* again = shownAlert())
                again->onCancel(nullptr);
        } else {
            EXPECT_EQ(sentSince(before), std::vector<std::string>());
        }
        EXPECT_EQ(NetworkManager::sharedManager()->getTaskByTag(GameLogicHandler::kAlertTagBindConflict), nullptr);
    }
}

// A bound account signs in anew as itself: nothing of the account it replaces stays, its
// record left stale by a lost answer included.
TEST_F(ReplyDispatchTest, BoundAccountBecomesTheIdentityAndSignsInAnew)
{
    reply("PUT", "user/bind", HttpReply::empty(200));
    reply("DELETE", "equipments", HttpReply::closeWithoutAnswer());
    flow()->sellEquips({31});
    deliverAll();
    dismissAlerts();
    account()->setTongqianAmount(100);
    NetworkTask* bind = NetworkManager::sharedManager()->delayBindAccount(QUV_PLATFORM_WEIBO, "w-1", "Nick", false, flow());
    bind->startBind(false);
    deliverAll();
    EXPECT_EQ(data()->m_LoginData->getPlatform(), QUV_PLATFORM_WEIBO);
    EXPECT_EQ(data()->m_LoginData->getUid(), "w-1");
    EXPECT_EQ(data()->m_LoginData->getNickname(), "Nick");
    EXPECT_EQ(account()->m_TongqianAmount, 0u);
    EXPECT_NE(shown<SplashLoadingView>(), nullptr);
    reply("GET", "system/announcements", HttpReply::json(200, R"({"announcements": []})"));
    flow()->loadServerGonggao(false);
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 0) << "the old account's record is not fetched";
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
        // The screen's own failure, under the notice, in words.
        EXPECT_EQ(alerts(), std::vector<std::string>{"获取玩家成就失败，请重新登陆\n这个版本的游戏已不再支持，请更新到新版本\nNetworkError(410)"});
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
