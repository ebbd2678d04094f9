#include <gtest/gtest.h>

#include <limits>

#include "BattleTest.h"

using namespace cc;
using namespace battletest;

namespace {

using FieldTest = BattleTest;

// Tile rows count from the map's top; positions outside the map have no tile, even those
// that truncation would fold into the first row or column.
TEST_F(FieldTest, TileQueriesStayInsideTheMap)
{
    makeField({{0, 0}, {19, 29}, {5, 10}});
    EXPECT_TRUE(field->tileCorrdForPosition(CCPoint(1, 959)).equals(CCPoint(0, 0)));
    EXPECT_TRUE(field->tileCorrdForPosition(CCPoint(170, 620)).equals(CCPoint(5, 10)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        CCPoint at;
        bool wall;
    };
    const Case cases[] = {
        {CCPoint(1, 959), true},      // 1 point below the top edge: row 0
        {CCPoint(0, 960), true},      // the top-left corner itself
        {CCPoint(170, 620), true},    {CCPoint(639, 1), true},  // the bottom-right tile
        {CCPoint(200, 620), false},   // an open tile
        {CCPoint(-5, 950), false},    // left of the map: not column 0
        {CCPoint(5, 970), false},     // above it: not row 0
        {CCPoint(639, -3), false},    {CCPoint(640, 10), false}, {CCPoint(639, 0), false},
        {CCPoint(-1e9f, 1e9f), false}, {CCPoint(nan, 500), false}, {CCPoint(100, nan), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field->isInTileForPosition(c.at), c.wall) << c.at.x << ", " << c.at.y;
    const CCPoint far = field->tileCorrdForPosition(CCPoint(1e20f, -1e20f));
    EXPECT_EQ(field->isInTileForPosition(CCPoint(1e20f, -1e20f)), false);
    EXPECT_GT(far.x, 0);

    // The wall layer is the map's hidden "stop" layer.
    ASSERT_NE(field->getTileMap()->layerNamed("stop"), nullptr);
    EXPECT_FALSE(field->getTileMap()->layerNamed("stop")->isVisible());
    EXPECT_EQ(TeamManager::sharedManager()->getBattleField(), field);
}

// A team that goes away first leaves its units (still on the map) pointing at no team.
TEST_F(FieldTest, UnitsForgetATeamThatIsGone)
{
    makeField();
    CCRefPtr<Character> survivor;
    {
        Team* team = new Team(field, 4);
        survivor.reset(makeUnit(kPlain, CharacterAttribute::kCharacterEnemy));
        team->addCharacter(survivor.get(), parentNode(), CCPoint(100, 100));
        team->addCharacter(makeUnit(kPlain, CharacterAttribute::kCharacterEnemy), parentNode(), CCPoint());
        EXPECT_EQ(survivor->getTeam(), team);
        team->release();
    }
    EXPECT_EQ(survivor->getTeam(), nullptr);
    survivor->handleCollision();  // a hit and its blink need no team
    step(70);
    EXPECT_FALSE(survivor->isHurt());
}

} // namespace
