// The stand-in game server, answered to the game's own client: the task layer's starters
// and request builders send real requests over loopback, and the replies go through the
// client's dispatcher, typed results and player-data reader.
#include "StandInServerFixture.h"

using namespace standintest;

namespace {

TEST_F(StandInServerTest, NewPlayerSignsUpFightsAndKeepsProgressAcrossARestart)
{
    const RecordingResponder::Outcome unknown = signIn("device-one");
    EXPECT_TRUE(unknown.failed);
    EXPECT_EQ(unknown.statusCode, 404);

    const RecordingResponder::Outcome drawn =
        run([](NetworkTaskResponder* r) { return manager()->getRandomDefinedNickname(r); });
    const std::string nickname = json(drawn)["nickname"].asString();
    EXPECT_FALSE(nickname.empty());

    const RecordingResponder::Outcome created = signUp("device-one", nickname, 102);
    ASSERT_FALSE(created.failed) << created.subDescription;
    const uint64_t playerId = json(created)["uid"].asUInt64();
    EXPECT_EQ(json(created)["nickname"].asString(), nickname);

    GameAchievement& account = playerData();
    ASSERT_EQ(account.m_Heroes.size(), 1u);
    EXPECT_EQ(account.m_Heroes[0]->m_ID, 102u);
    ASSERT_EQ(account.m_HeroFightOrder.size(), 1u);
    EXPECT_EQ(account.m_HeroFightOrder[0], account.m_Heroes[0]);
    EXPECT_EQ(account.m_PowerValue, 30u);  // a full bar
    const uint64_t copperBefore = account.m_TongqianAmount;

    // The tutorial step the client uploads comes back.
    UpdateAccountGuideInfoRP step;
    step.step = 5;
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->updateAccountGuideInfo(r, playerId, step); })
                  .statusCode,
              204);

    const Json::Value before = progress();
    EXPECT_EQ(statusOf(before["normal"], 1, 1), "open/0");
    EXPECT_EQ(statusOf(before["normal"], 1, 2), "none");

    const RecordingResponder::Outcome opened = open(0, 1, 1);
    ASSERT_FALSE(opened.failed) << opened.subDescription;
    const Json::Value battle = json(opened);
    ASSERT_EQ(battle["loots"].size(), 2u);
    EXPECT_EQ(battle["loots"][0]["type"].asString(), "npc");
    EXPECT_EQ(battle["loots"][0]["group"].asInt(), 1);

    const Json::Value result = json(finish(battle["uid"].asUInt64(), 4, 40));
    EXPECT_EQ(result["anabasis"]["status"].asString(), "perfect");
    EXPECT_EQ(result["awards"]["coppers"]["fight"].asInt(), 40);
    EXPECT_EQ(result["coppers"].asUInt64(), copperBefore + 40 + result["awards"]["coppers"]["section"].asUInt64());
    ASSERT_EQ(result["awards"]["stuffs"]["characters"].size(), 1u);
    EXPECT_EQ(result["awards"]["stuffs"]["characters"][0]["id"].asUInt(), 107u);
    EXPECT_EQ(result["powers"].asInt(), 27);

    // A new server process on the same database: the same device signs in to the same account.
    stopServer();
    startServer();
    const RecordingResponder::Outcome again = signIn("device-one");
    ASSERT_FALSE(again.failed);
    EXPECT_EQ(json(again)["uid"].asUInt64(), playerId);
    const Json::Value after = progress();
    EXPECT_EQ(statusOf(after["normal"], 1, 1), "perfect/1");
    EXPECT_EQ(statusOf(after["normal"], 1, 2), "open/0");
    EXPECT_EQ(statusOf(after["hard"], 1, 1), "open/0");
    const Json::Value guide =
        json(run([&](NetworkTaskResponder* r) { return manager()->getAccountGuideInfo(r, playerId); }));
    EXPECT_EQ(guide["step"].asInt(), 5);
    EXPECT_FALSE(guide["finish"].asBool());
    EXPECT_EQ(playerData().m_Heroes.size(), 2u);
}

TEST_F(StandInServerTest, RefusalsCarryTheErrorObjectTheClientReads)
{
    constexpr int GET = QuvHttpRequest::kHttpGet, POST = QuvHttpRequest::kHttpPost, PUT = QuvHttpRequest::kHttpPut,
                  DELETE = QuvHttpRequest::kHttpDelete;
    // Before any sign-in the client holds no session cookie.
    for (const char* path : {"players", "anabasis", "system/broadcast"}) {
        const RecordingResponder::Outcome outcome = raw(GET, path);
        EXPECT_EQ(outcome.statusCode, 401) << path;
        EXPECT_EQ(outcome.subCode, 4010) << path;
    }

    ASSERT_FALSE(signUp("device-a", "青川", 101).failed);
    // Text that would change an SQL statement is text like any other.
    EXPECT_EQ(signIn("x' OR '1'='1").statusCode, 404);
    const std::string hostile = "a'); --";
    ASSERT_FALSE(signUp("device-b'; --", hostile, 103).failed);
    const Json::Value other = json(signIn("device-b'; --"));
    EXPECT_EQ(other["nickname"].asString(), hostile);
    EXPECT_FALSE(signIn("device-a").failed);

    const RecordingResponder::Outcome opened = open(0, 1, 1);
    const uint64_t battle = json(opened)["uid"].asUInt64();
    ASSERT_FALSE(finish(battle, 3).failed);

    struct Case {
        const char* what;
        std::function<RecordingResponder::Outcome()> send;
        int status;
        int subCode;
    };
    const std::string big(standin::GameServer::kMaxBodyBytes + 1024, ' ');
    const std::vector<Case> cases = {
        {"nickname taken", [&] { return signUp("device-c", "青川", 101); }, 403, 4014},
        {"device has an account", [&] { return signUp("device-a", "另一个", 101); }, 403, 4015},
        {"blank nickname", [&] { return signUp("device-c", "   ", 101); }, 422, 4025},
        {"nickname too long", [&] { return signUp("device-c", "一二三四五六七八九十一二三", 101); }, 422, 4024},
        {"nickname with an emoji", [&] { return signUp("device-c", "青川\xF0\x9F\x98\x80", 101); }, 422, 4026},
        {"nickname with a control character", [&] { return signUp("device-c", "青\x01川", 101); }, 422, 4026},
        {"nickname with a right-to-left override", [&] { return signUp("device-c", "\xE2\x80\xAE" "evil", 101); }, 422, 4026},
        {"nickname with a bidi isolate", [&] { return signUp("device-c", "青\xE2\x81\xA6川", 101); }, 422, 4026},
        {"nickname with a zero-width space", [&] { return signUp("device-c", "青\xE2\x80\x8B川", 101); }, 422, 4026},
        {"nickname with a byte order mark", [&] { return signUp("device-c", "\xEF\xBB\xBF青川", 101); }, 422, 4026},
        {"not a starting hero", [&] { return signUp("device-c", "新人", 104); }, 403, 4017},
        {"device id of the wrong kind", [&] { return raw(POST, "signup/ios", R"({"uid": 5, "nickname": "a", "character": 101})"); }, 400, 4001},
        {"body not JSON", [&] { return raw(POST, "signin/ios", "uid=device-a"); }, 400, 4001},
        {"body over the limit", [&] { return raw(POST, "signin/ios", "{\"uid\": \"a\"" + big + "}"); }, 413, 4002},
        {"stage not open yet", [&] { return open(0, 1, 3); }, 403, 4030},
        {"no such stage", [&] { return open(0, 9, 9); }, 403, 4030},
        {"unknown difficulty", [&] { return open(5, 1, 2); }, 400, 4001},
        {"chapter as text", [&] { return raw(POST, "anabasis", R"({"degree": "normal", "chapter": "1", "section": 2})"); }, 400, 4001},
        {"reinforcement never offered", [&] { return run([](NetworkTaskResponder* r) { return manager()->createAnabasis(r, 0, 0, 1, 2, 77); }); }, 403, 4033},
        {"battle finished twice", [&] { return finish(battle, 3); }, 409, 4041},
        {"unknown battle", [&] { return finish(123456, 3); }, 404, 4040},
        {"unknown result", [&] { return finish(battle, 7); }, 400, 4001},
        {"negative copper", [&] { return raw(DELETE, "anabasis/" + std::to_string(battle), R"({"result": "good", "process": {"copper": -5, "fightdata": null}})"); }, 400, 4001},
        {"hero not owned", [&] { return raw(PUT, "characters/battle?detail=true", R"({"characters": [1]})"); }, 403, 4050},
        {"hero listed twice", [&] {
             const uint64_t hero = playerData().m_Heroes[0]->m_UID;
             return raw(PUT, "characters/battle?detail=true", "{\"characters\": [" + std::to_string(hero) + ", " + std::to_string(hero) + "]}");
         }, 400, 4001},
        {"another account's tutorial", [&] { return run([&](NetworkTaskResponder* r) { return manager()->getAccountGuideInfo(r, other["uid"].asUInt64()); }); }, 403, 4034},
        {"tutorial step out of range", [&] { return raw(PUT, "accounts/" + std::to_string(json(signIn("device-a"))["uid"].asUInt64()) + "/guide", R"({"step": -1, "finish": false})"); }, 400, 4001},
        {"unknown path", [&] { return raw(GET, "treasure"); }, 404, 4004},
        {"wrong method", [&] { return raw(DELETE, "players"); }, 405, 4005},
    };
    for (const Case& c : cases) {
        const RecordingResponder::Outcome outcome = c.send();
        EXPECT_TRUE(outcome.failed) << c.what;
        EXPECT_EQ(outcome.statusCode, c.status) << c.what;
        EXPECT_EQ(outcome.subCode, c.subCode) << c.what << ": " << outcome.subDescription;
        EXPECT_FALSE(outcome.subDescription.empty()) << c.what;
    }
    // A nickname refused for its form says what to change: the player sees this text.
    const RecordingResponder::Outcome longName = signUp("device-c", std::string(200, 'a'), 101);
    EXPECT_EQ(longName.statusCode, 422);
    EXPECT_EQ(longName.subDescription, "昵称最多12个字，现在是200个字");
    EXPECT_EQ(signUp("device-c", "\xE2\x80\xAE" "evil", 101).subDescription, "昵称含有不能使用的字符");
    // A refused request changed nothing: stage 1-2 was never opened.
    EXPECT_EQ(statusOf(progress()["normal"], 1, 2), "open/0");
}

TEST_F(StandInServerTest, StaminaAndDailyBattlesFollowTheClock)
{
    ASSERT_FALSE(signUp("device-s", "松原", 103).failed);
    // 1-1 and 1-2 cost 3 stamina and allow 10 battles a day each: a full bar of thirty is
    // gone with each stage's battles, and comes back in two and a half hours in between.
    for (int section : {1, 2}) {
        if (section == 2)
            clock += 30 * 5 * 60;
        for (int i = 0; i < 10; ++i) {
            const RecordingResponder::Outcome opened = open(0, 1, section);
            ASSERT_FALSE(opened.failed) << section << "/" << i << ": " << opened.subDescription;
            finish(json(opened)["uid"].asUInt64(), 3);
        }
        EXPECT_EQ(open(0, 1, section).subCode, 4032);
    }
    EXPECT_EQ(playerData().m_PowerValue, 0u);
    EXPECT_EQ(open(0, 1, 3).subCode, 4031);

    // One stamina comes back every five minutes.
    clock += 20 * 60;
    EXPECT_EQ(playerData().m_PowerValue, 4u);
    EXPECT_EQ(win(1, 3)["powers"].asInt(), 4 - sample::findStage(1, 3)->power);

    // Ingots buy stamina; the client reads the price and the purchase from typed results.
    GetPowerInfoResult price;
    run([](NetworkTaskResponder* r) { return manager()->getPowerRecoverPrice(r); },
        [&](NetworkTaskResult* result) { price = static_cast<GetPowerRecoverPriceResult*>(result)->data; });
    EXPECT_EQ(price.silvers, 20u);
    EXPECT_EQ(price.points, 30);
    EXPECT_FALSE(price.lack_balance);
    const uint64_t ingots = playerData().m_YuanbaoAmount;
    BuyPowerResult bought;
    run([](NetworkTaskResponder* r) { return manager()->buyPowerRecover(r); },
        [&](NetworkTaskResult* result) { bought = static_cast<BuyPowerRecoverResult*>(result)->data; });
    EXPECT_EQ(bought.powers, 4 - sample::findStage(1, 3)->power + 30);
    EXPECT_EQ(bought.silvers, ingots - 20);

    // The next day the battles of every stage count from 0 again.
    clock = kStartOfDay + 86400 + 60;
    EXPECT_FALSE(open(0, 1, 1).failed);
    EXPECT_EQ(statusOf(progress()["normal"], 1, 1), "good/1");
}

// The client takes the stamina from a won battle's reply alone, so a stage's stamina is
// taken by a win: a lost or quit battle leaves the bar as the client shows it.
TEST_F(StandInServerTest, OnlyAWonBattleTakesTheStagesStamina)
{
    ASSERT_FALSE(signUp("device-t", "石滩", 103).failed);
    for (int result : {1, 2}) {  // lost, then quit
        const RecordingResponder::Outcome opened = open(0, 1, 1);
        ASSERT_FALSE(opened.failed) << opened.subDescription;
        finish(json(opened)["uid"].asUInt64(), result);
        EXPECT_EQ(playerData().m_PowerValue, 30u) << "result " << result;
    }
    const RecordingResponder::Outcome opened = open(0, 1, 1);
    EXPECT_EQ(playerData().m_PowerValue, 30u) << "opening only checks the stamina";
    const Json::Value won = json(finish(json(opened)["uid"].asUInt64(), 3));
    EXPECT_EQ(won["powers"].asInt(), 27);
    EXPECT_EQ(playerData().m_PowerValue, 27u);
}

// A player levels up to the last level the level table holds, and no further, so the
// client always finds the record of the player's level.
TEST_F(StandInServerTest, PlayersLevelUpToTheLastLevelOfTheTable)
{
    const RecordingResponder::Outcome created = signUp("device-l", "高岭", 101);
    ASSERT_FALSE(created.failed) << created.subDescription;
    {
        standin::AccountStore store;
        std::string error;
        ASSERT_TRUE(store.open(database, error)) << error;
        std::optional<standin::Account> account = store.accountById(json(created)["uid"].asUInt64());
        ASSERT_TRUE(account.has_value());
        account->level = sample::kPlayerLevelCap - 2;
        account->experience = 10000000;
        store.updateAccount(*account);
    }
    ASSERT_EQ(sample::playerLevelExperience().size(), size_t(sample::kPlayerLevelCap));
    EXPECT_EQ(win(1, 1)["level"].asInt(), sample::kPlayerLevelCap);
    EXPECT_EQ(win(1, 1)["level"].asInt(), sample::kPlayerLevelCap);
    EXPECT_EQ(playerData().m_PlayerLevel, uint32_t(sample::kPlayerLevelCap));
}

// A stage's battles of the day, used up, are cleared for ingots: the price, the clearing
// through the client's own requests, and the refusals of a clearing with battles left, of
// a locked stage, of a malformed body and of a purse too light.
TEST_F(StandInServerTest, AStagesUsedUpBattlesAreClearedForIngots)
{
    ASSERT_FALSE(signUp("device-c", "清溪", 101).failed);
    const Json::Value price =
        json(run([](NetworkTaskResponder* r) { return manager()->getPriceForResetAnabasisChallengeTimes(r); }));
    EXPECT_EQ(price["price"]["amount"].asInt(), 30);
    EXPECT_EQ(price["price"]["money"].asString(), "gold");
    auto clear = [this](int chapter, int section) {
        return run([=](NetworkTaskResponder* r) { return manager()->resetAnabasisChallengeTimes(r, chapter, section, 0); });
    };
    EXPECT_EQ(clear(1, 1).subCode, 4035) << "nothing to clear before the stage is fought";
    // Battles until the server refuses the day's next one.
    auto useUpTheDay = [this](int grade) {
        for (int i = 0; i <= sample::findStage(1, 1)->challengeTimes; ++i) {
            const RecordingResponder::Outcome opened = open(0, 1, 1);
            if (opened.failed) {
                EXPECT_EQ(opened.subCode, 4032) << opened.subDescription;
                return;
            }
            finish(json(opened)["uid"].asUInt64(), grade);
        }
        ADD_FAILURE() << "the day's battles never ran out";
    };
    useUpTheDay(3);
    const uint64_t ingots = playerData().m_YuanbaoAmount;
    const RecordingResponder::Outcome cleared = clear(1, 1);
    ASSERT_FALSE(cleared.failed) << cleared.subDescription;
    const Json::Value reply = json(cleared);
    EXPECT_EQ(reply["golds"].asUInt64(), ingots - 30);
    EXPECT_EQ(reply["chapter"].asInt(), 1);
    EXPECT_EQ(reply["section"].asInt(), 1);
    EXPECT_EQ(reply["degree"].asString(), "normal");
    EXPECT_EQ(reply["times"].asInt(), 0);
    EXPECT_EQ(reply["status"].asString(), "good");
    EXPECT_EQ(statusOf(progress()["normal"], 1, 1), "good/0");
    clock += 3 * 5 * 60;  // the stamina of one battle back
    EXPECT_FALSE(open(0, 1, 1).failed);

    EXPECT_EQ(clear(2, 4).subCode, 4030) << "a locked stage";
    const struct {
        const char* body;
        int status;
    } malformed[] = {{R"({"degree": "easy", "chapter": 1, "section": 1})", 400},
                     {R"({"degree": "normal", "chapter": "1", "section": 1})", 400},
                     {R"({"degree": "normal", "chapter": 1})", 400}};
    for (const auto& c : malformed)
        EXPECT_EQ(raw(QuvHttpRequest::kHttpPost, "shop/anabasis", c.body).statusCode, c.status) << c.body;

    // A new player who bought stamina and lost the day's battles has too few ingots left.
    ASSERT_FALSE(signUp("device-d", "白石", 102).failed);
    for (int i = 0; i < 2; ++i)
        run([](NetworkTaskResponder* r) { return manager()->buyPowerRecover(r); });
    EXPECT_LT(playerData().m_YuanbaoAmount, 30u);
    useUpTheDay(1);
    EXPECT_EQ(clear(1, 1).subCode, 4060);
}

TEST_F(StandInServerTest, HomeMenuRepliesReachTheClientsRecords)
{
    ASSERT_FALSE(signUp("device-h", "霜灯", 101).failed);

    SettingsData off;
    off.music = false;
    off.mask = 1;
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->updateSettings(r, off); }).errorCode, 204);
    SettingsData settings;
    run([](NetworkTaskResponder* r) { return manager()->getSettings(r); },
        [&](NetworkTaskResult* result) { settings = static_cast<GetSettingsTaskResult*>(result)->settings; });
    EXPECT_FALSE(settings.music);
    EXPECT_TRUE(settings.sound);
    EXPECT_EQ(settings.mask, 3);

    GetSystemBroadcastResult broadcast;
    run([](NetworkTaskResponder* r) { return manager()->getSystemBroadcast(r); },
        [&](NetworkTaskResult* result) { broadcast = static_cast<GetBroadcastResult*>(result)->data; });
    ASSERT_FALSE(broadcast.broadcast.empty());
    EXPECT_NE(broadcast.broadcast[0].find("霜灯"), std::string::npos);
    EXPECT_EQ(broadcast.interval, 30);

    // Announcement texts travel in Base64.
    const Json::Value notices =
        json(run([](NetworkTaskResponder* r) { return manager()->getAnnouncement(r, 0); }))["announcements"];
    ASSERT_EQ(notices.size(), 2u);
    const std::string encoded = notices[1]["content"].asString();
    unsigned char* decoded = nullptr;
    const unsigned int length =
        cc::base64Decode(reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(), &decoded);
    EXPECT_NE(std::string(reinterpret_cast<char*>(decoded), length).find("灰林关"), std::string::npos);
    delete[] decoded;

    // The reinforcement picker's list, under every key the client reads (who lends is the
    // social routes' test's).
    const Json::Value helpers = json(run([](NetworkTaskResponder* r) { return manager()->getReinforcementPlayers(r); }));
    for (const char* key : {"friends", "players", "invites", "reinforcements"})
        EXPECT_TRUE(helpers[key].isArray()) << key;

    // The four badge counts.
    GameMessageManager* counters = GameMessageManager::sharedManager();
    counters->setSystemMessageCount(9);
    counters->setRewardMessageCount(9);
    counters->setUnacceptedPowerMessageCount(9);
    counters->updateSystemMessage();
    counters->updateRewardMessage();
    counters->updateUnacceptedPowerMessage();
    counters->updateJXLMessage();
    deliverAll();
    EXPECT_EQ(counters->getSystemMessageCount(), 0);
    EXPECT_EQ(counters->getRewardMessageCount(), 3);  // two awards and the first day signed in
    EXPECT_EQ(counters->getUnacceptedPowerMessageCount(), 0);
    EXPECT_EQ(counters->getJXLHMZLMessageCount(), 0);

    // The fight order: the reply's heroes become the client's order.
    GameAchievement& account = playerData();
    win(1, 1);
    account.m_HeroFightOrder.clear();
    GameAchievement& refreshed = playerData();
    ASSERT_EQ(refreshed.m_Heroes.size(), 2u);
    std::vector<uint64_t> order = {refreshed.m_Heroes[1]->m_UID, refreshed.m_Heroes[0]->m_UID};
    const Json::Value reply = json(
        run([&](NetworkTaskResponder* r) { return manager()->updateBattleCharacterInfo(r, true, order); }));
    ASSERT_EQ(reply["characters"].size(), 2u);
    EXPECT_EQ(reply["characters"][0]["uid"].asUInt64(), order[0]);
    EXPECT_GT(reply["force"].asInt(), 0);
    EXPECT_EQ(playerData().m_HeroFightOrder[0]->m_UID, order[0]);
}

TEST_F(StandInServerTest, ServesOverTlsToAClientThatTrustsItsAuthority)
{
    const loopbacktls::Certificates made = loopbacktls::make({"localhost"}, true);
    const std::string ca = folders->root() + "ca.pem", certificate = folders->root() + "server.pem",
                      key = folders->root() + "server-key.pem";
    ASSERT_TRUE(testsupport::writeFile(ca, made.caPem));
    ASSERT_TRUE(testsupport::writeFile(certificate, made.certificatePem));
    ASSERT_TRUE(testsupport::writeFile(key, made.keyPem));
    stopServer();
    startServer(certificate, key);
    ASSERT_EQ(front->baseUrl().rfind("https://", 0), 0u);

    // Without the authority the client refuses the server.
    EXPECT_EQ(signIn("device-t").statusCode, -1);
    QuvHttpClient::setExtraCAFile(ca);
    EXPECT_FALSE(signUp("device-t", "风舟", 102).failed);
    EXPECT_FALSE(signIn("device-t").failed);
    EXPECT_EQ(playerData().m_Heroes.size(), 1u);
}

} // namespace
