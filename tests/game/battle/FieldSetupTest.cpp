#include <gtest/gtest.h>

#include "StageTest.h"

#include "Battle/SummonNpcItem.h"
#include "Data/HumanPlayer.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"

using namespace cc;
using namespace battletest;

namespace {

using FieldSetupTest = StageTest;

GameLayer* campaignField(GameLevel* level) { return GameLayer::create(*level, 0); }

// Tile layers keep a depth of 0 or below and are lifted by 37 above it; the walls hide;
// the field is the team manager's and its timers are set.
TEST_F(FieldSetupTest, MapLayersTakeTheirDepths)
{
    writeStageMap(7, CCPoint(320, 100));
    setFightHeroes(1);
    CCRefPtr<GameLayer> field(campaignField(stageLevel(7, 1)));
    ASSERT_NE(field, nullptr);
    CCTMXTiledMap* map = field->getTileMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getParent(), field.get());
    EXPECT_EQ(map->layerNamed("back")->getZOrder(), -2);
    EXPECT_EQ(map->layerNamed("stop")->getZOrder(), 0);
    EXPECT_EQ(map->layerNamed("ground")->getZOrder(), 38);
    EXPECT_FALSE(map->layerNamed("stop")->isVisible());
    EXPECT_EQ(TeamManager::sharedManager()->getBattleField(), field.get());
    EXPECT_EQ(FightDataManager::sharedDataManager()->m_GameMode, kGameModeCampaign);
}

// One hero stands on the born point; of four, the leader stands three body heights up.
TEST_F(FieldSetupTest, TheLineStandsOnTheBornPoint)
{
    writeStageMap(7, CCPoint(320, 100));
    for (int heroes : {1, 4}) {
        GameDataManager::purgeSharedManager();
        setScales(1.0f, 1);
        setFightHeroes(heroes);
        CCRefPtr<GameLayer> field(campaignField(stageLevel(7, 1)));
        ASSERT_NE(field, nullptr);
        Team* team = field->getPlayerTeam();
        ASSERT_EQ(team->getMembers()->count(), unsigned(heroes));
        EXPECT_TRUE(team->getLeader()->getPosition().equals(CCPoint(320, 100 + (heroes - 1) * kBodyHeight))) << heroes;
        EXPECT_EQ(team->getDirect(), QUV_DIRECT_UP);
        EXPECT_EQ(team->getLeader()->getMoveState(), Character::kMoveStateStop) << "it runs after 1 s";
    }
}

// The camera keeps the map on the window: a point at the corner puts the map's corner at
// the window's; on a map narrower than the window the far edge wins.
TEST_F(FieldSetupTest, CameraStaysOnTheMap)
{
    writeStageMap(7, CCPoint(320, 100));
    setFightHeroes(1);
    CCRefPtr<GameLayer> field(campaignField(stageLevel(7, 1)));
    struct Case {
        CCPoint at, layer;
    };
    // The map is 640 x 960, as big as the window.
    const Case cases[] = {{CCPoint(0, 0), CCPoint(0, 0)}, {CCPoint(500, 900), CCPoint(0, 0)}};
    for (const Case& c : cases) {
        field->setViewPointCenter(c.at);
        EXPECT_TRUE(field->getPosition().equals(c.layer)) << c.at.x << ", " << c.at.y;
    }
    // A map 320 wide and 1920 high.
    write("walls.png", fixtures::encodeRgbaPng(32, 32, fixtures::solid(32, 32, {90, 60, 30, 255})));
    write("map_8.tmx", fixtures::tmxMap(fixtures::tmxTileset(1, "walls", "walls.png", 32) +
                                            fixtures::tmxLayer("stop", 10, 60, fixtures::tmxData(std::vector<uint32_t>(600, 0))) +
                                            "<objectgroup name=\"PlayerStart\"><object name=\"BornPoint\" x=\"100\" y=\"1800\"/>"
                                            "</objectgroup>",
                                        10, 60, 32, 32));
    CCRefPtr<GameLayer> narrow(campaignField(stageLevel(8, 1)));
    ASSERT_NE(narrow, nullptr);
    for (const CCPoint& at : {CCPoint(0, 700), CCPoint(300, 700)}) {
        narrow->setViewPointCenter(at);
        EXPECT_TRUE(narrow->getPosition().equals(CCPoint(320, -220))) << at.x;
    }
    narrow->setViewPointCenter(CCPoint(10, 5000));
    EXPECT_FLOAT_EQ(narrow->getPositionY(), -960);
}

// The light mask multiplies over the whole map; a mask that cannot be read leaves none.
TEST_F(FieldSetupTest, LightMaskCoversTheMap)
{
    writeStageMap(7, CCPoint(320, 100));
    setFightHeroes(1);
    write("QUV_Light_Mask_3.jpg", fixtures::encodeRgbaPng(64, 96, fixtures::solid(64, 96, {200, 200, 200, 255})));
    GameLevel* level = stageLevel(7, 1);
    level->m_MaskId = 3;
    CCRefPtr<GameLayer> field(campaignField(level));
    CCSprite* mask = nullptr;
    CCArray* children = field->getTileMap()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i)))
            if (sprite->getZOrder() == 1)
                mask = sprite;
    ASSERT_NE(mask, nullptr);
    EXPECT_FLOAT_EQ(mask->getScale(), 10.0f);
    EXPECT_TRUE(mask->getPosition().equals(CCPoint(320, 480)));
    EXPECT_EQ(mask->getBlendFunc().src, GLenum(GL_DST_COLOR));
    EXPECT_EQ(mask->getBlendFunc().dst, GLenum(GL_SRC_COLOR));
    // Drawn: the back layer's brown doubled by the mask's grey (2 x source x destination);
    // the raised ground layer of the left half lies over the mask, unchanged.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    field->visit();
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(500, 700), {141, 94, 47, 255}, 3));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(100, 700), {90, 60, 30, 255}, 2));

    level->m_MaskId = 4;  // no such image
    CCRefPtr<GameLayer> dark(campaignField(level));
    ASSERT_NE(dark, nullptr);
}

// A friend's hero waits as a pick-up above the line; a map that cannot be read builds no
// field and says so.
TEST_F(FieldSetupTest, ReinforcementWaitsAndAMissingMapBuildsNothing)
{
    writeStageMap(7, CCPoint(320, 100));
    setFightHeroes(1);
    HumanPlayer lender;
    lender.m_UID = 77;
    lender.updateBestHero(9, kFighter, 3, 1, 0);
    TeamManager::sharedManager()->setReinforcementPlayer(lender);
    CCRefPtr<GameLayer> field(campaignField(stageLevel(7, 1)));
    ASSERT_EQ(field->getItems()->count(), 1u);
    SummonNpcItem* friendHero = dynamic_cast<SummonNpcItem*>(field->getItems()->objectAtIndex(0));
    ASSERT_NE(friendHero, nullptr);
    EXPECT_TRUE(friendHero->m_IsReinforcement);
    EXPECT_EQ(friendHero->m_NpcId, unsigned(kFighter));
    EXPECT_EQ(friendHero->m_Level, 3u);
    EXPECT_TRUE(friendHero->getPosition().equals(CCPoint(320, 200)));

    EXPECT_EQ(campaignField(stageLevel(99, 1)), nullptr);
    EXPECT_EQ(logged("gives no battle field map"), 1);
}

} // namespace
