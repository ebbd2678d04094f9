#pragma once

#include <cstdint>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

// The route point at `index`, after which the index moves on, wrapping to the first
// point after the last; (0, 0) for an empty route.
cc::CCPoint takeRoutePoint(const std::vector<cc::CCPoint>& route, int& index);

// One enemy wave: when it enters the field, where its team starts and which way it
// faces, its units, how its team moves and what its killed units leave behind.
class RushTable : public cc::CCObject {
public:
    struct Npc {
        int slot = 0;           // entry number 1 to 5 in a level wave; 0 where built in code
        unsigned int id = 0;    // unit model id
        unsigned int level = 0;
        int type = 0;           // 1 ordinary, 2 and 3 strong kinds, 4 hunt animal, 5 tree
    };

    RushTable() { reset(); }
    RushTable(const RushTable& other) = default;
    RushTable& operator=(const RushTable& other) = default;
    ~RushTable() override {}

    // Every number 0, every point (0, 0), no units and no route.
    void reset();
    // The next point of a route team (move type 1), cycling through the route; (0, 0)
    // for another move type or an empty route.
    cc::CCPoint selectNextRoute(const cc::CCPoint& from);

    int m_Index;                     // 1-based row in its script table
    int m_Time;                      // release time in whole seconds of field time
    cc::CCPoint m_Position;          // start of the team's leader
    int m_Direction;                 // script direction code (1 up, 2 down, 3 left, 4 right)
    std::vector<Npc> m_Npcs;         // in team order; the first leads
    unsigned int m_Speed;            // points per second, already scaled
    uint8_t m_MoveType;
    cc::CCPoint m_RangeFrom;         // area of move type 2
    cc::CCPoint m_RangeTo;
    std::vector<cc::CCPoint> m_Route;  // route of move type 1, ending at the start point
    int m_DropType;
    int m_SummonNpc;
    int m_SummonTaskNpc;             // task unit each killed unit leaves behind; 0 for none
    int m_Ai;                        // AI_Table row of the units; 0 for none
    int m_RouteIndex;
    int m_Group;
    int m_Slot;
    int m_Sequence;
};

// An invasion wave.
class NormalEnemy : public RushTable {
public:
    NormalEnemy() = default;
    NormalEnemy(const NormalEnemy& other) = default;
    NormalEnemy& operator=(const NormalEnemy& other) = default;

    int mine_num = 0;           // mines earned per unit killed
    float damage_home = 0.0f;   // damage to the home per unit that reaches it
};

// A strong invasion wave.
class SuperEnemy : public NormalEnemy {
public:
    SuperEnemy() = default;
    SuperEnemy(const SuperEnemy& other) = default;
    SuperEnemy& operator=(const SuperEnemy& other) = default;

    int max = 0;
};
