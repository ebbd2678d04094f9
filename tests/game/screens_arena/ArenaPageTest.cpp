// The arena page against the loopback server: the ranking's sections and rows, the
// challenge of the entry tapped (also when the list is reloaded meanwhile), the refusals,
// the purchase of challenges, the busy indicator and the reloads.
#include "ArenaTestSupport.h"
#include "ReplyParts.h"
#include "Flow/ReplyReading.h"

#include <algorithm>

#include "Battle/TeamManager.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/ResourceManage.h"
#include "DataFixtures.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Modes/ContestStartControl.h"
#include "Screens/Modes/ContestTableCell.h"
#include "Screens/Modes/JJDExchangeControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/LoadingMenu.h"
#include "HostileReplies.h"
#include "Network/ReplyCheck.h"

namespace {

using namespace arenatest;
using cc::CCPoint;

class ArenaPageTest : public ArenaTest {
protected:
    // Three top entries, two just above, the player (rank 6) and two below; an entry of
    // rank 0 among those above is no entry at all.
    static std::string ranking(int remaining, bool ranked = true)
    {
        const std::string self = ranked ? entry(kMe, "Me", 6, kHeroB, 250)
                                        : R"({"uid": 77, "nickname": "Me", "rank": null, "score": 0})";
        return "{\"remain_times\": " + std::to_string(remaining) + ", \"top\": [" + entry(901, "First", 1) + ", " +
               entry(902, "Second", 2, kHeroB) + ", " + entry(903, "Third", 3) + "], \"front\": [" +
               entry(904, "Fourth", 4) + ", " + entry(999, "Nobody", 0) + ", " + entry(905, "Fifth", 5, kHeroA, 0, "npc") +
               "], \"self\": " + self + ", \"back\": [" + entry(907, "Seventh", 7) + ", " + entry(908, "Eighth", 8) +
               "]}";
    }

    ContestStartControl* openArena(int remaining = 3)
    {
        reply("GET", "challenges", HttpReply::json(200, ranking(remaining)));
        return openPanel<ContestStartControl>("ContestStartControl");
    }

    static ContestTableCell* row(ContestStartControl* page, unsigned int index)
    {
        return dynamic_cast<ContestTableCell*>(page->getTableView()->cellAtIndex(index));
    }

    int count(const std::string& request) const
    {
        int n = 0;
        for (const std::string& sentRequest : sent())
            n += sentRequest == request;
        return n;
    }

    static std::string text(cc::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

    static const char* const kStartReply;
};

const char* const ArenaPageTest::kStartReply = R"({"challenge_uid": 5000000001,
    "characters": [{"uid": 61, "model_id": 11, "level": 4, "quality": 3, "quality_level": 1},
                   {"uid": 62, "model_id": 12, "level": 5, "quality": 2, "quality_level": 0}],
    "equipments": [], "equipments_map_characters": []})";

// The sections in order, without the rank-0 entry; the rank, today's challenges and the
// list scrolled so the player's row is the last one seen; each kind of row as it is drawn.
TEST_F(ArenaPageTest, ListsTheSectionsWithTheOwnRowLastInView)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    std::vector<int> ranks;
    for (const JWCPlayer& player : page->getEntries())
        ranks.push_back(player.m_Rank);
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(page->getEntries()[4].m_Type, 0) << "an npc entry";
    EXPECT_EQ(page->getEntries()[4].m_RankType, JWCPlayer::kRankFront);
    EXPECT_EQ(text(page->getRankLabel()), "6");
    EXPECT_EQ(text(page->getChallengeCountLabel()), "3");
    EXPECT_FLOAT_EQ(page->getTableView()->getContentOffset().y, -2 * 74.0f);

    const struct {
        unsigned int index;
        bool challenge, own;
    } rows[] = {{1, false, false}, {3, true, false}, {4, true, false}, {5, false, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        ContestTableCell* cell = row(page, r.index);
        ASSERT_NE(cell, nullptr) << "shown";
        EXPECT_EQ(cell->getChallengeMenuItem()->isVisible(), r.challenge);
        EXPECT_EQ(cell->getExchangeMenuItem()->isVisible(), r.own);
        EXPECT_EQ(cell->getScoreLabel()->isVisible(), r.own);
        EXPECT_EQ(cell->getScoreHintLabel()->isVisible(), r.own);
        EXPECT_EQ(cell->getZhandouliNode()->isVisible(), !r.own);
        EXPECT_EQ(cell->getRankIcon()->isVisible(), r.index < 3);
        EXPECT_EQ(cell->getRankContainer()->isVisible(), r.index >= 3);
    }
    ContestTableCell* own = row(page, 5);
    EXPECT_EQ(text(own->getScoreLabel()), "当前积分:250");
    EXPECT_EQ(text(own->getScoreHintLabel()), "持此排名每10分钟可获得34积分");
    EXPECT_EQ(text(own->getJifenSalaryLabel()), "+34");
    ContestTableCell* fourth = row(page, 3);
    EXPECT_EQ(text(fourth->getNameLabel()), "Fourth");
    EXPECT_EQ(text(fourth->getLevelLabel()), "等级:7");
    EXPECT_EQ(text(fourth->getZhandouliLabel()), "9000000004") << "combat power whole";
    EXPECT_EQ(fourth->getRankContainer()->getChildrenCount(), 1u);
    EXPECT_TRUE(fourth->getAvatarCard()->isVisible());
    EXPECT_EQ(row(page, 6), nullptr) << "the rows below start under the view";

    // The player's row is drawn highlighted, the one above it plain.
    render(SceneManager::sharedManager()->getMainScene());
    const CCPoint ownAt = own->convertToWorldSpace(CCPoint(470, 10));
    const CCPoint aboveAt = fourth->convertToWorldSpace(CCPoint(470, 10));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(int(ownAt.x), int(ownAt.y)), kRowOwn, 8));
    EXPECT_TRUE(testsupport::nearPixel(readPixel(int(aboveAt.x), int(aboveAt.y)), kRowPlain, 8));

    // A change of the player's points reloads; a list without a rank has no own row.
    restartServer();
    reply("GET", "challenges", HttpReply::json(200, ranking(3, false)));
    cc::CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_player_jwc_jifen_updated");
    deliverAll();
    EXPECT_EQ(count("GET challenges"), 1);
    EXPECT_EQ(page->getEntries().size(), 7u);
    EXPECT_EQ(text(page->getRankLabel()), "无");
}

// A challenge starts against the entry tapped, whatever the list holds when the reply
// comes: a reload meanwhile moves the entries, and the opponent is still the one chosen.
TEST_F(ArenaPageTest, ChallengeStartsTheChosenOpponentAfterAReload)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    reply("POST", "challenges", HttpReply::json(200, kStartReply));
    page->onContestTableCellChallenge(row(page, 3));
    page->onContestTableCellChallenge(row(page, 4));
    EXPECT_TRUE(page->isStartPending());
    // A reload answered before the start reply: the fourth entry is now the first of two.
    Json::Value reloaded;
    ASSERT_TRUE(QuvJson::parse("{\"remain_times\": 3, \"top\": [" + entry(904, "Fourth", 1) +
                                   "], \"front\": [], \"self\": " + entry(kMe, "Me", 2) + ", \"back\": []}",
                               reloaded));
    NetworkTaskResult listed;
    NetworkErrorInfo ok;
    ok.status = 200;
    listed.setErrorInfo(true, ok);
    listed.setJsonData(&reloaded);
    page->respondToGetJWCRankData(nullptr, &listed);
    ASSERT_EQ(page->getEntries().size(), 2u);
    deliverAll();

    EXPECT_EQ(count("POST challenges"), 1) << "one start at a time";
    const Json::Value sentBody = body("POST", "challenges");
    EXPECT_EQ(sentBody["uid"].asUInt64(), 904u);
    EXPECT_EQ(sentBody["type"].asString(), "player");
    EXPECT_EQ(sentBody["rank"].asInt(), 4);
    JWCPlayer* opponent = TeamManager::sharedManager()->getJWCTarget();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->m_UID, 904u);
    EXPECT_EQ(opponent->m_Nickname, "Fourth");
    EXPECT_EQ(opponent->m_ChallengeID, 5000000001u) << "the whole challenge id";
    ASSERT_EQ(opponent->m_Heroes.size(), 2u);
    EXPECT_EQ(opponent->m_Heroes[0]->m_ID, 11u);
    EXPECT_EQ(opponent->m_Heroes[0]->m_UID, 61u);
    EXPECT_EQ(opponent->m_Heroes[0]->m_Level, 4u);
    EXPECT_EQ(opponent->m_Heroes[0]->m_CharacterType, CharacterAttribute::kCharacterEnemy);
    EXPECT_EQ(state()->m_ArenaKillTarget, 2) << "the flow fights the stored opponent";
    frames();
    EXPECT_NE(SceneManager::sharedManager()->currentGameScene(), nullptr) << "the battle is built";
    EXPECT_TRUE(logged("$$$ JWC Player $$$"));
}

// A start reply naming thousands of heroes and items makes the opponent a team can field
// (16 heroes, 48 items), with one line for each list cut short.
TEST_F(ArenaPageTest, AnOpponentOfThousandsOfHeroesIsCut)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    std::string heroes, items;
    for (int i = 0; i < 5000; ++i) {
        heroes += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(100 + i) +
                  ", \"model_id\": 11, \"level\": 1, \"quality\": 1, \"quality_level\": 0}";
        items += std::string(i ? ", " : "") + "{\"uid\": " + std::to_string(9000 + i) + ", \"model_id\": 1, \"level\": 1}";
    }
    reply("POST", "challenges",
          HttpReply::json(200, "{\"challenge_uid\": 7, \"characters\": [" + heroes + "], \"equipments\": [" + items +
                                   "], \"equipments_map_characters\": []}"));
    page->onContestTableCellChallenge(row(page, 3));
    deliverAll();
    JWCPlayer* opponent = TeamManager::sharedManager()->getJWCTarget();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->m_Heroes.size(), 16u);
    EXPECT_LE(opponent->m_Equips.size(), 48u);
    EXPECT_EQ(timesLogged("$$$ JWC Player $$$"), 16);
    EXPECT_EQ(timesLogged("\"characters\" holds 5000 entries; the first 16 are taken"), 1);
    EXPECT_EQ(timesLogged("\"equipments\" holds 5000 entries; the first 48 are taken"), 1);
}

// The ranking keeps the rows a table shows, with one line; a reply too large to be read is
// refused with the usual alert and the rows shown stay.
TEST_F(ArenaPageTest, TheRankingIsCappedAndAnUnreadableOneKeepsTheRows)
{
    const std::string million =
        "{\"remain_times\": 3, \"top\": " + hostile::list(1000000, [](size_t) { return "{\"rank\":1}"; }) + "}";
    const std::string rows = hostile::list(2000, [](size_t i) { return entry(1000 + i, "Row", int(i + 1)); });
    reply("GET", "challenges", HttpReply::json(200, ranking(3)));
    reply("GET", "challenges", HttpReply::json(200, million));
    reply("GET", "challenges", HttpReply::json(200, "{\"remain_times\": 3, \"top\": " + rows + "}"));
    ContestStartControl* page = openPanel<ContestStartControl>("ContestStartControl");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getEntries().size(), 8u);
    page->loadRankData();
    deliverAll();
    EXPECT_EQ(page->getEntries().size(), 8u);
    const std::vector<std::string> shownAlerts = alerts();
    ASSERT_EQ(shownAlerts.size(), 1u);
    EXPECT_EQ(shownAlerts[0].rfind("获取排名信息失败", 0), 0u) << shownAlerts[0];
    confirmAlerts();

    page->loadRankData();
    deliverAll();
    EXPECT_EQ(page->getEntries().size(), ReplyCaps::kRows);
    EXPECT_EQ(timesLogged("\"top\" holds 2000 entries; the first 500 are taken"), 1);
}

// A refused start leaves the page ready to try again: a busy opponent is a hint, a moved
// rank an alert whose confirm reloads the list, anything else an alert with the status (a
// 2xx whose answer cannot be read, or names no challenge to finish, says so, and what it
// may have changed is read again).
TEST_F(ArenaPageTest, RefusedStartsLeaveThePageReady)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    const std::string unreadable = "开启挑战失败\n服务器的回复无法读取\nNetworkError(";
    const struct {
        int status;
        std::string body;
        const char* hint;
        std::string alert;
    } cases[] = {
        {409, error(409, 1, "no"), "对方正在挑战中，请稍后再试", ""},
        {412, error(412, 1, "no"), nullptr, "目标排名发生变化"},
        {500, error(500, 1, "no"), nullptr, "开启挑战失败\nno\nNetworkError(500)"},
        {200, R"({"uid": 5, "characters": )", nullptr, unreadable + "200)"},
        {200, "{}", nullptr, unreadable + "200)"},
        {200, R"({"challenge_uid": 0, "characters": []})", nullptr, unreadable + "200)"},
        {201, kStartReply, nullptr, unreadable + "201)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body.substr(0, 40));
        restartServer();
        reply("GET", "challenges", HttpReply::json(200, ranking(3)));
        reply("GET", "players", HttpReply::json(200, R"({"golds": 40})"));
        reply("POST", "challenges", HttpReply::json(c.status, c.body));
        page->onContestTableCellChallenge(row(page, 4));
        deliverAll();
        EXPECT_FALSE(page->isStartPending());
        EXPECT_EQ(TeamManager::sharedManager()->getJWCTarget(), nullptr);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        if (c.hint) {
            EXPECT_EQ(hint(), c.hint);
        }
        const std::vector<std::string> shownAlerts = alerts();
        if (c.alert.empty()) {
            EXPECT_TRUE(shownAlerts.empty());
            continue;
        }
        ASSERT_EQ(shownAlerts.size(), 1u);
        EXPECT_EQ(shownAlerts[0], c.alert);
        confirmAlerts();
        // A start the server may have made (its 2xx not taken) has the record fetched, and
        // the ranking with it.
        const bool mayHaveStarted = c.status / 100 == 2;
        EXPECT_EQ(count("GET players"), mayHaveStarted ? 1 : 0);
        EXPECT_EQ(count("GET challenges"), c.status == 412 || mayHaveStarted ? 1 : 0)
            << "only the rank change and a start that may have been made reload";
        EXPECT_EQ(page->getEntries().size(), 8u);
    }
}

// Every part a start's reply carries is needed, down to each field of the opponent's heroes,
// items and links: a start without one cannot be read. No battle starts, the player reads
// so, and the record is fetched again at once.
TEST_F(ArenaPageTest, AStartWithoutAPartOfItsReplyStartsNothingAndFetchesTheRecord)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    const std::vector<replyparts::Without> cases = replyparts::eachPartMissing(R"({"challenge_uid": 7,
        "characters": [{"uid": 61, "model_id": 11, "level": 4, "quality": 3, "quality_level": 1}],
        "equipments": [{"uid": 81, "model_id": 501, "level": 2}],
        "equipments_map_characters": [{"character_uid": 61, "equipment_uid": [81]}]})");
    ASSERT_EQ(cases.size(), 14u);
    for (const replyparts::Without& c : cases) {
        SCOPED_TRACE(c.part);
        restartServer();
        reply("GET", "challenges", HttpReply::json(200, ranking(3)));
        reply("GET", "players", HttpReply::json(200, R"({"golds": 40})"));
        reply("POST", "challenges", HttpReply::json(200, c.body));
        page->onContestTableCellChallenge(row(page, 4));
        deliverAll();
        EXPECT_FALSE(page->isStartPending());
        EXPECT_EQ(TeamManager::sharedManager()->getJWCTarget(), nullptr);
        EXPECT_EQ(alerts(), std::vector<std::string>{"开启挑战失败\n服务器的回复无法读取\nNetworkError(200)"});
        EXPECT_EQ(count("GET players"), 1);
        EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), nullptr);
        confirmAlerts();
    }
}

// Who wears which comes an item a link, as the player data gives it, or a list of items a
// link, or both in one reply: either way the opponent's heroes wear what the start names.
// A link whose item is no uid, in either shape, cannot be read: no battle, the record
// fetched again.
TEST_F(ArenaPageTest, TheOpponentWearsWhatEitherShapeOfLinkNames)
{
    datafixtures::EquipBaseRecord sword, armour;
    sword.id = 501;
    sword.type = EquipAttribute::kEquipTypeWeapon;
    armour.id = 502;
    armour.type = EquipAttribute::kEquipTypeArmour;
    m_Folders->writeResource("EquipBase.obj", datafixtures::objTable({sword.bytes(), armour.bytes()}, EquipBase::kSize));
    ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadEquipBase("EquipBase.obj"));
    const auto start = [](const std::string& links) {
        return R"({"challenge_uid": 7,
            "characters": [{"uid": 61, "model_id": 11, "level": 4, "quality": 3, "quality_level": 1},
                           {"uid": 62, "model_id": 12, "level": 5, "quality": 2, "quality_level": 0}],
            "equipments": [{"uid": 81, "model_id": 501, "level": 2}, {"uid": 82, "model_id": 502, "level": 1},
                           {"uid": 5000000083, "model_id": 501, "level": 1}],
            "equipments_map_characters": [)" +
               links + "]}";
    };
    const std::vector<std::vector<uint64_t>> dressed = {{81, 82}, {5000000083}};
    const struct {
        const char* name;
        std::string reply;
        bool read;
    } cases[] = {
        {"an item a link",
         start(R"({"character_uid": 61, "equipment_uid": 81}, {"character_uid": 61, "equipment_uid": 82},
                  {"character_uid": 62, "equipment_uid": 5000000083})"),
         true},
        {"a list a link",
         start(R"({"character_uid": 61, "equipment_uid": [81, 82]}, {"character_uid": 62, "equipment_uid": [5000000083]})"),
         true},
        {"both shapes",
         start(R"({"character_uid": 61, "equipment_uid": [81]}, {"character_uid": 61, "equipment_uid": 82},
                  {"character_uid": 62, "equipment_uid": 5000000083})"),
         true},
        {"a text", start(R"({"character_uid": 61, "equipment_uid": "81"})"), false},
        {"a flag", start(R"({"character_uid": 61, "equipment_uid": true})"), false},
        {"a negative number", start(R"({"character_uid": 61, "equipment_uid": -81})"), false},
        {"a text in a list", start(R"({"character_uid": 61, "equipment_uid": [81, "82"]})"), false},
        {"a flag in a list", start(R"({"character_uid": 61, "equipment_uid": [true]})"), false},
        {"an object", start(R"({"character_uid": 61, "equipment_uid": {"uid": 81}})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartServer();
        TeamManager::sharedManager()->clearJWCTarget();
        ContestStartControl* page = openArena();
        ASSERT_NE(page, nullptr);
        reply("GET", "players", HttpReply::json(200, R"({"golds": 40})"));
        reply("POST", "challenges", HttpReply::json(200, c.reply));
        page->onContestTableCellChallenge(row(page, 4));
        deliverAll();
        EXPECT_EQ(count("GET players"), c.read ? 0 : 1);
        JWCPlayer* opponent = TeamManager::sharedManager()->getJWCTarget();
        if (!c.read) {
            EXPECT_EQ(opponent, nullptr);
            EXPECT_EQ(alerts(), std::vector<std::string>{"开启挑战失败\n服务器的回复无法读取\nNetworkError(200)"});
            confirmAlerts();
            continue;
        }
        EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
        ASSERT_NE(opponent, nullptr);
        ASSERT_EQ(opponent->m_Heroes.size(), 2u);
        for (size_t place = 0; place < 2; ++place) {
            std::vector<uint64_t> worn;
            for (EquipAttribute* item : opponent->m_Heroes[place]->m_EquipSlot.getAllEquips())
                worn.push_back(item->m_UID);
            std::sort(worn.begin(), worn.end());
            EXPECT_EQ(worn, dressed[place]) << "hero " << place;
        }
    }
}

// With no challenge left a tap asks the price; an open shop asks to buy, the purchase sets
// the challenges and ingots; a closed one only says so; refusals are hints.
TEST_F(ArenaPageTest, NoChallengesLeftAsksThePriceThenBuys)
{
    ContestStartControl* page = openArena(0);
    ASSERT_NE(page, nullptr);
    const std::string openShop = R"({"silvers": 50, "price": 20, "open": true, "amount": 5, "purchasable_times": 3})";
    const struct {
        const char* name;
        std::string price;
        int buyStatus;
        std::string buyReply;
        const char* hint;
        const char* count;
    } cases[] = {
        {"closed", R"({"silvers": 50, "price": 20, "open": false, "amount": 5, "purchasable_times": 0})", 0, "",
         "今日挑战次数和购买次数已达上限！", "0"},
        {"bought", openShop, 200, R"({"silvers": 30, "remain_times": 5, "purchasable_times": 2})", "", "5"},
        {"limit", openShop, 423, error(423, 1, "limit"), "今日购买次数已达上限！", "0"},
        {"poor", openShop, 403, error(403, 1, "poor"), "元宝不足，购买失败！", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartServer();
        reply("GET", "challenges", HttpReply::json(200, ranking(0)));
        reply("GET", "shop/challenges", HttpReply::json(200, c.price));
        if (c.buyStatus)
            reply("POST", "shop/challenges", HttpReply::json(c.buyStatus, c.buyReply));
        page->onContestTableCellChallenge(row(page, 4));
        deliverAll();
        EXPECT_EQ(count("POST challenges"), 0);
        ASSERT_EQ(count("GET shop/challenges"), 1);
        if (c.buyStatus) {
            ASSERT_EQ(alerts().size(), 1u);
            EXPECT_EQ(alerts()[0], "今日挑战次数已满，是否使用20元宝购买5次挑战次数?");
            confirmAlerts();
            EXPECT_EQ(count("POST shop/challenges"), 1);
        }
        EXPECT_EQ(hint(), c.hint);
        EXPECT_EQ(text(page->getChallengeCountLabel()), c.count);
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        HintControl::hideHint();
        if (std::string(c.name) == "bought") {
            EXPECT_EQ(account()->m_YuanbaoAmount, 30u);
            page->updateRemainTimeLabel(0);
            reply("GET", "challenges", HttpReply::json(200, ranking(0)));
            page->loadRankData();
            deliverAll();
        }
    }
}

// The busy indicator of a reload stays until the reload's own reply: the reply of a
// purchase, which showed none, does not take it away.
TEST_F(ArenaPageTest, OnlyTheRequestThatShowedTheIndicatorHidesIt)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(IndicatorControl::getIndicatorCount(), 0);
    page->respondToPlayerJifenUpdate(nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    NetworkTask* purchase = NetworkManager::sharedManager()->createTask(31, nullptr, page, false);
    BuyJWCChallengeTicketResult refused;
    refused.setResult(false, 500);
    page->networkTaskDidFinished(purchase, &refused);
    NetworkManager::sharedManager()->removeTask(purchase);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1) << "the reload's indicator is still up";
    deliverAll();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The list reloads at each full and half hour of the wall clock, and at no other second.
TEST_F(ArenaPageTest, ReloadsAtEveryHalfHour)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    const struct {
        std::time_t now;
        int reloads;
    } ticks[] = {{1800 * 900000 - 1, 0}, {1800 * 900000, 1}, {1800 * 900000 + 1, 0}, {1800 * 900001, 1}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.now);
        const int before = count("GET challenges");
        page->reloadAtHalfHour(t.now);
        deliverAll();
        EXPECT_EQ(count("GET challenges") - before, t.reloads);
    }
}

} // namespace

namespace {

// A ranking that got no answer says so where it stands, and a tap on the words asks again;
// the rank and the challenges left, which come with it, read "--" while it is not known.
// A challenge bought or started whose answer was lost may have changed the ranking and the
// challenges left: once the record is fetched again, the page reads them again.
TEST_F(ArenaPageTest, AFailedRankingSaysSoAndIsReadAgainAfterTheRecord)
{
    // Each reply is taken once but the last, which stays.
    reply("GET", "challenges", HttpReply::closeWithoutAnswer());
    reply("GET", "challenges", HttpReply::json(200, ranking(3)));
    reply("GET", "challenges", HttpReply::json(200, ranking(1)));
    reply("GET", "challenges", HttpReply::json(200, R"({"remain_times": 2, "top": )"));
    ContestStartControl* page = openPanel<ContestStartControl>("ContestStartControl");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getEntries().empty());
    EXPECT_TRUE(page->getList().showsFailedWords()) << "not an empty ranking";
    EXPECT_EQ(text(page->getRankLabel()), "--");
    EXPECT_EQ(text(page->getChallengeCountLabel()), "--");
    dismissAlerts();

    page->getList().getFailedWords()->activate();
    deliverAll();
    EXPECT_FALSE(page->getList().showsFailedWords());
    EXPECT_FALSE(page->getEntries().empty());
    EXPECT_EQ(text(page->getRankLabel()), "6");
    EXPECT_EQ(text(page->getChallengeCountLabel()), "3");

    const int before = count("GET challenges");
    flow()->fetchServerStateAgain(ReplyReading::kPlayerRecord, true);
    deliverAll();
    EXPECT_EQ(count("GET challenges") - before, 1);
    EXPECT_EQ(text(page->getChallengeCountLabel()), "1");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // A reload that cannot be read leaves them not known again, not the figures of before.
    page->loadRankData();
    deliverAll();
    EXPECT_TRUE(page->getList().showsFailedWords());
    EXPECT_EQ(text(page->getRankLabel()), "--");
    EXPECT_EQ(text(page->getChallengeCountLabel()), "--");
    dismissAlerts();
}

// A challenge start whose answer is lost leaves the record stale, and the points exchange
// opened meanwhile shows its offers as not known. Once the record is read, the ranking
// behind is read again once: the popup's offers asked again tell no change of points.
TEST_F(ArenaPageTest, ALostStartSettledUnderThePointsExchangeReadsTheRankingOnce)
{
    ContestStartControl* page = openArena();
    ASSERT_NE(page, nullptr);
    reply("POST", "challenges", HttpReply::closeWithoutAnswer());
    page->onContestTableCellChallenge(row(page, 4));
    deliverAll();
    dismissAlerts();
    ASSERT_TRUE(flow()->isServerStateStale(ReplyReading::kPlayerRecord));

    reply("GET", "shop/pills", HttpReply::json(200, R"({"score": 300, "pills": 4, "packages": [
        {"amount": 1, "price": {"amount": 100, "money": "score"}}]})"));
    reply("GET", "players", HttpReply::json(200, R"({"golds": 40})"));
    const int ranked = count("GET challenges");
    JJDExchangeControl* popup = JJDExchangeControl::control();
    ASSERT_NE(popup, nullptr);
    popup->show();
    deliverAll();
    EXPECT_EQ(count("GET players"), 1);
    EXPECT_EQ(count("GET shop/pills"), 2) << "the offers asked again once the record is read";
    EXPECT_EQ(text(popup->getJifenCountLabel()), "当前积分: 300");
    EXPECT_EQ(count("GET challenges") - ranked, 1);
    EXPECT_EQ(page->getList().state(), ServerList::kLoaded);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// Asked twice before either answer, the ranking is filled by the newest read alone, the
// first one's failure untold; read again, it stays where the player left it.
TEST_F(ArenaPageTest, TheNewestReadFillsTheRankingWhereThePlayerLeftIt)
{
    ContestStartControl* page = openArena(3);
    ASSERT_NE(page, nullptr);
    cc::extension::CCTableView* table = page->getTableView();
    const auto fromTop = [table] { return table->getContentOffset().y - table->minContainerOffset().y; };
    table->setContentOffset(cc::CCPoint(0, table->minContainerOffset().y + 30));
    ASSERT_FLOAT_EQ(fromTop(), 30);
    freshServer();
    reply("GET", "challenges", HttpReply::json(500, error(500, 1, "busy")));
    reply("GET", "challenges", HttpReply::json(200, ranking(1)));
    askShownListsAgain(2);
    deliverAll();
    EXPECT_EQ(count("GET challenges"), 2);
    EXPECT_EQ(text(page->getChallengeCountLabel()), "1");
    EXPECT_EQ(page->getList().state(), ServerList::kLoaded);
    EXPECT_TRUE(alerts().empty());
    EXPECT_FLOAT_EQ(fromTop(), 30);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

} // namespace
