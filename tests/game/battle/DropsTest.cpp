#include <gtest/gtest.h>

#include "StageTest.h"

#include "Battle/NanmanNpcsInfo.h"
#include "Battle/SummonNpcItem.h"
#include "Battle/SummonTaskNpcItem.h"

using namespace cc;
using namespace battletest;

namespace {

const float kItemSize = 16;  // the sword's picture

class DropsTest : public StageTest {
protected:
    // The dead units as the frame step hands them over.
    static CCArray* dead(std::initializer_list<Character*> units)
    {
        CCArray* list = CCArray::create();
        for (Character* unit : units)
            list->addObject(unit);
        return list;
    }

    Item* itemAt(unsigned int i) { return static_cast<Item*>(field->getItems()->objectAtIndex(i)); }

    void lay(float x, float y) { field->addItem(Item::createOfKind(Item::kSword), CCPoint(x, y)); }
};

// Each dead unit takes its own loot by its team id and index, once; the kind makes the
// pick-up, the record notes it; any other type or kind leaves nothing.
TEST_F(DropsTest, EachUnitTakesItsOwnLootOnce)
{
    makeField();
    FightDataManager::sharedDataManager()->init(kGameModeCampaign);
    field->getLoots().loots = {{4, 1, 2, Item::kSword}, {4, 2, 2, Item::kBomb}, {4, 3, 3, Item::kGold},
                               {4, 4, 2, 10}};
    Team* team = makeEnemyTeam(4, CCPoint(200, 500), 0, QUV_DIRECT_DOWN, 4);
    field->refreshItems(dead({member(team, 0), member(team, 1), member(team, 2), member(team, 3)}));
    ASSERT_EQ(field->getItems()->count(), 2u);
    EXPECT_EQ(itemAt(0)->m_Info.id, Item::kSword);
    EXPECT_EQ(itemAt(1)->m_Info.id, Item::kBomb);
    EXPECT_EQ(itemAt(0)->getParent(), field->getTileMap());
    EXPECT_EQ(itemAt(0)->getZOrder(), 3);
    EXPECT_TRUE(field->getLoots().loots.empty());
    EXPECT_EQ(field->getLoots().obtainedLoots.size(), 4u);
    ASSERT_EQ(FightDataManager::sharedDataManager()->m_Items.size(), 2u);
    EXPECT_EQ(FightDataManager::sharedDataManager()->m_Items[1].index, 2u);

    // The same unit falling again finds its loot taken.
    field->refreshItems(dead({member(team, 0)}));
    EXPECT_EQ(field->getItems()->count(), 2u);
    const ItemLoot none = field->getLoots().getLoot(4, 1, true);
    EXPECT_EQ(none.group, -1);
    EXPECT_EQ(none.type, 0);
}

// Taken spots push the drop along the ring that starts the way the unit faced, one size
// further each full ring; on a field with no pick-up the drop lies on the unit's spot.
TEST_F(DropsTest, DropsFindAFreePlaceNearTheFallenUnit)
{
    makeField();
    const CCRect spot(200, 200, kItemSize, kItemSize);
    EXPECT_TRUE(field->calItemDropLocation(QUV_DIRECT_LEFT, spot).equals(spot));
    lay(200, 200);
    EXPECT_TRUE(field->calItemDropLocation(QUV_DIRECT_LEFT, spot).origin.equals(CCPoint(184, 200)));
    EXPECT_TRUE(field->calItemDropLocation(QUV_DIRECT_UP, spot).origin.equals(CCPoint(200, 216)));
    EXPECT_TRUE(field->calItemDropLocation(QUV_DIRECT_DOWN, spot).origin.equals(CCPoint(200, 184)));
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                lay(200 + dx * kItemSize, 200 + dy * kItemSize);
    EXPECT_TRUE(field->calItemDropLocation(QUV_DIRECT_LEFT, spot).origin.equals(CCPoint(168, 200)))
        << "two sizes left once the first ring is full";
}

// Walls count as taken; with no free place on the whole map the loot falls on the
// unit's own spot instead of searching for ever.
TEST_F(DropsTest, AFullMapDropsOnTheUnitsSpot)
{
    std::vector<std::pair<int, int>> walls;
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 30; ++r)
            if (!(c == 6 && r == 23))
                walls.push_back({c, r});
    makeField(walls);
    lay(600, 900);
    // One open tile, (192..224, 192..224) in field points, a few sizes from the unit.
    const CCRect near(230, 190, kItemSize, kItemSize);
    const CCRect found = field->calItemDropLocation(QUV_DIRECT_LEFT, near);
    EXPECT_FALSE(field->isInTileForPosition(CCPoint(found.origin.x + 8, found.origin.y + 8)));
    walls.push_back({6, 23});
    makeField(walls);
    lay(600, 900);
    EXPECT_TRUE(field->calItemDropLocation(QUV_DIRECT_LEFT, near).equals(near));
}

// Drops and coins land wholly inside the map, never straddling its bottom edge (y = 0 is
// one row past the last, where the wall test sees nothing).
TEST_F(DropsTest, DropsAndCoinsLandInsideTheMap)
{
    makeField();
    const CCSize map = field->getTileMap()->getContentSize();
    for (const CCRect& edge : {CCRect(200, -8, kItemSize, kItemSize), CCRect(200, 0, kItemSize, kItemSize),
                               CCRect(-8, 300, kItemSize, kItemSize), CCRect(map.width - 4, map.height - 4, kItemSize, kItemSize)}) {
        for (const CCRect& found : {field->calItemDropLocation(QUV_DIRECT_DOWN, edge), field->calItemDropRandomLocation(edge)}) {
            EXPECT_GT(found.origin.y, 0) << edge.origin.x << "," << edge.origin.y;
            EXPECT_GE(found.origin.x, 0);
            EXPECT_LE(found.origin.x + found.size.width, map.width);
            EXPECT_LE(found.origin.y + found.size.height, map.height);
        }
    }
    field->handleItemBox(100, 100, 100, 100, false);
    ASSERT_EQ(field->getItems()->count(), 200u);
    for (unsigned int i = 0; i < field->getItems()->count(); ++i)
        EXPECT_GT(itemAt(i)->getPosition().y, 0) << i;
}

// A unit loot summons the loot's model at the fallen unit's level, showing the fallen
// unit; a wave with a task unit leaves that instead of any loot.
TEST_F(DropsTest, SummonsAndTaskUnits)
{
    makeField();
    field->getLoots().loots = {{5, 1, 1, kFighter}, {6, 1, 2, Item::kGold}};
    Team* team = makeEnemyTeam(1, CCPoint(100, 300), 0, QUV_DIRECT_DOWN, 5);
    member(team, 0)->getCharacterAttribute()->m_Level = 7;
    field->refreshItems(dead({member(team, 0)}));
    ASSERT_EQ(field->getItems()->count(), 1u);
    SummonNpcItem* summon = dynamic_cast<SummonNpcItem*>(itemAt(0));
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->m_NpcId, unsigned(kFighter));
    EXPECT_EQ(summon->m_Level, 7u);
    EXPECT_FALSE(summon->m_IsReinforcement);
    CCSpriteFrame* fallen = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("QUV_Character_5_Walk_Down_1.png");
    EXPECT_TRUE(summon->getSprite()->isFrameDisplayed(fallen));

    Team* tasked = makeEnemyTeam(1, CCPoint(400, 300), 0, QUV_DIRECT_DOWN, 6);
    tasked->getRushTable()->m_SummonTaskNpc = kPlain;
    field->refreshItems(dead({member(tasked, 0)}));
    ASSERT_EQ(field->getItems()->count(), 2u);
    SummonTaskNpcItem* task = dynamic_cast<SummonTaskNpcItem*>(itemAt(1));
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->isInvincible()) << "it fades in before it can be taken";
    EXPECT_EQ(field->getLoots().loots.size(), 1u) << "the gold stays with the server's list";
}

// Invasion drops come from the server's waves: a wave, lane or unit beyond them leaves
// nothing and reads nothing past them.
TEST_F(DropsTest, InvasionDropsStayInsideTheServersWaves)
{
    makeField({}, kGameModeInvasion);
    CCRefPtr<NanmanNpcsInfo> waves(NanmanNpcsInfo::create());
    waves->m_Waves = {{{1, 1, {{Item::kShield, 0}}}}};
    field->setNanmanNpcsInfo(waves.get());
    struct Case {
        int group, slot;
        unsigned int units;
        size_t items;
    };
    const Case cases[] = {{1, 0, 1, 1}, {1, 0, 2, 1}, {2, 0, 1, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}, {1, -1, 1, 0}};
    for (const Case& c : cases) {
        field->getItems()->removeAllObjects();
        Team* team = makeEnemyTeam(c.units, CCPoint(300, 300), 0, QUV_DIRECT_DOWN, 1);
        team->getRushTable()->m_Group = c.group;
        team->getRushTable()->m_Slot = c.slot;
        CCArray* fallen = CCArray::create();
        for (unsigned int i = 0; i < c.units; ++i)
            fallen->addObject(member(team, i));
        field->refreshItems(fallen);
        EXPECT_EQ(field->getItems()->count(), c.items) << c.group << "/" << c.slot << "/" << c.units;
    }
}

} // namespace
