#pragma once

#include <cstdint>

class Character;
class Team;

// The battle record sent with a finished campaign battle. The units and teams report to
// it as they change; the record itself is written by the battle record's own work, so
// for now these reports are taken and dropped.
class FightDataManager {
public:
    static FightDataManager* sharedDataManager();

    // A unit entered a team.
    void addCharacterInfo(Team* team, Character* unit);
    // A team turned.
    void addTurnDirectionInfo(Team* team);
    // A unit's health changed.
    void addHealthInfo(Character* unit, unsigned int hitType);
    // A unit's skill cooldown was cut to `cd` whole seconds.
    void addSkillCD(Character* unit, unsigned int cd);
    // A dead unit (its team id and index) left a pick-up of the kind.
    void addItemInfo(unsigned int teamId, unsigned int index, int kind);
    // The friend's hero joined the player's line.
    void addReinforcementInfo(uint64_t uid);

private:
    FightDataManager() {}
};
