#include <gtest/gtest.h>

#include "StageTest.h"

using namespace cc;
using namespace battletest;

namespace {

using RecordTest = StageTest;

FightDataManager* recorder() { return FightDataManager::sharedDataManager(); }

void setTime(float seconds) { GameStateModel::sharedModel()->getSceneInfo()->m_ElapsedTime = seconds; }

// Entries, times to two and five decimals, the player's models, and the empty lists as
// null; the finish request's source is this recorder.
TEST_F(RecordTest, WritesTheTeamsUnitsAndChangesTheServerReads)
{
    makeField();
    recorder()->init(kGameModeCampaign);
    setTime(3.14159f);
    Team* player = makePlayerTeam(1, CCPoint(100, 100), kFighter);
    const Json::Value quiet = recorder()->toJsonObject();
    EXPECT_TRUE(quiet["npcList"].isNull());
    EXPECT_TRUE(quiet["itemList"].isNull());
    EXPECT_TRUE(quiet["skillList"].isNull());
    ASSERT_EQ(quiet["player"]["charVec"].size(), 1u);
    const Json::Value& hero = quiet["player"]["charVec"][0];
    EXPECT_DOUBLE_EQ(hero["born"].asDouble(), 3.14);
    EXPECT_NEAR(hero["changeVec"][0]["ocurTime"].asDouble(), 3.14159, 1e-5);
    EXPECT_EQ(hero["model"].asUInt(), unsigned(kFighter));
    EXPECT_EQ(hero["healthLimit"].asUInt(), 100u);
    EXPECT_DOUBLE_EQ(hero["changeVec"][0]["posx"].asDouble(), 100.0);
    EXPECT_FALSE(hero["changeVec"][0].isMember("health")) << "entries carry the position, not the health";

    setTime(12.3456f);
    Team* enemies = makeEnemyTeam(2, CCPoint(300, 300), 0, QUV_DIRECT_DOWN, 7);
    member(enemies, 1)->handleHit(Character::kHitCollision, 30, false);
    recorder()->addItemInfo(7, 2, Item::kSword);
    recorder()->addItemInfo(FightDataManager::kObstacleTeamID, 1, Item::kGold);  // the obstacles' drop: none
    recorder()->addReinforcementInfo(0x1234567890ABCDEFull);
    recorder()->complete(true, false);
    (void)player;

    const Json::Value record = decodeRecord(recorder()->toJson());
    ASSERT_TRUE(record.isObject());
    EXPECT_EQ(record["reinforce_uid"].asUInt64(), 0x1234567890ABCDEFull) << "the uid is kept whole";
    EXPECT_TRUE(record["isPassed"].asBool());
    const Json::Value& team = record["npcList"][0];
    EXPECT_EQ(team["teamID"].asUInt(), 7u);
    ASSERT_EQ(team["charVec"].size(), 2u);
    EXPECT_FALSE(team["charVec"][0].isMember("model"));
    EXPECT_FALSE(team["charVec"][0].isMember("level"));
    EXPECT_DOUBLE_EQ(team["charVec"][0]["born"].asDouble(), 12.34);
    const Json::Value& hurt = team["charVec"][1]["changeVec"];
    ASSERT_EQ(hurt.size(), 2u);
    EXPECT_EQ(hurt[1]["type"].asInt(), 2);
    EXPECT_EQ(hurt[1]["health"].asInt(), 70);
    EXPECT_EQ(hurt[1]["hitType"].asUInt(), unsigned(Character::kHitCollision));
    EXPECT_FALSE(hurt[1].isMember("posx"));
    ASSERT_EQ(record["itemList"].size(), 1u);
    EXPECT_EQ(record["itemList"][0]["id"].asUInt(), unsigned(Item::kSword));
    EXPECT_DOUBLE_EQ(record["itemList"][0]["ocurTime"].asDouble(), 12.34);

    // A new battle starts empty.
    recorder()->init(kGameModeHunt);
    const Json::Value fresh = recorder()->toJsonObject();
    EXPECT_EQ(fresh["gameMode"].asInt(), 4);
    EXPECT_TRUE(fresh["player"]["charVec"].isNull());
    EXPECT_EQ(fresh["reinforce_uid"].asUInt64(), 0u);
}

// Turns are sampled by what the leader has recorded already; after the outcome they are
// no longer recorded, while health changes still are.
TEST_F(RecordTest, TurnsAreSampledAndStopWithTheOutcome)
{
    struct Case {
        size_t changes;
        long roll;
        bool kept;
    };
    const Case cases[] = {{0, 99, true},  {5, 99, true},   {6, 50, true},  {6, 51, false}, {20, 50, true},
                          {21, 20, true}, {21, 21, false}, {50, 20, true}, {51, 10, true}, {100, 11, false},
                          {101, 1, true}, {101, 2, false}, {5000, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(FightDataManager::keepsTurn(c.changes, c.roll), c.kept) << c.changes << " / " << c.roll;

    makeField();
    recorder()->init(kGameModeCampaign);
    Team* enemies = makeEnemyTeam(1, CCPoint(300, 300), 0, QUV_DIRECT_DOWN, 3);
    ScriptedRandom rolls({75});
    for (int i = 0; i < 8; ++i)
        enemies->setDirect(i % 2 ? QUV_DIRECT_LEFT : QUV_DIRECT_RIGHT);
    auto changes = [&] { return recorder()->toJsonObject()["npcList"][0]["charVec"][0]["changeVec"]; };
    // The entry and five turns are kept for sure; from the sixth change a roll of 75 loses.
    EXPECT_EQ(changes().size(), 6u);
    EXPECT_EQ(changes()[5]["type"].asInt(), 3);
    GameStateModel::sharedModel()->m_Completed = true;
    ScriptedRandom sure({0});
    enemies->setDirect(QUV_DIRECT_UP);
    member(enemies, 0)->handleHit(Character::kHitSkill, 10, false);
    ASSERT_EQ(changes().size(), 7u);
    EXPECT_EQ(changes()[6]["type"].asInt(), 2);
}

// Standard Base64: padding for one and two bytes, the whole alphabet.
TEST_F(RecordTest, EncodesInStandardBase64)
{
    const unsigned char bytes[] = {0xFB, 0xEF, 0xBE, 0x00, 0x10, 0x83};
    struct Case {
        size_t length;
        const char* text;
    };
    const Case cases[] = {{0, ""}, {1, "+w=="}, {2, "++8="}, {3, "++++"}, {6, "++++ABCD"}};
    for (const Case& c : cases)
        EXPECT_EQ(FightDataManager::base64Encode(bytes, c.length), c.text) << c.length;
}

// A record that does not fit the compression buffer is not sent, and says so.
TEST_F(RecordTest, TooLargeARecordIsLoggedAndNotSent)
{
    makeField();
    recorder()->init(kGameModeCampaign);
    ScriptedRandom rolls({0});
    Team* enemies = makeEnemyTeam(1, CCPoint(300, 300), 0, QUV_DIRECT_DOWN, 3);
    Character* unit = member(enemies, 0);
    // Health changes at ever new times and places compress badly.
    for (int i = 0; i < 40000; ++i) {
        setTime(float(i) * 0.37f);
        unit->setPosition(CCPoint(float(i % 997) * 1.3f, float(i % 991) * 0.7f));
        recorder()->addHealthInfo(unit, Character::kHitSkill);
    }
    EXPECT_TRUE(recorder()->toJson().isNull());
    EXPECT_EQ(logged("does not compress into 131072 bytes"), 1);
}

} // namespace
