#pragma once

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"

class Team;

// One collision of an enemy team: the team that collided and, for an obstacle, the
// obstacle's team. It keeps the teams alive while it waits in the collision queue.
class CollisionParam {
public:
    // A new param owned by the caller until it is handed to the collision handler.
    static CollisionParam* create(cc::CCArray* teams, int type, float delay, unsigned int value1, unsigned int value2);
    virtual ~CollisionParam() {}

    // The teams' object ids in order, each closed by a ',' so that no two lists of ids
    // share a key.
    std::string key() const;
    unsigned int teamCount() const { return m_Teams ? m_Teams->count() : 0; }
    Team* teamAt(unsigned int index) const;

    cc::CCRefPtr<cc::CCArray> m_Teams;
    int m_Type = 0;
    float m_Delay = 0.0f;
    unsigned int m_Value1 = 0;
    unsigned int m_Value2 = 0;
    float m_RestartTime = 0.0f;

private:
    CollisionParam() {}
};
