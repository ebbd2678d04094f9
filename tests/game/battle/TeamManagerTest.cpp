/*
 * Tests for the shared TeamManager. The first test covers the one-shot ladder buff, which rescales
 * the base attack and defence of each player-team member. The second covers the manager's own
 * copies of the reinforcement player and the arena target, and checks that resetSharedManager
 * hands out a fresh manager with all of this cleared. Each test fetches the manager through
 * sharedManager(), so anything set in one call is visible to the next until the reset.
 */
#include <gtest/gtest.h>

#include "BattleTest.h"
#include "Data/HumanPlayer.h"
#include "Data/JWCPlayer.h"

using namespace cc;
using namespace battletest;

namespace {

using TeamManagerTest = BattleTest;

// The ladder buffs raise every member's base values once, in single precision, and are
// forgotten afterwards; a defence buff alone still rewrites the attack (x 1.0).
TEST_F(TeamManagerTest, LadderBuffsServeOneBattle)
{
    makeField();
    Team* team = makePlayerTeam(2, CCPoint(300, 300));
    TeamManager* manager = TeamManager::sharedManager();
    EXPECT_EQ(manager->getPlayerTeam(), team);
    CharacterAttribute* hero = member(team, 0)->getCharacterAttribute();
    hero->setDefaultAttack(105);
    hero->setDefaultDefense(40);

    // Only the attack part is set, so the defence part must still read 0 before applying.
    manager->setGGZJPlayerTeamBuffAttack(20);
    EXPECT_EQ(manager->getGGZJPlayerTeamBuffAttack(), 20);
    EXPECT_EQ(manager->getGGZJPlayerTeamBuffDefence(), 0);
    manager->applyGGZJPlayerTeamBuff();
    // 105 raised by 20 percent gives 105 × 1.2 = 126, and the current attack follows the new base.
    EXPECT_FLOAT_EQ(hero->m_DefaultAttack, 126);
    EXPECT_FLOAT_EQ(hero->m_DefaultDefense, 40);
    EXPECT_EQ(hero->getCurrentAttack(), 126u);
    // The begin marker appears twice here; the count is checked again after the second call to
    // show that an empty buff logs nothing more.
    EXPECT_EQ(logged("=== Player Character BEGIN ==="), 2);
    // Applying consumes the buff, so a later battle starts without it.
    EXPECT_EQ(manager->getGGZJPlayerTeamBuffAttack(), 0);

    manager->applyGGZJPlayerTeamBuff();  // nothing left to apply
    EXPECT_FLOAT_EQ(hero->m_DefaultAttack, 126);
    EXPECT_EQ(logged("=== Player Character BEGIN ==="), 2);

    // A fractional base shows that a defence-only buff still rewrites the attack, at a factor of
    // 1.0, dropping the fraction from 99.9 to 99.
    hero->m_DefaultAttack = 99.9f;
    manager->setGGZJPlayerTeamBuffDefence(10);
    manager->applyGGZJPlayerTeamBuff();
    EXPECT_FLOAT_EQ(hero->m_DefaultAttack, 99);  // truncated by the rewrite at x 1.0
    // 40 raised by 10 percent gives 44.
    EXPECT_FLOAT_EQ(hero->m_DefaultDefense, 44);
    EXPECT_EQ(manager->getGGZJPlayerTeamBuffDefence(), 0);
}

// The manager keeps its own copies of the lent hero's player and the arena opponent; a
// reset (log-out) starts afresh.
TEST_F(TeamManagerTest, KeepsCopiesOfTheOtherPlayers)
{
    TeamManager* manager = TeamManager::sharedManager();
    HumanPlayer friendA;
    friendA.m_Name = "Ardel";
    friendA.updateBestHero(1, kPlain, 3, 1, 0);
    HumanPlayer friendB;
    friendB.m_Name = "Bryn";
    manager->setReinforcementPlayer(friendA);
    manager->setReinforcementPlayer(friendB);
    ASSERT_NE(manager->getReinforcementPlayer(), nullptr);
    // The manager keeps its own copy, not the caller's object.
    EXPECT_NE(manager->getReinforcementPlayer(), &friendB);
    EXPECT_EQ(manager->getReinforcementPlayer()->m_Name, "Bryn");
    manager->setReinforcementPlayer(friendA);
    // friendA was filled by updateBestHero, but the stored copy's m_BestHero must not compare
    // equal to the source's.
    EXPECT_NE(manager->getReinforcementPlayer()->m_BestHero, friendA.m_BestHero);
    manager->clearReinforcementPlayer();
    EXPECT_EQ(manager->getReinforcementPlayer(), nullptr);

    JWCPlayer rival;
    rival.m_Nickname = "Corrin";
    manager->setJWCTarget(rival);
    EXPECT_EQ(manager->getJWCTarget()->m_Nickname, "Corrin");
    manager->clearJWCTarget();
    EXPECT_EQ(manager->getJWCTarget(), nullptr);

    makeField();
    makePlayerTeam(1, CCPoint(100, 100));
    manager->addNPCTeam(makeEnemyTeam(1, CCPoint(300, 300), 1));
    // Buff and target are set just before the reset to prove that the reset discards them.
    manager->setGGZJPlayerTeamBuffAttack(5);
    manager->setJWCTarget(rival);
    manager->removeAllNPCTeams();
    EXPECT_EQ(manager->getNPCTeams()->count(), 0u);
    TeamManager::resetSharedManager();
    TeamManager* fresh = TeamManager::sharedManager();
    EXPECT_EQ(fresh->getPlayerTeam(), nullptr);
    EXPECT_EQ(fresh->getJWCTarget(), nullptr);
    EXPECT_EQ(fresh->getGGZJPlayerTeamBuffAttack(), 0);
}

} // namespace
