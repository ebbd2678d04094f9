#include <gtest/gtest.h>

#include "StageTest.h"

using namespace cc;
using namespace battletest;

namespace {

using CampaignStageTest = StageTest;

// A stage played through the scene at a fixed step: the wave enters at its time, its two
// units fall where the line is heading and leave the server's loot, the head takes it,
// the win plays out and the flow's completion comes once; the record holds it all.
TEST_F(CampaignStageTest, RunsToItsOutcomeThroughTheScene)
{
    writeStageMap(7, CCPoint(320, 100));
    setFightHeroes(2);
    GameLevel* level = stageLevel(7, 2);
    level->m_RushTables.emplace_back(wave(1, CCPoint(320, 700), 2));
    ItemLoots loots;
    loots.loots = {{1, 1, 2, Item::kSilver}, {1, 2, 2, Item::kGold}, {1, 3, 2, Item::kBox}};
    ASSERT_NE(makeScene(), nullptr);
    scene->replaceLevel(level, 0, loots);
    GameLayer* field = scene->getGameLayer();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), scene->getLevelLayer());
    EXPECT_FALSE(scene->getSkipMenuItem()->isVisible());  // never perfect-passed
    EXPECT_TRUE(scene->getNormalMissionInfo()->isVisible());

    frames(58);
    EXPECT_EQ(field->getNpcTeams()->count(), 0u) << "the wave of 1 s waits";
    EXPECT_NEAR(field->getElapsedTime(), 58.0f / 60, 1e-4f);
    // Sixty steps of 1/60 s add up to 1 s give or take a rounding.
    ASSERT_TRUE(framesUntil([&] { return field->getNpcTeams()->count() == 1; }, 3));
    EXPECT_NEAR(field->getElapsedTime(), 1.0f, 0.02f);

    // The units are invulnerable for their first 3 s; then they fall.
    frames(210);
    CCArray* teams = field->getNpcTeams();
    for (unsigned int i = 0; i < 2; ++i)
        unitOf(teams, 0, i)->handleHit(Character::kHitSkill, 1000, false);
    // They leave once their death is played.
    ASSERT_TRUE(framesUntil([&] { return flow->kills == 2; }, 60));
    ASSERT_EQ(field->getItems()->count(), 2u);
    Item* silver = static_cast<Item*>(field->getItems()->objectAtIndex(0));
    EXPECT_EQ(silver->m_Info.id, Item::kSilver);
    EXPECT_TRUE(silver->getPosition().equals(CCPoint(320, 700))) << "the first falls on its own spot";
    EXPECT_EQ(field->getLoots().loots.size(), 1u) << "the third loot has no unit";
    EXPECT_EQ(field->getLoots().obtainedLoots.size(), 2u);
    EXPECT_TRUE(field->getGameWillFinish()) << "both kills decide the stage";
    const float decidedAt = field->getElapsedTime();
    ASSERT_NE(scene->getBattleFinishControl(), nullptr);
    EXPECT_EQ(scene->getBattleFinishControl()->getControlType(), BattleFinishBanner::kWin);

    // The line walks on into its loot while the victory coins are scattered and pulled
    // in; the win lasts 10 s after the outcome.
    int finishing = 0;
    uint64_t goldBeforeEnd = 0;
    while (flow->completions.empty() && finishing < 900) {
        goldBeforeEnd = field->getGoldAmount();
        frames(1);
        ++finishing;
    }
    ASSERT_EQ(flow->completions.size(), 1u);
    EXPECT_NEAR(finishing, 600, 2);
    EXPECT_GE(goldBeforeEnd, 60u) << "the silver and gold coin of the loot, then victory coins";
    EXPECT_EQ(labelText(scene->getLabelMoneyCount()), std::to_string(field->getGoldAmount()));
    EXPECT_FLOAT_EQ(field->getElapsedTime(), decidedAt) << "field time stands still while the finish plays";
    frames(120);
    ASSERT_EQ(flow->completions.size(), 1u);
    EXPECT_TRUE(flow->completions[0].first);
    EXPECT_FALSE(flow->completions[0].second);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(flow->sceneEnters, 1);

    const Json::Value record = decodeRecord(FightDataManager::sharedDataManager()->toJson());
    ASSERT_TRUE(record.isObject());
    EXPECT_EQ(record["gameMode"].asInt(), 0);
    EXPECT_TRUE(record["isPassed"].asBool());
    EXPECT_FALSE(record["isSkipped"].asBool());
    const Json::Value& heroes = record["player"]["charVec"];
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0]["model"].asUInt(), unsigned(kFighter));
    EXPECT_EQ(heroes[0]["level"].asUInt(), 1u);
    EXPECT_EQ(heroes[0]["changeVec"][0]["type"].asInt(), 1);
    const Json::Value& enemies = record["npcList"];
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]["teamID"].asUInt(), 1u);
    ASSERT_EQ(enemies[0]["charVec"].size(), 2u);
    EXPECT_FALSE(enemies[0]["charVec"][0].isMember("model"));
    EXPECT_NEAR(enemies[0]["charVec"][0]["born"].asDouble(), 1.0, 0.011);
    const Json::Value& hit = enemies[0]["charVec"][0]["changeVec"][1];
    EXPECT_EQ(hit["type"].asInt(), 2);
    EXPECT_EQ(hit["health"].asInt(), 0);
    EXPECT_EQ(hit["hitType"].asUInt(), unsigned(Character::kHitSkill));
    const Json::Value& items = record["itemList"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["teamID"].asUInt(), 1u);
    EXPECT_EQ(items[0]["index"].asUInt(), 1u);
    EXPECT_EQ(items[0]["id"].asUInt(), unsigned(Item::kSilver));
    EXPECT_EQ(items[1]["index"].asUInt(), 2u);
    EXPECT_EQ(items[1]["id"].asUInt(), unsigned(Item::kGold));
    EXPECT_TRUE(record["skillList"].isNull());
}

} // namespace
