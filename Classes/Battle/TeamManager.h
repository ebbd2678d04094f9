#pragma once

#include <map>
#include <memory>

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "Battle/Team.h"

class GameLayer;
class HumanPlayer;
class JWCPlayer;

// Who takes part in the current battle: the field, the player's team, the enemy teams,
// the friend who lends a hero, the arena opponent, and the buffs bought for the next
// ladder battle.
class TeamManager : public cc::CCObject {
public:
    enum BuffType { kBuffAttack = 0, kBuffDefence = 1 };

    static TeamManager* sharedManager();
    // Deletes the instance (at log-out); the next use makes a fresh one.
    static void resetSharedManager();
    ~TeamManager() override;

    GameLayer* getBattleField() const { return m_BattleField; }
    void setBattleField(GameLayer* field) { m_BattleField = field; }

    Team* getPlayerTeam() const { return m_PlayerTeam.get(); }
    void setPlayerTeam(Team* team) { m_PlayerTeam.reset(team); }
    void removePlayerTeam() { m_PlayerTeam.reset(); }
    cc::CCArray* getNPCTeams() const { return m_NpcTeams.get(); }
    void addNPCTeam(Team* team);
    void removeAllNPCTeams() { m_NpcTeams->removeAllObjects(); }

    void setJWCTarget(const JWCPlayer& player);
    JWCPlayer* getJWCTarget() const { return m_ArenaTarget.get(); }
    void clearJWCTarget();
    void setReinforcementPlayer(const HumanPlayer& player);
    HumanPlayer* getReinforcementPlayer() const { return m_Reinforcement.get(); }
    void clearReinforcementPlayer();

    void setGGZJPlayerTeamBuffAttack(int percent) { m_LadderBuffs[kBuffAttack] = percent; }
    void setGGZJPlayerTeamBuffDefence(int percent) { m_LadderBuffs[kBuffDefence] = percent; }
    int getGGZJPlayerTeamBuffAttack() const;
    int getGGZJPlayerTeamBuffDefence() const;
    // Raises the player's team by the ladder buffs, then forgets them: they serve one
    // battle.
    void applyGGZJPlayerTeamBuff();

private:
    TeamManager();
    TeamManager(const TeamManager&) = delete;
    TeamManager& operator=(const TeamManager&) = delete;

    GameLayer* m_BattleField = nullptr;
    cc::CCRefPtr<Team> m_PlayerTeam;
    cc::CCRefPtr<cc::CCArray> m_NpcTeams;
    std::unique_ptr<HumanPlayer> m_Reinforcement;
    std::unique_ptr<JWCPlayer> m_ArenaTarget;
    std::map<BuffType, int> m_LadderBuffs;
};
