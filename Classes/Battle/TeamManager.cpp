/*
 * Keeps one lazily created TeamManager that holds the current battle's player team, its NPC teams,
 * owned copies of the arena target and the reinforcement player, and the ladder buff percentages.
 * The two player setters copy their argument onto the heap, so the caller's object stays its own.
 * Ladder buffs are stored by percent, read back with 0 as the default, and consumed by
 * applyGGZJPlayerTeamBuff, which scales each player member once and then clears them.
 */
#include "Battle/TeamManager.h"

#include "Battle/Character.h"
#include "Battle/Team.h"
#include "Data/HumanPlayer.h"
#include "Data/JWCPlayer.h"
#include "Helper/SaturatingCast.h"
#include "support/ccLog.h"

namespace {
TeamManager* s_manager = nullptr;
}

// Created on the first call; after resetSharedManager nulls the pointer, the next call builds a
// fresh one with no teams and no buffs.
TeamManager* TeamManager::sharedManager()
{
    if (!s_manager)
        s_manager = new TeamManager();
    return s_manager;
}

void TeamManager::resetSharedManager()
{
    if (s_manager)
        s_manager->release();
    s_manager = nullptr;
}

// The NPC array is made here, so addNPCTeam and removeAllNPCTeams can use it without creating it
// first.
TeamManager::TeamManager() : m_NpcTeams(cc::CCArray::create()) {}

TeamManager::~TeamManager() {}

void TeamManager::addNPCTeam(Team* team)
{
    // A null team is ignored.
    if (team)
        m_NpcTeams->addObject(team);
}

void TeamManager::setJWCTarget(const JWCPlayer& player) { m_ArenaTarget.reset(new JWCPlayer(player)); }

void TeamManager::clearJWCTarget() { m_ArenaTarget.reset(); }

void TeamManager::setReinforcementPlayer(const HumanPlayer& player) { m_Reinforcement.reset(new HumanPlayer(player)); }

void TeamManager::clearReinforcementPlayer() { m_Reinforcement.reset(); }

int TeamManager::getGGZJPlayerTeamBuffAttack() const
{
    auto found = m_LadderBuffs.find(kBuffAttack);
    // find is used rather than operator[] so this const read never inserts; a buff never set reads
    // as 0.
    return found == m_LadderBuffs.end() ? 0 : found->second;
}

int TeamManager::getGGZJPlayerTeamBuffDefence() const
{
    auto found = m_LadderBuffs.find(kBuffDefence);
    return found == m_LadderBuffs.end() ? 0 : found->second;
}

void TeamManager::applyGGZJPlayerTeamBuff()
{
    const int attack = getGGZJPlayerTeamBuffAttack();
    const int defence = getGGZJPlayerTeamBuffDefence();
    // The map is cleared before the early return, so the buffs are spent even when there is no
    // player team or both are 0.
    m_LadderBuffs.clear();
    if ((attack == 0 && defence == 0) || !m_PlayerTeam)
        return;
    // A percent becomes a factor: 20 gives 1.2, so a default attack of 150 becomes 180.
    const float attackFactor = static_cast<float>(attack) * 0.01f + 1.0f;
    const float defenceFactor = static_cast<float>(defence) * 0.01f + 1.0f;
    cc::CCArray* members = m_PlayerTeam->getMembers();
    // Members are taken as Character objects; one without an attribute block is skipped.
    for (unsigned int i = 0; i < members->count(); ++i) {
        CharacterAttribute* hero = static_cast<Character*>(members->objectAtIndex(i))->getCharacterAttribute();
        if (!hero)
            continue;
        hero->setDefaultAttack(saturatingCast<unsigned int>(attackFactor * hero->m_DefaultAttack));
        hero->setDefaultDefense(saturatingCast<unsigned int>(defenceFactor * hero->m_DefaultDefense));
        cc::CCLog("=== Player Character BEGIN ===");
        hero->printBasicAttributes();
        cc::CCLog("=== Player Character END ===");
    }
}
