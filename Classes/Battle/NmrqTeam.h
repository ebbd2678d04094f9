#pragma once

#include "Battle/Team.h"

// An enemy wave of the invasion: what it takes from the home and what each killed
// member is worth.
class NmrqTeam : public Team {
public:
    NmrqTeam(GameLayer* field, float homeDamage, int minesPerKill, int teamId)
        : Team(field, static_cast<unsigned int>(teamId)), m_HomeDamage(homeDamage), m_MinesPerKill(minesPerKill)
    {
    }

    float getHomeDamage() const { return m_HomeDamage; }
    int getMinesPerKill() const { return m_MinesPerKill; }

private:
    float m_HomeDamage;
    int m_MinesPerKill;
};
