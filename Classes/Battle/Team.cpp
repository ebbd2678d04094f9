/*
 * Keeps a line of units moving as one snake and steers it. Members sit in m_Members in order, with
 * m_Leader at the front and m_Tail at the back. Each follower takes its front unit's velocity,
 * sits one gap behind it and replays the leader's turns from a queue of turn points that setDirect
 * pushes. The per-frame update applies buffs, updates members, pops reached route points and asks
 * selectNextRoute for more according to the wave's move type, then aims turrets. Dead units are
 * only collected by handleTeamMemberDeath and are taken out later by removeDeadMembers.
 */
#include "Battle/Team.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Battle/BaseItemEffect.h"
#include "Battle/Character.h"
#include "Battle/FightDataManager.h"
#include "Battle/GameLayer.h"
#include "Battle/GameStateModel.h"
#include "Battle/HealthBar.h"
#include "Battle/Skill.h"
#include "Battle/TeamManager.h"
#include "Data/IGameDataContext.h"
#include "Data/RushTable.h"
#include "Data/ScriptConfig.h"
#include "Helper/QuvRandom.h"
#include "Helper/SaturatingCast.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCPointExtension.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// How many candidates a route choice tries before it takes the last one: a route or an
// area that offers nothing but the team's own spot must not hang the frame.
const int kMaxRouteAttempts = 16;

// The caller must pass an index below count() and an array that holds Character objects only; the
// cast is unchecked.
Character* memberAt(CCArray* members, unsigned int i) { return static_cast<Character*>(members->objectAtIndex(i)); }

bool isVertical(QUV_DIRECT dir) { return dir == QUV_DIRECT_UP || dir == QUV_DIRECT_DOWN; }

// The same objects in a new array, to walk while the original changes.
CCRefPtr<CCArray> snapshot(CCArray* array)
{
    CCRefPtr<CCArray> copy(CCArray::createWithCapacity(array->count()));
    copy->addObjectsFromArray(array);
    return copy;
}

} // namespace

// The base speed of 112 is scaled by the resolution, so a scale of 2 gives 224. Only the player's
// team reads it; a team with a wave uses the wave's speed (see getMoveSpeed).
Team::Team(GameLayer* field, unsigned int teamId)
    : m_ItemEffects(CCArray::create()),
      m_TeamID(teamId),
      m_Members(CCArray::createWithCapacity(kMaxMembers)),
      m_DeadMembers(CCArray::createWithCapacity(kMaxMembers)),
      m_MoveSpeed(static_cast<unsigned int>(112 * QuvUtils::getResolutionScale())),
      m_BattleField(field)
{
}

Team::~Team()
{
    // Units may outlive the team on the map; they must not point back at it.
    for (unsigned int i = 0; i < m_Members->count(); ++i) {
        Character* unit = memberAt(m_Members.get(), i);
        // Only units still bound to this team are cut loose; a unit already moved to another team
        // keeps its links.
        if (unit->getTeam() == this) {
            unit->setTeam(nullptr);
            unit->setFrontOfTeam(nullptr);
        }
    }
}

// A team without a wave table is the player's, so setRushTable is what makes a team an enemy.
bool Team::isPlayer() { return !m_RushTable; }

// Gives 0 when there is no wave, so the player's team reads as type 0.
int Team::waveMoveType() const { return m_RushTable ? m_RushTable->m_MoveType : 0; }

bool Team::followsFront()
{
    const int type = waveMoveType();
    // Waves of type 0 (speed 0, see getMoveSpeed) and type 4 (aimed on the spot by
    // handleAutoDirectionAI) do not pass velocity down the line or close gaps.
    return isPlayer() || (type != 0 && type != 4);
}

unsigned int Team::getMoveSpeed()
{
    if (m_RushTable)
        return m_RushTable->m_MoveType != 0 ? m_RushTable->m_Speed : 0;
    return m_MoveSpeed;
}

// ---- Members ----

bool Team::addCharacter(Character* unit, CCNode* parent, const CCPoint& at)
{
    // Null, or a unit beyond kMaxMembers, is refused.
    if (!unit || m_Members->count() >= kMaxMembers)
        return false;
    const bool player = isPlayer();
    int z;
    if (!m_Leader) {
        unit->setPosition(at);
        unit->setFrontOfTeam(nullptr);
        m_Leader = unit;
        const bool down = unit->getDirect() == QUV_DIRECT_DOWN;
        // A player leader facing down gets z 36, otherwise 21; an enemy leader gets 20 or 5. At
        // the same facing, player units therefore draw above enemy units.
        z = player ? (down ? 36 : 21) : (down ? 20 : 5);
        if (!player && m_RushTable && !m_RushTable->m_Npcs.empty() && m_RushTable->m_Npcs[0].type == 3) {
            // A boss leads: bigger, its bar on its head.
            if (unit->getBody())
                unit->getBody()->setScale(1.5f);
            unit->setHPBarPos(0);
        }
        unit->setZBase(player ? 21 : 5);
    } else {
        setFollow(unit, m_Tail);
        unit->setFrontOfTeam(m_Tail);
        // Each follower sits one z step from its front unit: below it when that unit faces down,
        // above it otherwise. For example, behind a player leader at 36 facing down, the second
        // member gets 35.
        z = m_Tail->getZOrder() + (m_Tail->getDirect() == QUV_DIRECT_DOWN ? -1 : 1);
        // The z base counts up along the line from the leader's 21 or 5, and the max with 0 keeps
        // it non-negative.
        unit->setZBase(std::max(0, m_Tail->getZBase() + 1));
    }
    m_Tail = unit;
    m_Members->addObject(unit);
    unit->setTeam(this);
    // Index 0 means the unit has never been numbered. It gets the next counter value and is
    // registered with FightDataManager once. Units re-added by reverseMembers keep their index, so
    // they are neither renumbered nor registered again.
    if (unit->getIndexInTeam() == 0) {
        ++m_MemberCounter;
        unit->initTeamIDAndIndex(m_TeamID, m_MemberCounter);
        FightDataManager::sharedDataManager()->addCharacterInfo(this, unit);
    }
    // Buffs that are already running reach the newcomer at once.
    updateItemEffectWhenAddCharacter(unit);
    // Without a parent, the unit is expected to be in the scene already and only its z order
    // changes, as when reverseMembers re-adds members.
    if (parent)
        parent->addChild(unit, z);
    else
        unit->setZOrder(z);
    return true;
}

void Team::setFollow(Character* unit, Character* front)
{
    if (!unit || !front)
        return;
    // Teams that stand still leave the follower's velocity alone.
    if (followsFront())
        unit->setVelocity(front->getOriginalVelocity());
    // The follower is placed 32 scaled points behind the front unit, against its facing. For
    // example, a front unit at (100, 200) facing up puts it at (100, 168).
    const float gap = 32 * QuvUtils::getResolutionScale();
    const CCPoint f = front->getPosition();
    switch (front->getDirect()) {
    case QUV_DIRECT_UP:
        unit->setPosition(CCPoint(f.x, f.y - gap));
        break;
    case QUV_DIRECT_DOWN:
        unit->setPosition(CCPoint(f.x, f.y + gap));
        break;
    case QUV_DIRECT_RIGHT:
        unit->setPosition(CCPoint(f.x - gap, f.y));
        break;
    case QUV_DIRECT_LEFT:
        unit->setPosition(CCPoint(f.x + gap, f.y));
        break;
    }
    // The newcomer turns at the same points its front unit still has to reach; an empty queue is
    // not copied, so the unit keeps whatever it had.
    if (!front->getTurnQueue().empty())
        unit->getTurnQueue() = front->getTurnQueue();
}

void Team::delCharacter(Character* unit)
{
    // Null gives -1 and makes the call a no-op.
    const int index = unit ? static_cast<int>(m_Members->indexOfObject(unit)) : -1;
    if (index < 0)
        return;
    // Holds a reference so the unit stays alive after removeObject drops the array's reference.
    CCRefPtr<Character> keep(unit);
    struct Place {
        QUV_DIRECT dir;
        CCPoint at;
        Character::TurnQueue turns;
    };
    std::vector<Place> places;
    std::vector<Character*> followers;
    // Removing the tail shifts no one: the unit in front becomes the tail, and with none in front
    // the team also loses its leader.
    if (unit == m_Tail) {
        m_Tail = unit->getFrontOfTeam();
        if (!m_Tail)
            m_Leader = nullptr;
    } else {
        // Records the facing, position and turn queue of every place from the removed unit's to
        // the end. Follower k later takes place k, the spot of the unit just ahead of it.
        for (unsigned int i = static_cast<unsigned int>(index); i < m_Members->count(); ++i) {
            Character* member = memberAt(m_Members.get(), i);
            places.push_back({member->getDirect(), member->getPosition(), member->getTurnQueue()});
            if (i > static_cast<unsigned int>(index))
                followers.push_back(member);
        }
        // The unit is not the tail, so at least one follower exists. The first one behind now
        // follows what the removed unit followed, and it takes the lead if the leader left.
        Character* behind = followers.front();
        behind->setFrontOfTeam(unit->getFrontOfTeam());
        if (unit == m_Leader)
            m_Leader = behind;
    }
    m_Members->removeObject(unit);
    unit->setTeam(nullptr);
    unit->setFrontOfTeam(nullptr);
    // Teams that stand still keep their members where they are, gaps included.
    if (!followsFront())
        return;
    // Every follower moves up one place.
    for (size_t k = 0; k < followers.size(); ++k) {
        followers[k]->setPosition(places[k].at);
        followers[k]->setDirect(places[k].dir, true);
        followers[k]->getTurnQueue() = places[k].turns;
    }
    // Restarts every member at the team speed after the shift.
    run();
}

void Team::run()
{
    const unsigned int speed = getMoveSpeed();
    for (unsigned int i = 0; i < m_Members->count(); ++i)
        memberAt(m_Members.get(), i)->run(speed);
}

void Team::stop()
{
    for (unsigned int i = 0; i < m_Members->count(); ++i)
        memberAt(m_Members.get(), i)->stop();
}

CCPoint Team::getPosition() { return m_Leader ? m_Leader->getPosition() : CCPoint(0, 0); }

QUV_DIRECT Team::getDirect() { return m_Leader ? m_Leader->getDirect() : QUV_DIRECT_UP; }

void Team::setDirect(QUV_DIRECT dir)
{
    if (!m_Leader)
        return;
    m_Leader->setDirect(dir, true);
    // The leader turns at once; every other member gets a turn point at the leader's current spot
    // and turns on reaching it. A second turn at the same spot replaces the last queued point
    // instead of adding one, so a quick double swipe leaves one turn there.
    const Character::TurnPoint turn(m_Leader->getPosition(), dir);
    for (unsigned int i = 0; i < m_Members->count(); ++i) {
        Character* member = memberAt(m_Members.get(), i);
        if (member == m_Leader)
            continue;
        Character::TurnQueue& queue = member->getTurnQueue();
        if (!queue.empty() && ccpDistance(queue.back().first, turn.first) == 0)
            queue.back() = turn;
        else
            queue.push_back(turn);
    }
    FightDataManager::sharedDataManager()->addTurnDirectionInfo(this);
}

bool Team::isCharactersInSameDirection()
{
    // Compares every member's facing with the first member's, so an empty or one-member team
    // counts as aligned.
    for (unsigned int i = 1; i < m_Members->count(); ++i)
        if (memberAt(m_Members.get(), i)->getDirect() != memberAt(m_Members.get(), 0)->getDirect())
            return false;
    return true;
}

void Team::getCollisionRect(CCRect& rect, float heightFactor)
{
    rect = CCRect();
    // With no leader or no members, the result is an empty rect.
    if (!m_Leader || m_Members->count() == 0)
        return;
    // The bounds of the member centres are grown by the leader's scaled body. For example, members
    // from x 100 to 164 with a 32-wide body give x 84 and width 96. heightFactor scales only the
    // height, so the origin stays put.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (unsigned int i = 0; i < m_Members->count(); ++i) {
        const CCPoint at = memberAt(m_Members.get(), i)->getPosition();
        minX = std::min(minX, at.x);
        minY = std::min(minY, at.y);
        maxX = std::max(maxX, at.x);
        maxY = std::max(maxY, at.y);
    }
    const CCSize body = m_Leader->getBody() ? m_Leader->getBody()->getContentSize() : CCSize();
    const float w = body.width * m_Leader->getScale();
    const float h = body.height * m_Leader->getScale();
    rect = CCRect(minX - w / 2, minY - h / 2, (maxX - minX) + w, ((maxY - minY) + h) * heightFactor);
}

bool Team::isDead()
{
    // An enemy team is dead only when it has no members left.
    if (!isPlayer())
        return m_Members->count() == 0;
    // Summoned soldiers alone do not keep the player's line alive.
    for (unsigned int i = 0; i < m_Members->count(); ++i) {
        CharacterAttribute* attribute = memberAt(m_Members.get(), i)->getCharacterAttribute();
        if (attribute && (attribute->m_CharacterType == CharacterAttribute::kCharacterHero ||
                          attribute->m_CharacterType == CharacterAttribute::kCharacterOtherPlayer))
            return false;
    }
    return true;
}

void Team::handleTeamMemberDeath(Character* unit)
{
    // Duplicates are ignored, so a unit reported twice is removed once.
    if (unit && !m_DeadMembers->containsObject(unit))
        m_DeadMembers->addObject(unit);
}

unsigned int Team::removeDeadMembers()
{
    CCRefPtr<CCArray> dead = snapshot(m_DeadMembers.get());
    // The list is cleared first; only the copy is walked, and the returned count is the copy's.
    m_DeadMembers->removeAllObjects();
    for (unsigned int i = 0; i < dead->count(); ++i) {
        Character* unit = memberAt(dead.get(), i);
        // The unit is taken off the scene, then out of the line; delCharacter holds its own
        // reference while it works.
        unit->removeFromParent();
        delCharacter(unit);
    }
    return dead->count();
}

void Team::removeAllMembers()
{
    const unsigned int count = m_Members->count();
    // Each pass removes the current last member, so no other member shifts place. The loop stops
    // after the starting count of passes or when the array is empty, whichever comes first.
    for (unsigned int i = 0; i < count && m_Members->count() != 0; ++i) {
        Character* last = memberAt(m_Members.get(), m_Members->count() - 1);
        // Keeps the unit alive across removeFromParent and delCharacter.
        CCRefPtr<Character> keep(last);
        last->removeFromParent();
        delCharacter(last);
    }
}

unsigned int Team::getSummonNPCCount()
{
    if (!isPlayer())
        return 0;
    unsigned int count = 0;
    for (unsigned int i = 0; i < m_Members->count(); ++i) {
        CharacterAttribute* attribute = memberAt(m_Members.get(), i)->getCharacterAttribute();
        // The bool adds 1 for each soldier.
        count += attribute && attribute->m_CharacterType == CharacterAttribute::kCharacterSoldier;
    }
    return count;
}

// ---- Collisions and invincibility ----

bool Team::handleCollision(bool byHead)
{
    // A player leader whose special skill is of kind 25 takes no head-on collision: no member
    // reacts, and false is returned.
    if (byHead && isPlayer() && m_Leader && m_Leader->getSpecialSkill() && m_Leader->getSpecialSkill()->getKind() == 25)
        return false;
    for (unsigned int i = 0; i < m_Members->count(); ++i)
        memberAt(m_Members.get(), i)->handleCollision();
    return true;
}

QUV_DIRECT Team::autoTurn()
{
    const CCPoint at = getPosition();
    // Probes sideways from the leader's spot out to twice its move speed, in half-tile steps, and
    // any tile found sends the team the other way. For example, with speed 20 and 32-wide tiles,
    // the reach is 40 and it checks offsets 0, 16 and 32.
    const float reach = 2 * (m_Leader ? m_Leader->getMoveSpeed() : 0.0f);
    const bool vertical = isVertical(getDirect());
    CCTMXTiledMap* map = m_BattleField ? m_BattleField->getTileMap() : nullptr;
    bool wall = false;
    if (map) {
        const CCSize tile = map->getTileSize();
        const float step = (vertical ? tile.width : tile.height) / 2;
        // Up or down: look to the right; right or left: look up.
        for (float d = 0; d <= reach && !wall; d += step) {
            wall = m_BattleField->isInTileForPosition(vertical ? CCPoint(at.x + d, at.y) : CCPoint(at.x, at.y + d));
            // A tile size of zero would never advance d, so one check is made and the loop ends.
            if (!(step > 0))
                break;
        }
    }
    if (vertical)
        return wall ? QUV_DIRECT_LEFT : QUV_DIRECT_RIGHT;
    return wall ? QUV_DIRECT_DOWN : QUV_DIRECT_UP;
}

void Team::handleInvincible()
{
    // The player's team gets no invincible phase here; each enemy member starts its own.
    if (isPlayer())
        return;
    for (unsigned int i = 0; i < m_Members->count(); ++i)
        memberAt(m_Members.get(), i)->handleInvincible();
}

// Applies to enemies only, and is read from the leader alone.
bool Team::isInvincible() { return !isPlayer() && m_Leader && m_Leader->isInvincible(); }

// ---- Item effects ----

void Team::addItemEffect(BaseItemEffect* effect)
{
    // Without a leader, the effect is dropped.
    if (!m_Leader || !effect)
        return;
    for (unsigned int i = 0; i < m_ItemEffects->count(); ++i) {
        BaseItemEffect* old = static_cast<BaseItemEffect*>(m_ItemEffects->objectAtIndex(i));
        if (old->m_Kind != effect->m_Kind)
            continue;
        // A new buff of the same kind restarts it instead of stacking.
        for (unsigned int m = 0; m < m_Members->count(); ++m)
            memberAt(m_Members.get(), m)->resetAddition(old->m_Kind);
        // Passing true releases the old effect. Each add removes the first match, so at most one
        // effect of a kind is kept.
        m_ItemEffects->removeObjectAtIndex(i, true);
        break;
    }
    // It reaches the members through updateItemEffect, not here.
    m_ItemEffects->addObject(effect);
}

void Team::setItemAdditionEffect(Character* unit, BaseItemEffect* effect)
{
    CharacterAttribute* attribute = unit->getCharacterAttribute();
    // Speed multiplies velocity by 1 + ratio, so 0.3 gives 1.3. Defense and attack set an addition
    // of ratio times the current value, so 200 attack at 0.25 adds 50. Other kinds change nothing.
    switch (effect->m_Kind) {
    case BaseItemEffect::kKindSpeed:
        unit->setItemAdditionVelocityRatio(1.0f + effect->m_Ratio);
        break;
    case BaseItemEffect::kKindDefense:
        if (attribute)
            attribute->setAdditionDefense(
                saturatingCast<unsigned int>(static_cast<float>(attribute->getCurrentDefense()) * effect->m_Ratio));
        break;
    case BaseItemEffect::kKindAttack:
        if (attribute)
            attribute->setAdditionAttack(
                saturatingCast<unsigned int>(static_cast<float>(attribute->getCurrentAttack()) * effect->m_Ratio));
        break;
    default:
        break;
    }
}

void Team::updateItemEffectWhenAddCharacter(Character* unit)
{
    for (unsigned int i = 0; i < m_ItemEffects->count(); ++i) {
        BaseItemEffect* effect = static_cast<BaseItemEffect*>(m_ItemEffects->objectAtIndex(i));
        // Only effects already applied are copied; a pending one reaches the newcomer when
        // updateItemEffect applies it to the whole line.
        if (effect->m_Applied)
            setItemAdditionEffect(unit, effect);
    }
}

void Team::updateItemEffect(float dt)
{
    // Walks a copy so that finished effects can be removed from m_ItemEffects during the loop.
    CCRefPtr<CCArray> effects = snapshot(m_ItemEffects.get());
    for (unsigned int i = 0; i < effects->count(); ++i) {
        BaseItemEffect* effect = static_cast<BaseItemEffect*>(effects->objectAtIndex(i));
        bool ended = false;
        // A heal with a non-zero duration is skipped and stays listed. One with duration 0 acts in
        // a single step: each member takes a negative hit of its health limit times the ratio (a
        // limit of 500 at 0.2 gives -100), and the effect ends.
        if (effect->m_Kind == BaseItemEffect::kKindHealth) {
            if (effect->m_Duration != 0)
                continue;
            for (unsigned int m = 0; m < m_Members->count(); ++m) {
                Character* unit = memberAt(m_Members.get(), m);
                if (CharacterAttribute* attribute = unit->getCharacterAttribute())
                    unit->handleHit(Character::kHitItemHeal,
                                    saturatingCast<int>(-(static_cast<float>(attribute->getCurrentHealthLimit()) *
                                                          effect->m_Ratio)),
                                    true);
            }
            ended = true;
        } else if (effect->m_Kind >= BaseItemEffect::kKindAttack && effect->m_Kind <= BaseItemEffect::kKindSpeed &&
                   effect->m_Duration != 0) {
            if (!effect->m_Applied) {
                effect->m_Elapsed = 0;
                effect->m_Applied = true;
                for (unsigned int m = 0; m < m_Members->count(); ++m)
                    setItemAdditionEffect(memberAt(m_Members.get(), m), effect);
            }
            // The buff ends on the first frame after elapsed reaches the duration. With duration
            // 1.0 and dt 0.4, elapsed goes 0.4, 0.8, 1.2, and the reset comes on the fourth frame.
            if (effect->m_Elapsed < effect->m_Duration) {
                effect->m_Elapsed += dt;
            } else {
                for (unsigned int m = 0; m < m_Members->count(); ++m) {
                    Character* unit = memberAt(m_Members.get(), m);
                    // Speed is undone by setting the ratio back to 1; the others are undone
                    // through resetAddition.
                    if (effect->m_Kind == BaseItemEffect::kKindSpeed)
                        unit->setItemAdditionVelocityRatio(1.0f);
                    else
                        unit->resetAddition(effect->m_Kind);
                }
                ended = true;
            }
        }
        if (ended)
            m_ItemEffects->removeObject(effect);
    }
}

void Team::playTeamBuffAnimation(unsigned int mask)
{
    for (unsigned int i = 0; i < m_Members->count(); ++i)
        memberAt(m_Members.get(), i)->playBuffAnimation(mask);
}

// ---- The frame and the routes ----

void Team::update(float dt)
{
    // Buffs update first, then each member moves.
    updateItemEffect(dt);
    for (unsigned int i = 0; i < m_Members->count(); ++i)
        memberAt(m_Members.get(), i)->update(dt);
    // When the leader is within one frame's travel of the next route point, it snaps onto it; a
    // speed of 100 at dt 0.016 gives 1.6 points. A drained route is refilled from selectNextRoute
    // before the team steers toward the new front point.
    if (!m_Route.empty() && m_Leader &&
        ccpDistance(m_Leader->getPosition(), m_Route.front()) < m_Leader->getMoveSpeed() * dt) {
        m_Leader->setPosition(m_Route.front());
        m_Route.pop_front();
        if (m_Route.empty())
            addRoutePoint(selectNextRoute());
        runNextRoute();
    }
    // Turret aiming and the subclass hook run after movement.
    handleAutoDirectionAI();
    doOnUpdate(dt);
}

void Team::addRoutePoint(const CCPoint& point)
{
    const CCPoint at = getPosition();
    // A diagonal target becomes an L, with a corner queued first that turns the team off its
    // current axis. For example, at (0, 0) facing up, target (50, 80) queues (50, 0) and then (50,
    // 80).
    if (point.x != at.x && point.y != at.y)
        m_Route.push_back(isVertical(getDirect()) ? CCPoint(point.x, at.y) : CCPoint(at.x, point.y));
    m_Route.push_back(point);
}

void Team::runNextRoute()
{
    if (m_Route.empty() || !m_Leader)
        return;
    const CCPoint target = m_Route.front();
    const CCPoint at = getPosition();
    const QUV_DIRECT d = getDirect();
    // Never straight back in one step: a point behind turns the team aside first.
    QUV_DIRECT dir = d;
    // For example, a team facing left with the target to its right turns down rather than right. A
    // target on the team's own spot keeps the facing.
    if (target.x > at.x)
        dir = d == QUV_DIRECT_LEFT ? QUV_DIRECT_DOWN : QUV_DIRECT_RIGHT;
    else if (target.x < at.x)
        dir = d == QUV_DIRECT_RIGHT ? QUV_DIRECT_UP : QUV_DIRECT_LEFT;
    else if (target.y > at.y)
        dir = d == QUV_DIRECT_DOWN ? QUV_DIRECT_RIGHT : QUV_DIRECT_UP;
    else if (target.y < at.y)
        dir = d == QUV_DIRECT_UP ? QUV_DIRECT_LEFT : QUV_DIRECT_DOWN;
    setDirect(dir);
    run();
}

void Team::aiStart()
{
    // Drops any old route and starts fresh from the current spot.
    m_Route.clear();
    addRoutePoint(selectNextRoute());
    runNextRoute();
}

void Team::reverseMembers()
{
    // References keep the members alive while the array is empty. Re-adding from the back makes
    // the old tail the leader, at its own position. Each unit turns around first, so setFollow
    // places every follower behind the new facing.
    std::vector<CCRefPtr<Character>> members;
    for (unsigned int i = 0; i < m_Members->count(); ++i)
        members.emplace_back(memberAt(m_Members.get(), i));
    m_Members->removeAllObjects();
    m_Leader = nullptr;
    m_Tail = nullptr;
    m_MemberCounter = 0;
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        (*it)->turnAround();
        addCharacter(it->get(), nullptr, (*it)->getPosition());
    }
}

CCPoint Team::chasePoint()
{
    Team* player = TeamManager::sharedManager()->getPlayerTeam();
    const CCPoint p = player ? player->getPosition() : CCPoint(0, 0);
    Character* target = player ? player->getLeader() : nullptr;
    if (!target || !target->getBody())
        return p;
    const CCPoint m = getPosition();
    const CCSize body = target->getBody()->getContentSize();
    const float w = body.width, h = body.height;
    // When farther than 50 scaled points from the player, the team aims at one of eight spots one
    // or two body sizes off the player's leader. The double modulo keeps a negative rand in 0..7;
    // for example, -3 gives 5.
    if (ccpDistance(m, p) > 50 * QuvUtils::getResolutionScale()) {
        const CCPoint offsets[] = {CCPoint(w, 0),     CCPoint(-w, 0),     CCPoint(0, h),     CCPoint(0, -h),
                                   CCPoint(2 * w, 0), CCPoint(-2 * w, 0), CCPoint(0, 2 * h), CCPoint(0, -2 * h)};
        return p + offsets[((QuvRandom::rand() % 8) + 8) % 8];
    }
    // Too close: step away by three body sizes.
    const QUV_DIRECT d = getDirect();
    // When close by, a team facing toward the player vertically steps three widths sideways away
    // from it; otherwise it steps three heights vertically away. Sharing an axis with the player
    // returns the player's position.
    if (m.x < p.x && m.y > p.y)
        return d == QUV_DIRECT_DOWN ? CCPoint(m.x - 3 * w, m.y) : CCPoint(m.x, m.y + 3 * h);
    if (m.x < p.x && m.y < p.y)
        return d == QUV_DIRECT_UP ? CCPoint(m.x - 3 * w, m.y) : CCPoint(m.x, m.y - 3 * h);
    if (m.x > p.x && m.y > p.y)
        return d == QUV_DIRECT_DOWN ? CCPoint(m.x + 3 * w, m.y) : CCPoint(m.x, m.y + 3 * h);
    if (m.x > p.x && m.y < p.y)
        return d == QUV_DIRECT_UP ? CCPoint(m.x + 3 * w, m.y) : CCPoint(m.x, m.y - 3 * h);
    return p;
}

CCPoint Team::selectNextRoute()
{
    if (!m_Leader)
        return CCPoint(0, 0);
    // In invasion mode, every team with a leader heads for the script's home position.
    if (GameStateModel::sharedModel()->getGameMode() == kGameModeInvasion)
        return IGameDataContext::current().scriptConfig().m_NmrqInfo.home_pos;
    const int type = waveMoveType();
    if (type == 1) {
        const std::vector<CCPoint>& route = m_RushTable->m_Route;
        if (route.size() == 2 && (route[0].x == route[1].x || route[0].y == route[1].y)) {
            // A patrol between two points turns the whole line around at either end.
            const QUV_DIRECT start = QuvUtils::getDirection(static_cast<unsigned int>(m_RushTable->m_Direction));
            CCRect rect;
            getCollisionRect(rect, 0.5f);
            const bool same = isCharactersInSameDirection();
            const QUV_DIRECT d = getDirect();
            // The line reverses when all members face the same way and either the half-height rect
            // holds the first point while the team faces the starting direction, or it holds the
            // second point while the team faces the opposite way.
            if ((rect.containsPoint(route[0]) && same && start == d) ||
                (rect.containsPoint(route[1]) && same && start == QuvUtils::getReverseDirection(d)))
                reverseMembers();
        }
    } else if (type == 3) {
        return chasePoint();
    } else if (type != 2) {
        return CCPoint(0, 0);
    }
    CCPoint point;
    // Type 1 takes the wave's next route point; type 2 takes a random point in the wave's range.
    // The team's own spot is rejected, and so is a type 2 point straight behind on the same line.
    // After kMaxRouteAttempts tries, the last candidate is returned even if it was rejected.
    for (int attempt = 0; attempt < kMaxRouteAttempts; ++attempt) {
        const CCPoint at = getPosition();
        point = type == 1 ? m_RushTable->selectNextRoute(at)
                          : QuvUtils::randPoint(m_RushTable->m_RangeFrom, m_RushTable->m_RangeTo);
        if (point.equals(at))
            continue;
        if (type == 1)
            return point;
        const QUV_DIRECT d = getDirect();
        const bool behind = (point.x == at.x && ((d == QUV_DIRECT_UP && point.y < at.y) ||
                                                 (d == QUV_DIRECT_DOWN && point.y > at.y))) ||
                            (point.y == at.y && ((d == QUV_DIRECT_RIGHT && point.x < at.x) ||
                                                 (d == QUV_DIRECT_LEFT && point.x > at.x)));
        if (!behind)
            return point;
    }
    return point;
}

void Team::handleAutoDirectionAI()
{
    // Only type 4 teams aim, at the player's leader. The distance is between the two team
    // positions, and the angle is between the leader's facing vector and the line to the target.
    if (waveMoveType() != 4 || !m_Leader)
        return;
    Team* player = TeamManager::sharedManager()->getPlayerTeam();
    Character* target = player ? player->getLeader() : nullptr;
    if (!target)
        return;
    const CCPoint at = getPosition();
    const CCPoint playerAt = player->getPosition();
    const float distance = ccpDistance(at, playerAt);
    const CCPoint toTarget = target->getPosition() - m_Leader->getPosition();
    const float angle = ccpAngle(QuvUtils::getVector(m_Leader->getDirect()), toTarget);
    Skill* special = m_Leader->getSpecialSkill();
    Skill* skills[2] = {nullptr, m_Leader->getNormalSkill()};
    // The special skill is tried first, and only when it is ready and usable at this distance and
    // angle; the normal skill comes second.
    if (special && m_Leader->isSkillReady() && special->canPerformAtTarget(distance, angle))
        skills[0] = special;

    // The four facings are ordered with the axis of the larger offset first; equal offsets fall to
    // the vertical branches.
    const float dx = std::fabs(at.x - playerAt.x);
    const float dy = std::fabs(at.y - playerAt.y);
    QUV_DIRECT candidates[4];
    if (dx > dy && at.x < playerAt.x)
        candidates[0] = QUV_DIRECT_LEFT, candidates[1] = QUV_DIRECT_RIGHT, candidates[2] = QUV_DIRECT_DOWN,
        candidates[3] = QUV_DIRECT_UP;
    else if (dx > dy)
        candidates[0] = QUV_DIRECT_RIGHT, candidates[1] = QUV_DIRECT_LEFT, candidates[2] = QUV_DIRECT_DOWN,
        candidates[3] = QUV_DIRECT_UP;
    else if (at.y > playerAt.y)
        candidates[0] = QUV_DIRECT_DOWN, candidates[1] = QUV_DIRECT_LEFT, candidates[2] = QUV_DIRECT_RIGHT,
        candidates[3] = QUV_DIRECT_UP;
    else
        candidates[0] = QUV_DIRECT_UP, candidates[1] = QUV_DIRECT_LEFT, candidates[2] = QUV_DIRECT_RIGHT,
        candidates[3] = QUV_DIRECT_DOWN;

    for (Skill* skill : skills) {
        if (!skill)
            continue;
        // If the target is outside this skill's distance, or already in its range, aiming ends for
        // this frame and no later skill is tried.
        if (!skill->isTargetInDistanceRange(distance) || skill->isTargetInRange(distance, angle))
            return;
        for (int c = 0; c < 4; ++c) {
            // The current facing is tried only as the first choice. The first facing that puts the
            // target in range turns every member.
            if (c > 0 && candidates[c] == m_Leader->getDirect())
                continue;
            const float facing = ccpAngle(QuvUtils::getVector(candidates[c]), toTarget);
            if (!skill->isTargetInRange(distance, facing))
                continue;
            // A turret turns on the spot: no turn points.
            for (unsigned int i = 0; i < m_Members->count(); ++i)
                memberAt(m_Members.get(), i)->setDirect(candidates[c], false);
            return;
        }
    }
}

void Team::handleSlide(const CCPoint& move)
{
    if (!m_Leader)
        return;
    Character* second = nullptr;
    // The second member is the one whose front unit is the leader.
    for (unsigned int i = 0; i < m_Members->count() && !second; ++i)
        if (memberAt(m_Members.get(), i)->getFrontOfTeam() == m_Leader)
            second = memberAt(m_Members.get(), i);
    const QUV_DIRECT d = getDirect();
    const CCPoint head = m_Leader->getPosition();
    // A turn that would run the head into the second member is refused.
    auto blocked = [second, head](QUV_DIRECT secondMoves, bool sameX) {
        return second && second->getDirect() == secondMoves &&
               (sameX ? second->getPositionX() == head.x : second->getPositionY() == head.y);
    };
    QUV_DIRECT turn = d;
    // Only a turn across the current axis is possible, and a swipe under 0.1 on that axis is
    // ignored. For example, heading right, move (0, 5) turns the team up unless the second member
    // is at the head's x and moving down.
    if (!isVertical(d)) {
        if (move.y > 0.1f && !blocked(QUV_DIRECT_DOWN, true))
            turn = QUV_DIRECT_UP;
        else if (move.y < -0.1f && !blocked(QUV_DIRECT_UP, true))
            turn = QUV_DIRECT_DOWN;
    } else {
        if (move.x > 0.1f && !blocked(QUV_DIRECT_LEFT, false))
            turn = QUV_DIRECT_RIGHT;
        else if (move.x < -0.1f && !blocked(QUV_DIRECT_RIGHT, false))
            turn = QUV_DIRECT_LEFT;
    }
    if (turn != d)
        setDirect(turn);
    // run is called even without a turn, so every member restarts at the team speed.
    run();
}
