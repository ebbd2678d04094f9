#include <gtest/gtest.h>

#include "SkillTest.h"

using namespace cc;
using namespace battletest;

namespace {

// Duels on the field: an enemy turret's skill against the player's line of five
// standing at (300, 700) and below, 32 apart. Each frame does what the field's step
// does for them: the units of both sides are offered to each other, the projectiles fly
// and strike, then the teams and the scheduler run.
class DuelTest : public SkillTest {
protected:
    void SetUp() override
    {
        SkillTest::SetUp();
        makeField();
        line = playerLine(5, CCPoint(300, 700));
    }

    Character* turret(unsigned int kind, const CCPoint& at)
    {
        Team* team = makeEnemyTeam(1, at, 0, QUV_DIRECT_DOWN, 1, normalOf(kind));
        TeamManager::sharedManager()->addNPCTeam(team);
        return member(team, 0);
    }

    void frame(bool offers = true)
    {
        CCArray* enemies = TeamManager::sharedManager()->getNPCTeams();
        for (unsigned int t = 0; offers && t < enemies->count(); ++t) {
            Team* team = static_cast<Team*>(enemies->objectAtIndex(t));
            for (unsigned int e = 0; e < team->getMembers()->count(); ++e)
                for (unsigned int p = 0; p < line->getMembers()->count(); ++p) {
                    offer(member(line, p), member(team, e));
                    offer(member(team, e), member(line, p));
                }
        }
        field->updateBullets(kFrame);
        step();
    }

    // The frames in which each unit of the line was struck, over `frames` frames.
    std::vector<std::vector<int>> strikesOnTheLine(int frames, bool offers = true)
    {
        std::vector<std::vector<int>> hits(5);
        std::vector<unsigned int> before(5, 1000);
        for (int f = 1; f <= frames; ++f) {
            frame(offers);
            for (unsigned int i = 0; i < 5; ++i) {
                if (health(member(line, i)) < before[i])
                    hits[i].push_back(f);
                before[i] = health(member(line, i));
            }
        }
        return hits;
    }

    Team* line = nullptr;
};

// A frost arrow flies to the nearest unit of the line, the head, 200 away: when it
// arrives the head is struck and the whole line freezes and slows; every unit thaws 2 s
// later on its own copy.
TEST_F(DuelTest, FrostArrowFreezesTheLine)
{
    turret(18, CCPoint(300, 900));
    frame();
    ASSERT_EQ(field->getBullets()->count(), 1u);
    EXPECT_EQ(member(line, 0)->getAttachedStatuses()->count(), 1u);
    EXPECT_EQ(member(line, 1)->getAttachedStatuses()->count(), 0u);
    int frozenAt = 0;
    for (int f = 2; f <= 60 && !frozenAt; ++f) {
        frame();
        if (member(line, 4)->getIceSlow() > 0)
            frozenAt = f;
    }
    EXPECT_NEAR(frozenAt, 41, 1);
    EXPECT_EQ(health(member(line, 0)), 970u);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(member(line, i)->getIceSlow(), 0.5f);
        EXPECT_NE(member(line, i)->getChildByTag(Character::kTagFrozen), nullptr);
    }
    EXPECT_EQ(field->getBullets()->count(), 0u);  // it played its hit with the strike
    int thawedAt = 0;
    for (int f = frozenAt + 1; f <= frozenAt + 130 && !thawedAt; ++f) {
        frame();
        if (member(line, 2)->getIceSlow() == 0)
            thawedAt = f;
    }
    EXPECT_NEAR(thawedAt - frozenAt, 120, 2);
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(member(line, i)->getChildByTag(Character::kTagFrozen), nullptr);
}

// Entangle reaches the head after the flight time of its distance; every unit of the
// line is then struck three times, a second apart.
TEST_F(DuelTest, EntangleStrikesEveryUnitThreeTimes)
{
    turret(23, CCPoint(300, 900));
    const std::vector<std::vector<int>> hits = strikesOnTheLine(240);
    for (unsigned int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(hits[i].size(), 3u);
        EXPECT_NEAR(hits[i][0], 41, 1);
        EXPECT_NEAR(hits[i][1] - hits[i][0], 60, 2);
        EXPECT_NEAR(hits[i][2] - hits[i][1], 60, 2);
        EXPECT_EQ(health(member(line, i)), 910u);
    }
}

// A burst shot fired with nothing in reach flies down at 100 a second and, on entering
// the lower half of the line's box, strikes every unit within 64 of it; a spread of three
// sends its middle shot into the line, which strikes the first unit it reaches.
TEST_F(DuelTest, BurstAndSpreadShotsReachTheLine)
{
    struct Case {
        unsigned int kind;
        std::vector<bool> struck;
        unsigned int flying;  // shots still out: the spread's side shots miss the line
    };
    const Case cases[] = {{14, {false, true, true, true, true}, 0}, {15, {false, false, true, false, false}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Character* shooter = turret(c.kind, CCPoint(300, 800));
        const std::vector<std::vector<int>> hits = strikesOnTheLine(150, false);
        for (unsigned int i = 0; i < 5; ++i) {
            EXPECT_EQ(hits[i].size(), c.struck[i] ? 1u : 0u) << i;
            if (c.struck[i]) {
                EXPECT_NEAR(hits[i][0], 100, 2) << i;
                EXPECT_EQ(health(member(line, i)), 960u) << i;
            }
            setHealth(member(line, i), 1000, 1000);
        }
        EXPECT_EQ(field->getBullets()->count(), c.flying);
        field->getBullets()->removeAllObjects();
        TeamManager::sharedManager()->removeAllNPCTeams();
        shooter->removeFromParent();
        steppedTeams.pop_back();
    }
}

} // namespace
