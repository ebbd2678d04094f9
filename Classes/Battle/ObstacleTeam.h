#pragma once

#include "Battle/Team.h"

struct SceneTable;

// A one-unit team made from a level's scene object: a trap standing still or walking to
// its route point, where it vanishes.
class ObstacleTeam : public Team {
public:
    static constexpr unsigned int kObstacleTeamID = 9999;

    explicit ObstacleTeam(GameLayer* field) : Team(field, kObstacleTeamID) {}

    bool isPlayer() override { return false; }
    // The scene object's speed; 0 for a standing one (move type 1).
    unsigned int getMoveSpeed() override;
    bool addCharacter(Character* unit, cc::CCNode* parent, const cc::CCPoint& at) override;
    bool isBeAttacked() override;
    cc::CCPoint selectNextRoute() override;
    // A walking object that reached its route point joins the dead.
    void doOnUpdate(float dt) override;

    // 2, 3 or 4 as the scene object says; 1 for any other value.
    int getEffectType() const;
    SceneTable* getSceneTable() const { return m_SceneTable; }
    void setSceneTable(SceneTable* table) { m_SceneTable = table; }

private:
    SceneTable* m_SceneTable = nullptr;
};
