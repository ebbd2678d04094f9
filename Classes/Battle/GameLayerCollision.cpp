// What touches what on the battle field each frame, and the answers given at once.

#include "Battle/GameLayer.h"

#include <cstdlib>

#include "Battle/BattleLog.h"
#include "Battle/BattleSprites.h"
#include "Battle/Character.h"
#include "Battle/CollisionHandler.h"
#include "Battle/CollisionParam.h"
#include "Battle/GameStateModel.h"
#include "Battle/ObstacleTeam.h"
#include "Battle/Team.h"
#include "Data/GameLevel.h"
#include "Helper/QuvRandom.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCPointExtension.h"
#include "support/ccLog.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// An obstacle team of this scene object blocks over its full height.
const int kFullHeightObstacle = 25;
// Arena enemies this close to the player (times the scale) are woken, every 2 s at most.
const float kArenaWakeDistance = 150.0f;
const float kArenaWakeInterval = 2.0f;
const int kCollideEffectZ = 1000;

// Unchecked cast of the entry at i: callers keep i below the list's count and the list holding
// Character objects only.
Character* unitAt(CCArray* list, unsigned int i) { return static_cast<Character*>(list->objectAtIndex(i)); }

Team* teamAt(CCArray* list, unsigned int i) { return static_cast<Team*>(list->objectAtIndex(i)); }

CCRect teamRect(Team* team, float heightFactor)
{
    CCRect rect;
    team->getCollisionRect(rect, heightFactor);
    return rect;
}

// An obstacle without a scene table counts as a half-height one.
CCRect obstacleRect(ObstacleTeam* team)
{
    SceneTable* object = team->getSceneTable();
    return teamRect(team, object && object->npc_id == kFullHeightObstacle ? 1.0f : 0.5f);
}

CCRect unitRect(Character* unit)
{
    CCRect rect;
    unit->getCollisionRect(rect);
    return rect;
}

// Wraps the given teams, built as a nullptr-terminated CCArray, in a single CollisionParam whose
// other fields are zero, and hands it to the shared collision handler at once.
void reportCollision(CCArray* teams)
{
    std::vector<CollisionParam*> params{CollisionParam::create(teams, 0, 0.0f, 0, 0)};
    CollisionHandler::sharedCollisionHandler()->onCollision(params);
}

} // namespace

// Gives `from` the distance to `to` and the angle between its heading and the line toward `to`;
// autoSetAttackTarget decides from these. The heading is the velocity, except when
// standingUsesDirection is set and the unit is not running: then its facing is used, so a standing
// unit still has a heading.
void GameLayer::offerTargets(Character* from, Character* to, bool standingUsesDirection)
{
    const CCPoint toward = to->getPosition() - from->getPosition();
    CCPoint heading = from->getVelocity();
    if (standingUsesDirection && from->getMoveState() != Character::kMoveStateRun)
        heading = QuvUtils::getVector(from->getDirect());
    from->autoSetAttackTarget(to, ccpDistance(from->getPosition(), to->getPosition()), ccpAngle(heading, toward));
}

void GameLayer::manageCollision(float dt)
{
    // Once the level is completed the player no longer collides: a wall turns it aside, and its
    // own body is no longer tested.
    const bool decided = GameStateModel::sharedModel()->isLevelCompleted();
    bool collided = false;
    CCPoint flash;
    Team* player = playerTeam();
    CCArray* players = player ? player->getMembers() : nullptr;
    // A team with members but no leader counts as no player for the wall and body checks.
    const bool hasPlayer = players && players->count() > 0 && player->getLeader();

    // The player's head against walls, then against its own body.
    bool skipOwnBody = decided;
    if (hasPlayer && isWallAt(player->getLeader()->getCollisionPosition())) {
        // Here skipOwnBody is already true; setting it again keeps the auto-turn from falling into
        // the body check.
        if (decided) {
            handlePlayerAutoDirection();
            skipOwnBody = true;
        } else {
            player->handleCollision(false);
            player->stop();
            flash = player->getPosition();
            collided = true;
        }
    }
    // Every member from index 1 on is tested against the leader's rectangle and index 0 is
    // skipped; only the first overlap counts, thanks to the break.
    if (!skipOwnBody && hasPlayer) {
        Character* leader = player->getLeader();
        const CCRect head = unitRect(leader);
        for (unsigned int i = 1; i < players->count(); ++i)
            if (unitRect(unitAt(players, i)).intersectsRect(head)) {
                player->handleCollision(false);
                flash = leader->getPosition();
                collided = true;
                break;
            }
    }

    // Enemy heads against walls and obstacles; then the two sides meet each other.
    CCArray* teams = enemyTeams();
    // Walls and obstacles are tested for each enemy team even after the level is decided; only the
    // targeting below stops then.
    for (unsigned int t = 0; t < teams->count(); ++t) {
        Team* team = teamAt(teams, t);
        Character* head = team->getLeader();
        if (!head)
            continue;
        const CCPoint headAt = head->getCollisionPosition();
        if (isWallAt(headAt)) {
            BattleLog::detail("npc撞墙, %.2fs", static_cast<double>(m_ElapsedTime));
            reportCollision(CCArray::create(team, nullptr));
        }
        const CCRect rect = teamRect(team, 0.5f);
        for (unsigned int o = 0; o < m_ObstacleTeams->count(); ++o) {
            ObstacleTeam* obstacle = static_cast<ObstacleTeam*>(m_ObstacleTeams->objectAtIndex(o));
            const CCRect blocked = obstacleRect(obstacle);
            // Both must hold: the half-height team rectangle meets the obstacle, and the head
            // point lies inside it.
            if (rect.intersectsRect(blocked) && blocked.containsPoint(headAt)) {
                BattleLog::detail("npc与机关障碍物相撞, %.2fs", static_cast<double>(m_ElapsedTime));
                reportCollision(CCArray::create(team, obstacle, nullptr));
            }
        }
        if (team->isInvincible() || decided || !players)
            continue;
        CCArray* members = team->getMembers();
        // Each enemy-player pair is offered both ways: players aim by velocity, enemies by facing
        // when standing.
        for (unsigned int n = 0; n < members->count(); ++n)
            for (unsigned int p = 0; p < players->count(); ++p) {
                offerTargets(unitAt(players, p), unitAt(members, n), false);
                offerTargets(unitAt(members, n), unitAt(players, p), true);
            }
    }

    // Obstacles against the player.
    if (!decided && players) {
        for (unsigned int o = 0; o < m_ObstacleTeams->count(); ++o) {
            ObstacleTeam* obstacle = static_cast<ObstacleTeam*>(m_ObstacleTeams->objectAtIndex(o));
            const CCRect blocked = obstacleRect(obstacle);
            for (unsigned int p = 0; p < players->count(); ++p) {
                Character* unit = unitAt(players, p);
                // Only the leader's position can hit an obstacle. Several obstacles in one frame
                // each call handleCollision, and the last one sets the flash point.
                if (unit == player->getLeader() && blocked.containsPoint(unit->getPosition())) {
                    BattleLog::detail("机关障碍与player碰撞");
                    player->handleCollision(false);
                    flash = unit->getPosition();
                    collided = true;
                }
                // An obstacle that can be attacked becomes a target for every player unit.
                if (obstacle->isBeAttacked()) {
                    CCArray* parts = obstacle->getMembers();
                    for (unsigned int m = 0; m < parts->count(); ++m)
                        offerTargets(unit, unitAt(parts, m), false);
                }
            }
        }
    }

    // Pick-ups keep working after the level is decided; flame traps stop.
    handleItemPickups();
    if (!decided)
        manageFlameTrapCollision(dt);
    // At most one flash per frame, at the last recorded collision point.
    if (collided)
        handleCollideEffect(flash);
}

// Tests the player leader's point against the half-height rectangle of each enemy team that has a
// leader and is not invincible. `hit` keeps only the result of the last handleCollision call.
void GameLayer::managePlayerNpcCollision()
{
    Team* player = playerTeam();
    if (!player || !player->getLeader())
        return;
    CCArray* teams = enemyTeams();
    bool hit = false;
    CCPoint flash;
    const CCPoint head = player->getLeader()->getPosition();
    for (unsigned int t = 0; t < teams->count(); ++t) {
        Team* team = teamAt(teams, t);
        if (!team->getLeader() || team->isInvincible())
            continue;
        if (teamRect(team, 0.5f).containsPoint(head)) {
            flash = head;
            hit = player->handleCollision(true);
        }
        // Because m_LastArenaWake is updated on a wake, at most one team wakes per interval: with
        // the last wake at 3.5 s and the time now 5.0 s, 1.5 < 2, so none wakes.
        if (m_GameMode == kGameModeArena && m_ElapsedTime - m_LastArenaWake >= kArenaWakeInterval &&
            ccpDistance(team->getPosition(), player->getPosition()) <= kArenaWakeDistance * QuvUtils::getResolutionScale()) {
            m_LastArenaWake = m_ElapsedTime;
            team->aiStart();
        }
        if (!player->getLeader())
            break;  // the collision took the whole line
    }
    if (hit)
        handleCollideEffect(flash);
}

// Turns the player at right angles to its heading, picking the side at random. The second side is
// used only when the first puts the leader's collision point on a wall, and that side is not
// tested again before run().
void GameLayer::handlePlayerAutoDirection()
{
    Team* player = playerTeam();
    if (!player || !player->getLeader())
        return;
    const QUV_DIRECT heading = player->getDirect();
    QUV_DIRECT first, second;
    const bool coin = (QuvRandom::rand() & 1) != 0;
    if (heading == QUV_DIRECT_LEFT || heading == QUV_DIRECT_RIGHT) {
        first = coin ? QUV_DIRECT_DOWN : QUV_DIRECT_UP;
        second = coin ? QUV_DIRECT_UP : QUV_DIRECT_DOWN;
    } else if (heading == QUV_DIRECT_UP || heading == QUV_DIRECT_DOWN) {
        first = coin ? QUV_DIRECT_LEFT : QUV_DIRECT_RIGHT;
        second = coin ? QUV_DIRECT_RIGHT : QUV_DIRECT_LEFT;
    } else {
        // Any other heading leaves the player unchanged and not set running.
        return;
    }
    player->setDirect(first);
    if (isWallAt(player->getLeader()->getCollisionPosition()))
        player->setDirect(second);
    player->run();
}

void GameLayer::handleCollideEffect(CCPoint at)
{
    // One sprite is made lazily and reused for every flash, added to the tile map above the units.
    if (!m_CollideEffect) {
        m_CollideEffect.reset(CCSprite::create());
        if (!m_CollideEffect || !m_TileMap)
            return;
        m_TileMap->addChild(m_CollideEffect.get(), kCollideEffectZ);
    }
    m_CollideEffect->setPosition(at);
    // A new flash restarts the animation at the new point instead of waiting for the old one.
    m_CollideEffect->stopAllActions();
    CCAnimate* flash = BattleSprites::animateOnce("QUV_Effect_Collide");
    if (flash)
        m_CollideEffect->runAction(CCSequence::create(CCShow::create(), flash, CCHide::create(), nullptr));
    else
        m_CollideEffect->setVisible(false);
}
