#include <gtest/gtest.h>

#include <set>

#include "Battle/BaseItemEffect.h"
#include "Battle/Skill.h"
#include "BattleTest.h"

using namespace cc;
using namespace battletest;

namespace {

using TeamTest = BattleTest;

void expectAt(Character* unit, float x, float y)
{
    EXPECT_NEAR(unit->getPositionX(), x, 1e-3) << "unit " << unit->getIndexInTeam();
    EXPECT_NEAR(unit->getPositionY(), y, 1e-3) << "unit " << unit->getIndexInTeam();
}

// Sixteen at most; each newcomer lines up 32 points behind the tail, one z step above
// it, numbered in the team; a boss leads bigger with its bar on its head.
TEST_F(TeamTest, LinesUpToSixteenMembers)
{
    makeField();
    Team* team = makePlayerTeam(16, CCPoint(300, 600));
    Character* extra = makeUnit(kPlain, CharacterAttribute::kCharacterHero);
    EXPECT_FALSE(team->addCharacter(extra, parentNode(), CCPoint(10, 10)));
    EXPECT_EQ(team->getMembers()->count(), 16u);
    EXPECT_EQ(team->getTail(), member(team, 15));
    EXPECT_EQ(extra->getTeam(), nullptr);
    EXPECT_EQ(extra->getParent(), nullptr);
    for (unsigned int i = 0; i < 16; ++i) {
        Character* unit = member(team, i);
        expectAt(unit, 300, 600 - 32.0f * i);
        EXPECT_EQ(unit->getZBase(), int(21 + i));
        EXPECT_EQ(unit->getZOrder(), int(21 + i));
        EXPECT_EQ(unit->getIndexInTeam(), i + 1);
        EXPECT_EQ(unit->getFrontOfTeam(), i == 0 ? nullptr : member(team, i - 1));
    }
    CCRect rect;
    team->getCollisionRect(rect, 0.5f);
    EXPECT_FLOAT_EQ(rect.origin.x, 284);
    EXPECT_FLOAT_EQ(rect.origin.y, 600 - 32 * 15 - 24);
    EXPECT_FLOAT_EQ(rect.size.width, 32);
    EXPECT_FLOAT_EQ(rect.size.height, (32 * 15 + 48) * 0.5f);

    RushTable* wave = new RushTable();
    wave->autorelease();
    wave->m_Npcs = {{1, kPlain, 1, 3}, {2, kPlain, 1, 1}};
    Team* boss = new Team(field, 7);
    boss->autorelease();
    boss->setRushTable(wave);
    boss->addCharacter(makeUnit(kPlain, CharacterAttribute::kCharacterEliteEnemy, QUV_DIRECT_DOWN), parentNode(),
                       CCPoint(100, 100));
    boss->addCharacter(makeUnit(kPlain, CharacterAttribute::kCharacterEnemy, QUV_DIRECT_DOWN), parentNode(),
                       CCPoint());
    EXPECT_FLOAT_EQ(member(boss, 0)->getBody()->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(member(boss, 0)->getHealthBar()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(member(boss, 1)->getBody()->getScale(), 1.0f);
    EXPECT_EQ(member(boss, 0)->getZOrder(), 20);
    EXPECT_EQ(member(boss, 1)->getZOrder(), 19);  // behind a leader facing down
    expectAt(member(boss, 1), 100, 132);
}

// Taking a member out closes the gap: in a moving team every follower moves up one
// place; in a standing one the list closes and nobody moves.
TEST_F(TeamTest, RemovingAMemberClosesRanks)
{
    makeField();
    struct Case {
        const char* name;
        unsigned int removed;
        bool standing;
        std::vector<float> ys;  // of those left, in order
    };
    const Case cases[] = {
        {"leader", 0, false, {400, 368, 336, 304}}, {"middle", 2, false, {400, 368, 336, 304}},
        {"tail", 4, false, {400, 368, 336, 304}},   {"standing leader", 0, true, {368, 336, 304, 272}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Team* team = c.standing ? makeEnemyTeam(5, CCPoint(300, 400), 0, QUV_DIRECT_UP) : makePlayerTeam(5, CCPoint(300, 400));
        std::vector<Character*> before;
        for (unsigned int i = 0; i < 5; ++i)
            before.push_back(member(team, i));
        Character* removed = before[c.removed];
        CCRefPtr<Character> keep(removed);
        team->delCharacter(removed);
        ASSERT_EQ(team->getMembers()->count(), 4u);
        EXPECT_EQ(removed->getTeam(), nullptr);
        EXPECT_FALSE(team->getMembers()->containsObject(removed));
        for (unsigned int i = 0; i < 4; ++i)
            expectAt(member(team, i), 300, c.ys[i]);
        EXPECT_EQ(team->getLeader(), member(team, 0));
        EXPECT_EQ(team->getLeader()->getFrontOfTeam(), nullptr);
        EXPECT_EQ(team->getTail(), member(team, 3));
        for (unsigned int i = 1; i < 4; ++i)
            EXPECT_EQ(member(team, i)->getFrontOfTeam(), member(team, i - 1));
        if (!c.standing) {
            EXPECT_EQ(team->getLeader()->getMoveState(), Character::kMoveStateRun);
        }
    }
}

// A route team whose script gives one route point walks between it and its start point,
// the whole line turning round at each end; the units keep their numbers.
TEST_F(TeamTest, RouteTeamPatrolsAndTurnsRoundAtBothEnds)
{
    makeField();
    Team* team = makeEnemyTeam(3, CCPoint(300, 300), 1, QUV_DIRECT_RIGHT);
    RushTable* wave = team->getRushTable();
    wave->m_Direction = 4;  // the script's right
    wave->m_Route = {CCPoint(600, 300), CCPoint(300, 300)};
    Character* head = member(team, 0);
    Character* tail = member(team, 2);
    team->aiStart();
    EXPECT_EQ(team->getDirect(), QUV_DIRECT_RIGHT);
    float furthest = 0, nearest = 1000;
    std::vector<std::pair<Character*, QUV_DIRECT>> leads;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        step();
        furthest = std::max(furthest, team->getLeader()->getPositionX());
        nearest = std::min(nearest, team->getLeader()->getPositionX());
        if (leads.empty() || leads.back().first != team->getLeader())
            leads.emplace_back(team->getLeader(), team->getDirect());
    }
    // Out 300 points in 3 s, back 236 in 2.36 s, out again.
    ASSERT_EQ(leads.size(), 4u);
    EXPECT_EQ(leads[0], std::make_pair(head, QUV_DIRECT_RIGHT));
    EXPECT_EQ(leads[1], std::make_pair(tail, QUV_DIRECT_LEFT));
    EXPECT_EQ(leads[2], std::make_pair(head, QUV_DIRECT_RIGHT));
    EXPECT_EQ(leads[3], std::make_pair(tail, QUV_DIRECT_LEFT));
    EXPECT_LE(furthest, 600.001f);
    EXPECT_GE(nearest, 299.999f);
    std::set<unsigned int> numbers;
    for (unsigned int i = 0; i < 3; ++i) {
        numbers.insert(member(team, i)->getIndexInTeam());
        EXPECT_FLOAT_EQ(member(team, i)->getPositionY(), 300);
    }
    EXPECT_EQ(numbers, (std::set<unsigned int>{1, 2, 3}));
}

// A point off both axes is reached through a corner, sideways first for a team moving
// up or down; the team turns at right angles only, never straight back.
TEST_F(TeamTest, RoutesGoThroughCornersAndNeverStraightBack)
{
    makeField();
    Team* vertical = makeEnemyTeam(1, CCPoint(100, 100), 1, QUV_DIRECT_UP);
    vertical->addRoutePoint(CCPoint(200, 300));
    ASSERT_EQ(vertical->getRoute().size(), 2u);
    EXPECT_TRUE(vertical->getRoute()[0].equals(CCPoint(200, 100)));
    EXPECT_TRUE(vertical->getRoute()[1].equals(CCPoint(200, 300)));
    Team* sideways = makeEnemyTeam(1, CCPoint(100, 100), 1, QUV_DIRECT_RIGHT);
    sideways->addRoutePoint(CCPoint(200, 300));
    EXPECT_TRUE(sideways->getRoute()[0].equals(CCPoint(100, 300)));
    Team* straight = makeEnemyTeam(1, CCPoint(100, 100), 1, QUV_DIRECT_RIGHT);
    straight->addRoutePoint(CCPoint(100, 300));
    EXPECT_EQ(straight->getRoute().size(), 1u);

    struct Case {
        QUV_DIRECT moving;
        CCPoint target;
        QUV_DIRECT turn;
    };
    const Case cases[] = {
        {QUV_DIRECT_RIGHT, CCPoint(50, 100), QUV_DIRECT_UP},    {QUV_DIRECT_LEFT, CCPoint(150, 100), QUV_DIRECT_DOWN},
        {QUV_DIRECT_UP, CCPoint(100, 50), QUV_DIRECT_LEFT},     {QUV_DIRECT_DOWN, CCPoint(100, 150), QUV_DIRECT_RIGHT},
        {QUV_DIRECT_UP, CCPoint(150, 100), QUV_DIRECT_RIGHT},   {QUV_DIRECT_DOWN, CCPoint(50, 100), QUV_DIRECT_LEFT},
        {QUV_DIRECT_LEFT, CCPoint(100, 150), QUV_DIRECT_UP},    {QUV_DIRECT_RIGHT, CCPoint(100, 100), QUV_DIRECT_RIGHT},
    };
    for (const Case& c : cases) {
        Team* team = makeEnemyTeam(1, CCPoint(100, 100), 1, c.moving);
        team->addRoutePoint(c.target);
        team->runNextRoute();
        EXPECT_EQ(team->getDirect(), c.turn) << c.moving << " to " << c.target.x << ", " << c.target.y;
        EXPECT_EQ(team->getLeader()->getMoveState(), Character::kMoveStateRun);
    }
}

// A chaser heads for a spot next to the player's leader, or steps away by three body
// sizes when it is already close; a roaming team never picks a point straight behind.
TEST_F(TeamTest, ChasersAndRoamersPickTheirPoints)
{
    makeField();
    makePlayerTeam(1, CCPoint(300, 300));
    struct Case {
        CCPoint at;
        QUV_DIRECT facing;
        int draw;
        CCPoint point;
    };
    const Case cases[] = {
        {CCPoint(300, 600), QUV_DIRECT_DOWN, 2, CCPoint(300, 348)},  // far: above the leader
        {CCPoint(300, 600), QUV_DIRECT_DOWN, 13, CCPoint(236, 300)}, // 13 % 8: two widths left
        {CCPoint(280, 330), QUV_DIRECT_DOWN, 0, CCPoint(184, 330)},  // close, up-left, moving down
        {CCPoint(280, 330), QUV_DIRECT_UP, 0, CCPoint(280, 474)},
        {CCPoint(320, 280), QUV_DIRECT_UP, 0, CCPoint(416, 280)},    // close, down-right, moving up
        {CCPoint(300, 320), QUV_DIRECT_UP, 0, CCPoint(300, 300)},    // same x: the leader's spot
    };
    for (const Case& c : cases) {
        ScriptedRandom random({c.draw});
        Team* chaser = makeEnemyTeam(1, c.at, 3, c.facing);
        const CCPoint point = chaser->selectNextRoute();
        EXPECT_TRUE(point.equals(c.point)) << c.at.x << ", " << c.at.y << " gave " << point.x << ", " << point.y;
    }

    // Drawn (x, y) pairs: (5, 2) lies straight behind, (5, 5) is the team's own spot.
    ScriptedRandom random({0, 2, 0, 5, 0, 8});
    Team* roamer = makeEnemyTeam(1, CCPoint(5, 5), 2, QUV_DIRECT_UP);
    roamer->getRushTable()->m_RangeFrom = CCPoint(5, 0);
    roamer->getRushTable()->m_RangeTo = CCPoint(5, 10);
    EXPECT_TRUE(roamer->selectNextRoute().equals(CCPoint(5, 8)));

    // A route that offers nothing but the team's own spot must not hang the frame.
    Team* stuck = makeEnemyTeam(1, CCPoint(400, 400), 1, QUV_DIRECT_UP);
    stuck->getRushTable()->m_Route = {CCPoint(400, 400)};
    EXPECT_TRUE(stuck->selectNextRoute().equals(CCPoint(400, 400)));
}

// A turret stands and turns on the spot until its skill can reach the player's leader.
TEST_F(TeamTest, TurretsTurnToFaceThePlayer)
{
    makeField();
    Team* player = makePlayerTeam(1, CCPoint(200, 260));
    Team* turret = makeEnemyTeam(2, CCPoint(200, 200), 4, QUV_DIRECT_DOWN, 1, kArcher);
    step();
    EXPECT_EQ(member(turret, 0)->getDirect(), QUV_DIRECT_UP);
    EXPECT_EQ(member(turret, 1)->getDirect(), QUV_DIRECT_UP);
    EXPECT_TRUE(member(turret, 1)->getTurnQueue().empty());
    EXPECT_TRUE(member(turret, 0)->getOriginalVelocity().equals(CCPoint(0, 0)));

    // Out of the skill's reach it keeps facing where it faces.
    player->getLeader()->setPosition(CCPoint(200, 350));
    turret->setDirect(QUV_DIRECT_LEFT);
    step();
    EXPECT_EQ(member(turret, 0)->getDirect(), QUV_DIRECT_LEFT);
    // To the right and within reach: it turns right.
    player->getLeader()->setPosition(CCPoint(280, 190));
    step();
    EXPECT_EQ(member(turret, 0)->getDirect(), QUV_DIRECT_RIGHT);
}

// Pick-up buffs: a heal of a share of each member's own limit, once; an attack buff for
// its time, restarted (not stacked) by a second one; the speed buff; newcomers join in.
TEST_F(TeamTest, ItemEffectsBuffTheWholeTeam)
{
    makeField();
    Team* team = makePlayerTeam(2, CCPoint(300, 400));
    Team* empty = new Team(field, 3);
    empty->autorelease();
    empty->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindAttack, 1, 0.5f));
    EXPECT_EQ(empty->getItemEffects()->count(), 0u);  // no leader: ignored

    setHealth(member(team, 0), 50, 100);
    setHealth(member(team, 1), 150, 200);
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindHealth, 0, 0.3f));
    step();
    EXPECT_EQ(health(member(team, 0)), 80u);
    EXPECT_EQ(health(member(team, 1)), 200u);
    EXPECT_EQ(team->getItemEffects()->count(), 0u);
    step();
    EXPECT_EQ(health(member(team, 0)), 80u);

    CharacterAttribute* first = member(team, 0)->getCharacterAttribute();
    const unsigned int attack = first->getCurrentAttack();
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindAttack, 1, 0.5f));
    step();
    EXPECT_EQ(first->getCurrentAttack(), attack + attack / 2);
    step(30);
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindAttack, 1, 0.5f));
    EXPECT_EQ(first->getCurrentAttack(), attack);  // the old buff ended at once
    EXPECT_EQ(team->getItemEffects()->count(), 1u);
    step();
    EXPECT_EQ(first->getCurrentAttack(), attack + attack / 2);

    Character* newcomer = makeUnit(kPlain, CharacterAttribute::kCharacterHero);
    team->addCharacter(newcomer, parentNode(), CCPoint());
    EXPECT_EQ(newcomer->getCharacterAttribute()->getCurrentAttack(), attack + attack / 2);
    member(team, 0)->handleItemGet(4);  // a plain unit plays no team buff
    EXPECT_FALSE(member(team, 1)->getSwordSprite()->isVisible());

    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindSpeed, 0.5f, 0.5f));
    step();
    EXPECT_FLOAT_EQ(newcomer->getItemAdditionVelocityRatio(), 1.5f);
    step(70);
    EXPECT_FLOAT_EQ(newcomer->getItemAdditionVelocityRatio(), 1.0f);
    EXPECT_EQ(first->getCurrentAttack(), attack);
    EXPECT_EQ(team->getItemEffects()->count(), 0u);
}

// A hero who picks something up while an attack or defence buff runs shows it on every
// member of the team.
TEST_F(TeamTest, HeroPickUpShowsTheTeamBuffs)
{
    makeField();
    Team* team = new Team(field, Team::kPlayerTeamID);
    team->autorelease();
    CharacterAttribute source(CharacterAttribute::kCharacterHero, kPlain, 1);
    source.loadFromObjFile(tables());
    for (int i = 0; i < 3; ++i)
        team->addCharacter(Hero::create(&source, QUV_DIRECT_UP), parentNode(), CCPoint(300, 300));
    stepTeam(team);
    team->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindDefense, 5, 0.5f));
    step();
    member(team, 0)->handleItemGet(2);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_TRUE(member(team, i)->getShieldSprite()->isVisible());
        EXPECT_FALSE(member(team, i)->getSwordSprite()->isVisible());
    }
    // The heroes are copies: the source keeps its values.
    EXPECT_EQ(source.m_AdditionDefense, 0u);
    EXPECT_NE(member(team, 0)->getCharacterAttribute(), &source);
}

// The player's line is dead without a hero (soldiers do not count); any other team
// without members. Dead members leave the map and the team together.
TEST_F(TeamTest, DeathCountsHeroesAndDeadMembersLeave)
{
    makeField();
    Team* team = makePlayerTeam(0, CCPoint(300, 300));
    for (int i = 0; i < 2; ++i)
        team->addCharacter(makeUnit(kPlain, CharacterAttribute::kCharacterSoldier), parentNode(), CCPoint(300, 300));
    EXPECT_TRUE(team->isDead());
    EXPECT_EQ(team->getSummonNPCCount(), 2u);
    Character* hero = makeUnit(kPlain, CharacterAttribute::kCharacterOtherPlayer);
    team->addCharacter(hero, parentNode(), CCPoint());
    EXPECT_FALSE(team->isDead());

    Team* enemy = makeEnemyTeam(3, CCPoint(100, 500), 1);
    EXPECT_EQ(enemy->getSummonNPCCount(), 0u);
    CCRefPtr<Character> kept(member(enemy, 1));
    Character* fallen = kept.get();
    enemy->handleTeamMemberDeath(fallen);
    enemy->handleTeamMemberDeath(fallen);
    EXPECT_EQ(enemy->removeDeadMembers(), 1u);
    EXPECT_EQ(fallen->getParent(), nullptr);
    EXPECT_EQ(enemy->getMembers()->count(), 2u);
    EXPECT_EQ(enemy->getDeadMembers()->count(), 0u);
    enemy->removeAllMembers();
    EXPECT_TRUE(enemy->isDead());
    EXPECT_EQ(enemy->getLeader(), nullptr);
}

// After a wall the team turns away from more wall: a line moving up or down looks to
// its right, one moving sideways looks up, as far as twice its speed.
TEST_F(TeamTest, AutoTurnLooksForWallsAhead)
{
    struct Case {
        std::vector<std::pair<int, int>> walls;
        QUV_DIRECT moving;
        QUV_DIRECT turn;
    };
    // The team stands at (100, 100): tile column 3, row 26; it looks 200 points far.
    const Case cases[] = {
        {{}, QUV_DIRECT_UP, QUV_DIRECT_RIGHT},      {{{8, 26}}, QUV_DIRECT_UP, QUV_DIRECT_LEFT},
        {{{10, 26}}, QUV_DIRECT_DOWN, QUV_DIRECT_RIGHT}, {{}, QUV_DIRECT_RIGHT, QUV_DIRECT_UP},
        {{{3, 20}}, QUV_DIRECT_LEFT, QUV_DIRECT_DOWN},   {{{3, 19}}, QUV_DIRECT_RIGHT, QUV_DIRECT_UP},
    };
    for (const Case& c : cases) {
        makeField(c.walls);
        Team* team = makeEnemyTeam(1, CCPoint(100, 100), 1, c.moving);
        team->run();
        EXPECT_EQ(team->autoTurn(), c.turn) << c.moving << " with " << c.walls.size() << " walls";
        field->removeFromParent();
    }
}

// The player's line ignores head-on hits while its leader carries the collision-proof
// passive; every member takes any other collision. Enemy teams turn invincible as one.
TEST_F(TeamTest, CollisionsAndInvincibility)
{
    makeField();
    Team* rammers = makePlayerTeam(2, CCPoint(300, 300), kRammer);
    setHealth(member(rammers, 0), 100, 100);
    setHealth(member(rammers, 1), 100, 100);
    EXPECT_FALSE(rammers->handleCollision(true));
    EXPECT_EQ(health(member(rammers, 0)), 100u);
    EXPECT_TRUE(rammers->handleCollision(false));
    EXPECT_EQ(health(member(rammers, 0)), 90u);
    EXPECT_EQ(health(member(rammers, 1)), 90u);

    Team* enemy = makeEnemyTeam(2, CCPoint(100, 500), 1);
    EXPECT_TRUE(enemy->handleCollision(true));
    enemy->handleInvincible();
    EXPECT_TRUE(enemy->isInvincible());
    EXPECT_TRUE(member(enemy, 1)->isInvincible());
    rammers->handleInvincible();
    EXPECT_FALSE(rammers->isInvincible());
    EXPECT_FALSE(member(rammers, 0)->isInvincible());
}

} // namespace
