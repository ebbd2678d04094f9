// The sample stages' battle fields as a newcomer meets them: the way the line starts is
// open for seconds, and the walls at the top of the field are not hidden under the
// battle's bar along the top.
#include <algorithm>
#include <cmath>
#include <string>

#include "Battle/GameScene.h"
#include "Battle/Team.h"
#include "Data/GameConfig.h"
#include "Data/GameLevel.h"
#include "Data/LuaEngine.h"
#include "Data/NmrqInfo.h"
#include "menu_nodes/CCMenuItem.h"
#include "Data/ResourceManage.h"
#include "Data/RushTable.h"
#include "Data/ScriptConfig.h"
#include "Player/GameDataManager.h"
#include "SampleCampaign.h"
#include "SampleSetTest.h"
#include "UI/SceneManager.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "math/kmGL.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

constexpr float kScreenHeight = 960;

// A stage's map as the battle reads it: its wall layer and where the line starts, in the
// field's points (y up from the map's bottom, as the battle places units).
struct Field {
    CCTMXTiledMap* map = nullptr;
    CCTMXLayer* walls = nullptr;
    CCPoint born;
    float height = 0;

    bool wallAt(const CCPoint& at) const
    {
        const CCSize tiles = map->getMapSize();
        const float tile = float(sample::kTileSize);
        if (at.x < 0 || at.y < 0 || at.x >= tiles.width * tile || at.y >= height)
            return false;
        return walls->tileGIDAt(CCPoint(float(int(at.x / tile)), float(int((height - at.y) / tile)))) != 0;
    }

    // Seconds until the line's head, running from `from` along `step` (a unit vector) at
    // `speed` points a second, reaches a wall; `cap` when none comes sooner.
    float secondsToWall(CCPoint from, const CCPoint& step, float speed, float cap = 30) const
    {
        for (float t = 0; t < cap; t += 1.0f / 60)
            if (wallAt(from + step * (speed * t)))
                return t;
        return cap;
    }

    // The same for the head's reach: a quarter tile ahead of it and to either side.
    float secondsToWallForHead(const CCPoint& from, const CCPoint& step, float speed) const
    {
        const float reach = sample::kTileSize / 4.0f;
        const CCPoint ahead = step * reach, side = CCPoint(step.y, step.x) * reach;
        return std::min({secondsToWall(from + ahead, step, speed), secondsToWall(from + ahead + side, step, speed),
                         secondsToWall(from + ahead - side, step, speed)});
    }
};

class SampleFieldsTest : public sampletest::SampleSetTest {
protected:
    void SetUp() override
    {
        sampletest::ensureSampleApplication();
        SampleSetTest::SetUp();
        // The scripts' scale comes first, as at start-up.
        GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.loadConfig();
    }

    Field field(int chapter, int section)
    {
        Field f;
        GameLevel level;
        EXPECT_TRUE(level.loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine(), chapter, section));
        f.map = ResourceManage::sharedResourceMange()->loadMap(("map_" + std::to_string(level.m_MapId) + ".tmx").c_str());
        if (!f.map)
            return f;
        f.walls = f.map->layerNamed("stop");
        f.height = f.map->getMapSize().height * sample::kTileSize;
        CCDictionary* born = f.map->objectGroupNamed("PlayerStart")->objectNamed("BornPoint");
        f.born = CCPoint(born->valueForKey("x")->floatValue(), born->valueForKey("y")->floatValue());
        return f;
    }

    // The player's line runs at its team's own speed.
    static float lineSpeed()
    {
        CCRefPtr<Team> line = CCRefPtr<Team>::adopt(new Team(nullptr, Team::kPlayerTeamID));
        return float(line->getMoveSpeed());
    }

    // The lowest screen row the battle's bar along the top covers: the bar drawn alone
    // over a clear screen, read back down its left part.
    int topBarBottom()
    {
        GameScene* battle = GameScene::gameScene();
        EXPECT_NE(battle, nullptr);
        if (!battle)
            return 0;
        clear();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        battle->visit();
        int y = int(kScreenHeight) - 1;
        while (y > 0 && testsupport::readPixel(200, y).a != 0)
            --y;
        return y + 1;
    }

    // The lowest screen row anything of the battle's display reaches in the upper half of
    // the screen, with the panel of the mode (null for the campaign's task) shown: the scene
    // drawn over a clear screen and read back across its width.
    static int displayBottom(CCNode* shown, GameScene* battle, SampleFieldsTest& test)
    {
        CCNode* panels[] = {battle->getGGZJBuffPanel(), battle->getNMRQTitlePanel(), battle->getXTDWTitlePanel()};
        for (CCNode* panel : panels)
            if (panel)
                panel->setVisible(panel == shown);
        if (battle->getNormalMissionInfo())
            battle->getNormalMissionInfo()->setVisible(!shown);
        for (CCMenuItem* item : {battle->getPauseMenuItem(), battle->getSkipMenuItem()})
            if (item)
                item->setVisible(true);
        test.clear();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        battle->visit();
        int lowest = int(kScreenHeight);
        for (int y = int(kScreenHeight) / 2; y < int(kScreenHeight) && lowest == int(kScreenHeight); ++y)
            for (int x = 0; x < 640; x += 2)
                if (testsupport::readPixel(x, y).a != 0) {
                    lowest = y;
                    break;
                }
        return lowest;
    }
};

TEST_F(SampleFieldsTest, EveryStageStartsWithSecondsOfOpenGroundAhead)
{
    const float speed = lineSpeed();
    ASSERT_GT(speed, 0);
    for (const sample::Chapter& chapter : sample::campaign())
        for (const sample::Stage& stage : chapter.stages) {
            SCOPED_TRACE(std::to_string(stage.chapter) + "-" + std::to_string(stage.section));
            const Field f = field(stage.chapter, stage.section);
            ASSERT_TRUE(f.map && f.walls);
            // The line starts heading up.
            EXPECT_GE(f.secondsToWall(f.born, CCPoint(0, 1), speed), 4.0f);
        }
}

// The first battle's lessons steer the line on their own: it runs up from the start, turns
// right at the swipe-right lesson, up at the swipe-up lesson and runs on through the three
// tap lessons; then the newcomer takes over, needs a moment to do so, and finds an enemy on
// the screen to go for.
TEST_F(SampleFieldsTest, TheFirstBattlesLessonsLeadTheLineIntoNoWallAndWithinSightOfAnEnemy)
{
    const float speed = lineSpeed();
    ASSERT_GT(speed, 0);
    const Field f = field(1, 1);
    ASSERT_TRUE(f.map && f.walls);
    constexpr float kNewcomersMoment = 2.0f;
    struct Leg {
        CCPoint way;
        float seconds;
        float spare;  // seconds more to run before a wall
        const char* until;
    };
    const Leg legs[] = {
        {CCPoint(0, 1), GameScene::kRunBeforeSlideRightGuide, 0, "the swipe-right lesson"},
        {CCPoint(1, 0), GameScene::kRunBeforeSlideUpGuide, 0, "the swipe-up lesson"},
        {CCPoint(0, 1), 3 * GameScene::kRunBeforeEachTapGuide, kNewcomersMoment, "the newcomer steers"},
    };
    CCPoint head = f.born;
    float seconds = 0;
    for (const Leg& leg : legs) {
        EXPECT_GE(f.secondsToWallForHead(head, leg.way, speed), leg.seconds + leg.spare)
            << "running from " << head.x << ", " << head.y << " until " << leg.until;
        head = head + leg.way * (speed * leg.seconds);
        seconds += leg.seconds;
    }

    // The screen around the line then (the view follows the line within the map): a wave out
    // by then is on it, where its walk along its route has taken it.
    const float width = f.map->getMapSize().width * sample::kTileSize;
    const CCRect view(std::clamp(head.x - 320, 0.0f, width - 640), std::clamp(head.y - 480, 0.0f, f.height - kScreenHeight),
                      640, kScreenHeight);
    GameLevel level;
    ASSERT_TRUE(level.loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine(), 1, 1));
    bool inSight = false;
    for (const CCRefPtr<RushTable>& wave : level.m_RushTables) {
        if (!wave || float(wave->m_Time) > seconds)
            continue;
        CCPoint at = wave->m_Position;
        float walk = wave->m_MoveType == 1 ? float(wave->m_Speed) * (seconds - float(wave->m_Time)) : 0;
        for (size_t next = 0, legs = 0; walk > 0 && !wave->m_Route.empty() && legs < 100;
             next = (next + 1) % wave->m_Route.size(), ++legs) {
            const CCPoint leg = wave->m_Route[next] - at;
            const float length = std::sqrt(leg.x * leg.x + leg.y * leg.y);
            if (length >= walk) {
                at = at + leg * (walk / length);
                break;
            }
            at = wave->m_Route[next];
            walk -= length;
        }
        inSight = inSight || view.containsPoint(at);
    }
    EXPECT_TRUE(inSight) << "no enemy on the screen around " << head.x << ", " << head.y;
}

TEST_F(SampleFieldsTest, NoWallHidesUnderTheBattlesTopBar)
{
    const float barBottom = float(topBarBottom());
    ASSERT_GT(barBottom, kScreenHeight / 2);
    ASSERT_LT(barBottom, kScreenHeight);
    const float tile = float(sample::kTileSize);
    for (const sample::MapLayout& layout : sample::maps()) {
        SCOPED_TRACE("map " + std::to_string(layout.id));
        CCTMXTiledMap* map = ResourceManage::sharedResourceMange()->loadMap(("map_" + std::to_string(layout.id) + ".tmx").c_str());
        ASSERT_NE(map, nullptr);
        CCTMXLayer* walls = map->layerNamed("stop");
        ASSERT_NE(walls, nullptr);
        const CCSize tiles = map->getMapSize();
        const float height = tiles.height * tile;
        const float born = height - (layout.startRow + 0.5f) * tile;
        // The view at the start (centred on the line within the map) and at the map's top.
        const float views[] = {std::clamp(born - kScreenHeight / 2, 0.0f, height - kScreenHeight), height - kScreenHeight};
        for (float bottom : views)
            for (int row = 0; row < int(tiles.height); ++row)
                for (int column = 0; column < int(tiles.width); ++column) {
                    if (walls->tileGIDAt(CCPoint(float(column), float(row))) == 0)
                        continue;
                    // A wall reaching under the bar shows at least half of itself below it,
                    // unless the wall below it does.
                    const float low = height - (row + 1) * tile - bottom, high = low + tile;
                    if (high <= barBottom || low >= kScreenHeight)
                        continue;
                    const bool shownBelow = row + 1 < int(tiles.height) &&
                                            walls->tileGIDAt(CCPoint(float(column), float(row + 1))) != 0 &&
                                            barBottom - (low - tile) >= tile / 2;
                    EXPECT_TRUE(barBottom - low >= tile / 2 || shownBelow)
                        << "wall at column " << column << ", row " << row << " in the view from " << bottom;
                }
    }
}

// With the view at the top of a map, the ground the line can walk on starts below all the
// battle's display along the top of the screen, whichever mode's panel shows there; and
// the invasion's enemies enter in sight below it.
TEST_F(SampleFieldsTest, NoGroundTheLineWalksOrEnemiesEnterLiesUnderTheBattlesDisplay)
{
    GameScene* battle = GameScene::gameScene();
    ASSERT_NE(battle, nullptr);
    CCRefPtr<GameScene> hold(battle);
    int lowest = int(kScreenHeight);
    for (CCNode* panel : {static_cast<CCNode*>(nullptr), battle->getGGZJBuffPanel(), battle->getNMRQTitlePanel(),
                          battle->getXTDWTitlePanel()})
        lowest = std::min(lowest, displayBottom(panel, battle, *this));
    ASSERT_GT(lowest, int(kScreenHeight) / 2);
    const float tile = float(sample::kTileSize);
    for (const sample::MapLayout& layout : sample::maps()) {
        SCOPED_TRACE("map " + std::to_string(layout.id));
        CCTMXTiledMap* map = ResourceManage::sharedResourceMange()->loadMap(("map_" + std::to_string(layout.id) + ".tmx").c_str());
        ASSERT_NE(map, nullptr);
        CCTMXLayer* walls = map->layerNamed("stop");
        ASSERT_NE(walls, nullptr);
        const CCSize tiles = map->getMapSize();
        for (int column = 0; column < int(tiles.width); ++column)
            for (int row = 0; row < int(tiles.height); ++row)
                if (walls->tileGIDAt(CCPoint(float(column), float(row))) == 0) {
                    // The top of the column's first open tile, on the screen.
                    EXPECT_LE(kScreenHeight - row * tile, lowest) << "column " << column << ", row " << row;
                    break;
                }
    }
    const NmrqInfo& invasion = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.m_NmrqInfo;
    CCTMXTiledMap* map = ResourceManage::sharedResourceMange()->loadMap(("map_" + std::to_string(invasion.m_MapId) + ".tmx").c_str());
    ASSERT_NE(map, nullptr);
    const float height = map->getMapSize().height * tile;
    ASSERT_FALSE(invasion.m_EnemyPositions.empty());
    for (const CCPoint& entry : invasion.m_EnemyPositions)
        EXPECT_LE(entry.y - (height - kScreenHeight) + tile / 2, lowest) << "an enemy entering at " << entry.x << ", " << entry.y;
}

} // namespace
