#pragma once

#include <deque>

#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "Data/RushTable.h"
#include "Helper/QuvUtils.h"

namespace cc {
class CCNode;
}

class BaseItemEffect;
class Character;
class GameLayer;

// A line of at most 16 units that moves as one snake: the first leads, every other
// follows the one in front of it 32 points behind and turns where the leader turned.
// The player's team has no wave and is steered by swipes; an enemy team steers by its
// wave's move type. The team also carries the pick-up buffs and its dead.
class Team : public cc::CCObject {
public:
    static constexpr unsigned int kMaxMembers = 16;
    static constexpr unsigned int kPlayerTeamID = 0;

    Team(GameLayer* field, unsigned int teamId);
    ~Team() override;

    virtual bool isPlayer();
    virtual unsigned int getMoveSpeed();
    // Appends a member; false when the team is full.
    virtual bool addCharacter(Character* unit, cc::CCNode* parent, const cc::CCPoint& at);
    virtual bool isBeAttacked() { return true; }
    virtual cc::CCPoint selectNextRoute();
    virtual void doOnUpdate(float) {}
    void update(float dt) override;

    void setMoveSpeed(unsigned int speed) { m_MoveSpeed = speed; }
    // Takes a member out and closes the gap.
    void delCharacter(Character* unit);
    void setFollow(Character* unit, Character* front);
    void run();
    void stop();
    // The leader's position, or (0, 0) without a leader.
    cc::CCPoint getPosition();
    QUV_DIRECT getDirect();
    void setDirect(QUV_DIRECT dir);
    void addRoutePoint(const cc::CCPoint& point);
    void runNextRoute();
    void aiStart();
    void handleAutoDirectionAI();
    bool isCharactersInSameDirection();
    void getCollisionRect(cc::CCRect& rect, float heightFactor);
    bool isDead();
    void handleTeamMemberDeath(Character* unit);
    unsigned int removeDeadMembers();
    void removeAllMembers();
    cc::CCArray* getDeadMembers() const { return m_DeadMembers.get(); }
    bool handleCollision(bool byHead);
    // The way to turn after the leader ran into a wall.
    QUV_DIRECT autoTurn();
    void handleInvincible();
    bool isInvincible();
    void addItemEffect(BaseItemEffect* effect);
    void updateItemEffect(float dt);
    void setItemAdditionEffect(Character* unit, BaseItemEffect* effect);
    void updateItemEffectWhenAddCharacter(Character* unit);
    void playTeamBuffAnimation(unsigned int mask);
    unsigned int getSummonNPCCount();
    void setRushTable(RushTable* wave) { m_RushTable.reset(wave); }
    RushTable* getRushTable() const { return m_RushTable.get(); }
    // Steers by a swipe: right angles only, never backwards, never into the second member.
    void handleSlide(const cc::CCPoint& move);

    unsigned int getTeamID() const { return m_TeamID; }
    cc::CCArray* getMembers() const { return m_Members.get(); }
    Character* getLeader() const { return m_Leader; }
    Character* getTail() const { return m_Tail; }
    cc::CCArray* getItemEffects() const { return m_ItemEffects.get(); }
    const std::deque<cc::CCPoint>& getRoute() const { return m_Route; }
    GameLayer* getBattleField() const { return m_BattleField; }

protected:
    // Whether the followers keep pace with the units in front: every team that moves.
    bool followsFront();
    int waveMoveType() const;
    // The members re-added from the last to the first, each turned around.
    void reverseMembers();
    cc::CCPoint chasePoint();

    cc::CCRefPtr<cc::CCArray> m_ItemEffects;
    unsigned int m_TeamID;
    cc::CCRefPtr<RushTable> m_RushTable;
    std::deque<cc::CCPoint> m_Route;
    cc::CCRefPtr<cc::CCArray> m_Members;
    cc::CCRefPtr<cc::CCArray> m_DeadMembers;
    Character* m_Leader = nullptr;
    Character* m_Tail = nullptr;
    unsigned int m_MoveSpeed;
    GameLayer* m_BattleField;
    unsigned int m_MemberCounter = 0;
};
