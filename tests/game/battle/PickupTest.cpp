#include <gtest/gtest.h>

#include "Battle/BaseItemEffect.h"
#include "Battle/FlameTrap.h"
#include "Battle/ItemStar.h"
#include "Battle/SummonTaskNpcItem.h"
#include "Data/HumanPlayer.h"
#include "Data/LuaEngine.h"
#include "Data/ResourceManage.h"
#include "SkillTest.h"

using namespace cc;
using namespace battletest;

namespace {

// Kinds 1 to 9 in row order.
const char* const kItemScript = R"(
Item_Table = {
  {item_name = "silver", effect_id = 1, add_money = 999},
  {item_name = "gold", effect_id = 1},
  {item_name = "blood", effect_id = 1, add_life = 20, last_time = 0},
  {item_name = "sword", effect_id = 2, add_attack = 50, last_time = 5},
  {item_name = "shield", effect_id = 3, add_defence = 50, last_time = 5},
  {item_name = "bomb", effect_id = 4, damage_range = 100, damage_percent = 30},
  {item_name = "peach", effect_id = 1, add_life = 50, last_time = 0},
  {item_name = "horse", effect_id = 4, add_speed = 50, last_time = 5},
  {item_name = "box", effect_id = 1, gold_minnum = 0, gold_maxnum = 1, silver_minnum = 3, silver_maxnum = 3},
}
ItemDrop_Table = {}
)";

class PickupTest : public SkillTest {
protected:
    void SetUp() override
    {
        SkillTest::SetUp();
        LuaSysConfig& config = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.m_SysConfig;
        config.item_exist_time = 10;
        config.item_twinkle_time = 3;
        write("item.lua", kItemScript);
        addAnimation("QUV_Pickup_Prop", {"QUV_Item_Star.png"}, 0.3f);
        makeField();
        ASSERT_TRUE(field->getItemTable().loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine()));
    }

    Item* dropAt(int kind, const CCPoint& at)
    {
        Item* item = Item::createOfKind(kind);
        field->addItem(item, at);
        return item;
    }

    // A frame of the field's parts these tests need: pick-ups, then the line and the
    // scheduler.
    void frame()
    {
        field->handleItemPickups();
        field->updateItems(kFrame);
        step();
    }

    // The leader's body box is (300, 300) to (332, 348): the unit's anchor is (0, 0).
    Team* line(int count = 1) { return playerLine(count, CCPoint(300, 300)); }
};

// A pick-up starts blinking 10 s after it is placed and expires 13 s after; the field
// then takes it away. Coins lie on a shadow, every drop sparkles.
TEST_F(PickupTest, BlinksAtTenAndExpiresAtThirteen)
{
    Item* sword = dropAt(Item::kSword, CCPoint(100, 100));
    CCRefPtr<Item> held(sword);
    EXPECT_EQ(sword->getParent(), field->getTileMap());
    EXPECT_EQ(sword->getZOrder(), 3);
    EXPECT_NE(sword->getStar(), nullptr);
    EXPECT_EQ(sword->getShadow(), nullptr);
    Item* coin = Item::createOfKind(Item::kGold);
    EXPECT_NE(coin->getShadow(), nullptr);
    EXPECT_TRUE(coin->isCoinType());
    EXPECT_EQ(Item::createOfKind(10), nullptr);

    int blinkAt = 0, expiredAt = 0, goneAt = 0;
    bool hidden = false;
    for (int f = 1; f <= 800 && !goneAt; ++f) {
        frame();
        if (!blinkAt && sword->getBlinkAction())
            blinkAt = f;
        if (!expiredAt && sword->isExpired())
            expiredAt = f;
        if (field->getItems()->count() == 0)
            goneAt = f;
        hidden |= !sword->isVisible();
    }
    EXPECT_NEAR(blinkAt, 601, 1);
    EXPECT_NEAR(expiredAt, 781, 1);
    EXPECT_EQ(goneAt, expiredAt + 1);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(sword->getParent(), nullptr);
}

// A flying coin waits 0.5 s, reaches a target 200 away within 2.0 s, is put on the target
// once within 20 and expires there. One chasing a target that runs away still arrives
// when its 2.0 s are up, never overshooting into nonsense.
TEST_F(PickupTest, FlyingCoinsWaitThenSnapToTheTarget)
{
    for (bool chase : {false, true}) {
        SCOPED_TRACE(chase ? "running target" : "standing target");
        Item* coin = dropAt(Item::kSilver, CCPoint(100, 100));
        CCPoint target(300, 100);
        coin->startFlying(target);
        int movedAt = 0, arrivedAt = 0;
        for (int f = 1; f <= 200 && !arrivedAt; ++f) {
            if (chase) {
                target = CCPoint(300 + 10.0f * f, 100 + 5.0f * f);
                coin->setFlyTarget(target);
            }
            coin->update(kFrame);
            if (!movedAt && !coin->getPosition().equals(CCPoint(100, 100)))
                movedAt = f;
            ASSERT_FALSE(std::isnan(coin->getPositionX()) || std::isnan(coin->getPositionY()));
            if (coin->isExpired())
                arrivedAt = f;
        }
        EXPECT_NEAR(movedAt, 31, 1);
        ASSERT_NE(arrivedAt, 0);
        EXPECT_LE(arrivedAt, 30 + 120 + 1);
        if (!chase) {
            EXPECT_GE(arrivedAt, 30 + 100);  // about 20 short, in a flight of 2 s over 200
        }
        EXPECT_TRUE(coin->getPosition().equals(target));
        EXPECT_FALSE(coin->isFlying());
    }
}

// A pick-up is taken when its box, grown by 4 on every side, touches the leader's body
// box, edges included.
TEST_F(PickupTest, TakenWhenItsGrownBoxTouchesTheHead)
{
    Team* player = line();
    struct Case {
        CCPoint at;
        bool taken;
    };
    const Case cases[] = {
        {CCPoint(336, 320), true},    {CCPoint(336.5f, 320), false},  // right of the body
        {CCPoint(280, 300), true},    {CCPoint(279.5f, 300), false},  // left: 16 wide, grown 4
        {CCPoint(310, 352), true},    {CCPoint(310, 352.5f), false},  // above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        dropAt(Item::kBlood, c.at);
        field->handleItemPickups();
        EXPECT_EQ(field->getItems()->count(), c.taken ? 0u : 1u);
        field->getItems()->removeAllObjects();
    }
    EXPECT_EQ(player->getItemEffects()->count(), 1u);  // each blood replaced the one before
}

// What each kind does when taken: coins add 10 or 50 (not the row's money), potions
// heal, a box scatters coins, a bomb goes off at the pick-up's place; each shows the
// row's pick-up visual. A kind the table has no row for is used up without effect.
TEST_F(PickupTest, KindsActWhenTaken)
{
    Team* player = line();
    Character* head = member(player, 0);
    dropAt(Item::kSilver, CCPoint(305, 305));
    dropAt(Item::kGold, CCPoint(305, 305));
    field->handleItemPickups();
    EXPECT_EQ(field->getGoldAmount(), 60u);
    EXPECT_EQ(GameStateModel::sharedModel()->m_CopperPickedUp, 60u);

    setHealth(head, 500, 1000);
    dropAt(Item::kPeach, CCPoint(305, 305));
    frame();
    EXPECT_EQ(health(head), 1000u);
    EXPECT_TRUE(head->getPickupSprite(1)->isVisible());  // the row's pick-up visual

    Team* enemies = makeEnemyTeam(2, CCPoint(350, 380), 0);
    TeamManager::sharedManager()->addNPCTeam(enemies);
    dropAt(Item::kBomb, CCPoint(310, 310));
    field->handleItemPickups();
    ASSERT_EQ(field->getBullets()->count(), 1u);
    Bullet* bomb = static_cast<Bullet*>(field->getBullets()->objectAtIndex(0));
    EXPECT_EQ(bomb->m_BulletType, Bullet::kBulletBomb);
    EXPECT_FLOAT_EQ(bomb->m_Ratio, 0.3f);
    EXPECT_FLOAT_EQ(bomb->getDamageRange(), 100);
    EXPECT_TRUE(bomb->getPosition().equals(CCPoint(310, 310)));
    field->updateBullets(kFrame);
    EXPECT_EQ(member(enemies, 0)->getAttachedStatuses()->count(), 1u);
    EXPECT_EQ(member(enemies, 1)->getAttachedStatuses()->count(), 1u);

    ScriptedRandom random({0});
    dropAt(Item::kBox, CCPoint(305, 305));
    field->handleItemPickups();
    int silver = 0, gold = 0;
    for (unsigned int i = 0; i < field->getItems()->count(); ++i) {
        Item* coin = static_cast<Item*>(field->getItems()->objectAtIndex(i));
        silver += coin->m_Info.id == Item::kSilver;
        gold += coin->m_Info.id == Item::kGold;
        EXPECT_FALSE(coin->isFlying());
    }
    EXPECT_EQ(silver, 3);
    EXPECT_EQ(gold, 0);

    field->getItemTable().m_Items.resize(3);
    field->getItems()->removeAllObjects();
    dropAt(Item::kSword, CCPoint(305, 305));
    field->handleItemPickups();
    EXPECT_EQ(field->getItems()->count(), 0u);
    EXPECT_EQ(player->getItemEffects()->count(), 0u);
}

// Boxes scatter exactly their ranges' counts; an inverted range scatters none of that
// metal.
TEST_F(PickupTest, ItemBoxesScatterTheirCounts)
{
    struct Case {
        int goldMin, goldMax, silverMin, silverMax;
        int roll;  // every rand() of the box, the coins' places included
        int silver, gold;
    };
    const Case cases[] = {
        {2, 2, 20, 20, 7, 20, 2},
        {0, 1, 3, 3, 4, 3, 0},
        {0, 1, 3, 3, 5, 3, 1},
        {5, 1, 2, 1, 0, 0, 0},
        {0, 0, 1000, 1000, 0, GameLayer::kMaxCoinsPerBox, 0},  // a box row asking for more than a box holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.silverMin << "-" << c.silverMax << " " << c.goldMin << "-" << c.goldMax);
        field->getItems()->removeAllObjects();
        ScriptedRandom random({c.roll});
        field->handleItemBox(c.goldMin, c.goldMax, c.silverMin, c.silverMax, false);
        int silver = 0, gold = 0;
        for (unsigned int i = 0; i < field->getItems()->count(); ++i) {
            Item* coin = static_cast<Item*>(field->getItems()->objectAtIndex(i));
            silver += coin->m_Info.id == Item::kSilver;
            gold += coin->m_Info.id == Item::kGold;
        }
        EXPECT_EQ(silver, c.silver);
        EXPECT_EQ(gold, c.gold);
    }

    // On a map that is wall all over, the coins still land (on a wall) after a bounded
    // search.
    std::vector<std::pair<int, int>> everywhere;
    for (int column = 0; column < 20; ++column)
        for (int row = 0; row < 30; ++row)
            everywhere.push_back({column, row});
    makeField(everywhere);
    ScriptedRandom random({1});
    field->handleItemBox(0, 0, 2, 2, false);
    EXPECT_EQ(field->getItems()->count(), 2u);
}

// A task character cannot be taken in its first second, while it fades in; then it
// counts for the stage and shows pick-up visual 2. It never expires.
TEST_F(PickupTest, TaskCharacterFadesInBeforeItCanBeTaken)
{
    Team* player = line();
    SummonTaskNpcItem* task = SummonTaskNpcItem::createForTask(kPlain);
    field->addItem(task, CCPoint(305, 305));
    EXPECT_EQ(task->getSprite()->getOpacity(), 0);
    EXPECT_EQ(task->getTop()->getOpacity(), 0);
    int takenAt = 0;
    for (int f = 1; f <= 120 && !takenAt; ++f) {
        frame();
        if (f == 30) {
            EXPECT_NEAR(task->getSprite()->getOpacity(), 127, 5);
        }
        if (field->getItems()->count() == 0)
            takenAt = f;
    }
    EXPECT_NEAR(takenAt, 61, 1);
    EXPECT_EQ(GameStateModel::sharedModel()->getSceneInfo()->m_Counter2, 1);
    EXPECT_TRUE(member(player, 0)->getPickupSprite(2)->isVisible());

    SummonTaskNpcItem* lasting = SummonTaskNpcItem::createForTask(kPlain);
    field->addItem(lasting, CCPoint(10, 10));
    for (int f = 0; f < 900; ++f)
        field->updateItems(kFrame);
    EXPECT_FALSE(lasting->isExpired());
    EXPECT_EQ(lasting->getBlinkAction(), nullptr);
}

// A soldier pick-up adds the unit of its model and level to the line, which runs, in hard
// mode on a hard field; with ten summoned soldiers in the line it vanishes without one.
TEST_F(PickupTest, SummonedSoldiersStopAtTen)
{
    Team* player = line();
    field->setDegree(1);
    for (int i = 0; i < 9; ++i)
        player->addCharacter(makeUnit(kPlain, CharacterAttribute::kCharacterSoldier), parentNode(), CCPoint());
    ASSERT_EQ(player->getSummonNPCCount(), 9u);
    member(player, 9)->setDirect(QUV_DIRECT_UP, false);
    field->addItem(SummonNpcItem::createForLoot(kArcher, 3, 5), CCPoint(305, 305));
    field->handleItemPickups();
    EXPECT_EQ(field->getItems()->count(), 0u);
    ASSERT_EQ(player->getMembers()->count(), 11u);
    Character* recruit = member(player, 10);
    CharacterAttribute* attribute = recruit->getCharacterAttribute();
    EXPECT_EQ(attribute->m_ID, unsigned(kArcher));
    EXPECT_EQ(attribute->m_Level, 3u);
    EXPECT_EQ(attribute->m_CharacterType, CharacterAttribute::kCharacterSoldier);
    EXPECT_TRUE(attribute->m_HardMode);
    EXPECT_EQ(recruit->getMoveState(), Character::kMoveStateRun);
    // It joins behind the one before it, facing the same way, on no member of the line.
    Character* before = member(player, 9);
    EXPECT_EQ(recruit->getDirect(), QUV_DIRECT_UP);
    EXPECT_LT(recruit->getPosition().y, before->getPosition().y);
    for (unsigned int i = 0; i < 10; ++i)
        EXPECT_FALSE(recruit->getPosition().equals(member(player, i)->getPosition())) << i;

    field->addItem(SummonNpcItem::createForLoot(kArcher, 3, 5), CCPoint(305, 305));
    field->handleItemPickups();
    EXPECT_EQ(field->getItems()->count(), 0u);
    EXPECT_EQ(player->getMembers()->count(), 11u);

    // The friend's lent hero joins whatever the count of soldiers.
    HumanPlayer lender;
    lender.m_UID = 77;
    lender.updateBestHero(9001, kFighter, 12, 3, 1);
    TeamManager::sharedManager()->setReinforcementPlayer(lender);
    SummonNpcItem* friendHero = SummonNpcItem::create();
    friendHero->m_IsReinforcement = true;
    friendHero->initSprite("QUV_Character_5_Walk_Down_1.png");
    field->addItem(friendHero, CCPoint(305, 305));
    field->handleItemPickups();
    ASSERT_EQ(player->getMembers()->count(), 12u);
    Character* lent = member(player, 11);
    EXPECT_NE(dynamic_cast<Hero*>(lent), nullptr);
    EXPECT_EQ(lent->getCharacterAttribute()->m_ID, unsigned(kFighter));
    EXPECT_EQ(lent->getCharacterAttribute()->m_Level, 12u);
    EXPECT_EQ(lent->getCharacterAttribute()->m_CharacterType, CharacterAttribute::kCharacterOtherPlayer);
}

// Two swords in a row: the second replaces the first, and the attack bonus runs for the
// second one's full time.
TEST_F(PickupTest, SecondSwordReplacesTheFirst)
{
    Team* player = line(2);
    CharacterAttribute* attribute = member(player, 1)->getCharacterAttribute();
    dropAt(Item::kSword, CCPoint(305, 305));
    frame();
    EXPECT_EQ(attribute->m_AdditionAttack, 25u);
    step(179);
    dropAt(Item::kSword, CCPoint(305, 305));
    frame();
    EXPECT_EQ(player->getItemEffects()->count(), 1u);
    EXPECT_EQ(attribute->m_AdditionAttack, 25u);
    step(239);  // 5 s after the first, 4 s after the second
    EXPECT_EQ(attribute->m_AdditionAttack, 25u);
    step(64);
    EXPECT_EQ(attribute->m_AdditionAttack, 0u);
    EXPECT_EQ(player->getItemEffects()->count(), 0u);
}

// A flame trap burns the other side's units that stand on it, a share of their health
// limit each time their own trap timer reaches the interval, and goes when its time is
// up. A unit on two traps counts its timer twice a frame. The trap is drawn on the map.
TEST_F(PickupTest, FlameTrapsBurnOnTheirTimetable)
{
    Team* player = line();
    Team* enemies = makeEnemyTeam(1, CCPoint(100, 500), 0);
    TeamManager::sharedManager()->addNPCTeam(enemies);
    Character* hero = member(player, 0);
    Character* enemy = member(enemies, 0);
    setHealth(enemy, 1000, 1000);
    auto lay = [&](bool playerSide, const CCPoint& at) {
        FlameTrap* trap = FlameTrap::createWithSpriteFrameName("QUV_Attack_Flames_1.png");
        trap->m_LifeTime = 2.4f;
        trap->m_DamageRatio = 0.1f;
        trap->m_Interval = 1;
        trap->m_OwnerIsPlayer = playerSide;
        trap->setPosition(at);
        field->addFlameTrap(trap);
        return trap;
    };
    EXPECT_EQ(FlameTrap::createWithSpriteFrameName("QUV_No_Such_Frame.png"), nullptr);
    lay(true, enemy->getPosition());
    lay(true, hero->getPosition());  // burns no one of its own side
    lay(false, hero->getPosition());
    lay(false, hero->getPosition());
    glClear(GL_COLOR_BUFFER_BIT);
    root->visit();
    // Below the enemy's figure, which stands on the trap.
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(110, 487), {200, 0, 0, 255}));

    std::vector<int> enemyHits, heroHits;
    unsigned int enemyBefore = health(enemy), heroBefore = health(hero);
    for (int f = 1; f <= 240; ++f) {
        field->refreshFlameTrapList(kFrame);
        field->manageFlameTrapCollision(kFrame);
        if (health(enemy) < enemyBefore)
            enemyHits.push_back(f);
        if (health(hero) < heroBefore)
            heroHits.push_back(f);
        enemyBefore = health(enemy);
        heroBefore = health(hero);
    }
    ASSERT_EQ(enemyHits.size(), 2u);
    EXPECT_NEAR(enemyHits[0], 60, 1);
    EXPECT_NEAR(enemyHits[1], 120, 2);
    EXPECT_EQ(health(enemy), 800u);
    EXPECT_EQ(heroHits.size(), 4u);  // every half second while both burn
    EXPECT_EQ(health(hero), 600u);
    EXPECT_EQ(field->getFlameTraps()->count(), 0u);
    glClear(GL_COLOR_BUFFER_BIT);
    root->visit();
    EXPECT_FALSE(testsupport::nearPixel(testsupport::readPixel(110, 487), {200, 0, 0, 255}));
}

} // namespace
