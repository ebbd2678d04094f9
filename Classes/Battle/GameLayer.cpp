/*
 * Builds and tears down the battle field, maps field positions to tile cells and wall tiles, and
 * runs three kinds of field objects frame by frame: shots, flame traps and pick-ups. The rules
 * read the player's and enemy teams from the shared team manager, so they act on whatever teams
 * are registered there. Shots and traps are flown or timed and their spent ones are gathered
 * first, then removed after the loop. Pick-ups touched by the player leader's box are handed to
 * takeItem, which applies their effect. Coin boxes place their coins through the random drop
 * search, which checks that each place is inside the map and off the walls.
 */
#include "Battle/GameLayer.h"

#include <algorithm>

#include <cmath>

#include "actions/CCActionInterval.h"
#include "Battle/BaseItemEffect.h"
#include "Battle/BattleLog.h"
#include "Battle/BattleSprites.h"
#include "Battle/Bullet.h"
#include "Battle/Character.h"
#include "Battle/CollisionHandler.h"
#include "Battle/FightDataManager.h"
#include "Battle/FlameTrap.h"
#include "Battle/GameStateModel.h"
#include "Battle/Home.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/Hero.h"
#include "Battle/Item.h"
#include "Battle/SkillDamage.h"
#include "Battle/SummonTaskNpcItem.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "Data/HumanPlayer.h"
#include "Helper/QuvRandom.h"
#include "Helper/QuvUtils.h"
#include "Helper/SaturatingCast.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCPointExtension.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// How often a coin looks for a random place off the walls before it keeps the last one.
const int kMaxDropAttempts = 64;

// A null node counts as zero size, so a missing body or sprite gives an empty box and a zero touch
// distance.
CCSize contentSizeOf(CCNode* node) { return node ? node->getContentSize() : CCSize(); }

// A node's box: its position less its anchor point times the size, with the size.
CCRect boxAt(const CCPoint& at, const CCPoint& anchor, const CCSize& size)
{
    // Example: at (100, 50), anchor (0.5, 0.5), size 40x20 gives a box from (80, 40), 40 wide and
    // 20 high.
    return CCRect(at.x - anchor.x * size.width, at.y - anchor.y * size.height, size.width, size.height);
}

} // namespace

const unsigned int GameLayer::kHuntTrackedIds[3] = {227, 228, 229};

// The arrays are created here so the update loops can use them without null checks; m_FlameTraps
// is not among them and stays null until the first trap.
GameLayer::GameLayer(GameMode mode)
    : m_ObstacleTeams(CCArray::create()), m_DeadTeams(CCArray::create()), m_DeadObstacleTeams(CCArray::create()),
      m_Bullets(CCArray::create()), m_RemovedBullets(CCArray::create()), m_Items(CCArray::create()), m_GameMode(mode)
{
}

// Timers and queued collisions are cleared first, so no scheduled step or pending pair reaches a
// field being torn down. The team manager's teams and battle field are cleared only while they are
// still this field's own, so a newer field that has already registered its teams keeps them.
GameLayer::~GameLayer()
{
    unscheduleAllSelectors();
    unscheduleUpdate();
    CollisionHandler::sharedCollisionHandler()->clearPendCollision();
    TeamManager* teams = TeamManager::sharedManager();
    if (m_NpcTeams && teams->getNPCTeams() == m_NpcTeams.get())
        teams->removeAllNPCTeams();
    if (m_PlayerTeam && teams->getPlayerTeam() == m_PlayerTeam.get())
        teams->removePlayerTeam();
    if (teams->getBattleField() == this)
        teams->setBattleField(nullptr);
}

// Only the plain layer is initialised, not GameLayer::init, so no teams, waves or timers are
// built; on failure the object is deleted directly because it has not been autoreleased yet.
GameLayer* GameLayer::createWithTileMap(CCTMXTiledMap* map, GameMode mode)
{
    GameLayer* field = new GameLayer(mode);
    if (!field->CCLayer::init()) {
        delete field;
        return nullptr;
    }
    field->setTileMap(map);
    field->autorelease();
    return field;
}

// Replacing the map removes the old one with cleanup and forgets its wall layer before "stop" is
// looked up on the new one; with a null map there are no walls, and the wall test answers false
// everywhere.
void GameLayer::setTileMap(CCTMXTiledMap* map)
{
    if (m_TileMap)
        removeChild(m_TileMap, true);
    m_TileMap = map;
    m_WallLayer = nullptr;
    if (!map)
        return;
    addChild(map);
    m_WallLayer = map->layerNamed("stop");
    if (m_WallLayer)
        m_WallLayer->setVisible(false);
}

// Field y grows upward but rows count down from the top, so y is flipped against the map height.
// Example: 32x32 tiles and 10 rows (320 high), position (70, 300): column 70/32 = 2.19 → 2, row
// (320 - 300)/32 = 0.625 → 0.
CCPoint GameLayer::tileCorrdForPosition(const CCPoint& position)
{
    if (!m_TileMap)
        return CCPoint();
    const CCSize tile = m_TileMap->getTileSize();
    const float mapHeight = m_TileMap->getMapSize().height * tile.height;
    return CCPoint(static_cast<float>(saturatingCast<int>(position.x / tile.width)),
                   static_cast<float>(saturatingCast<int>((mapHeight - position.y) / tile.height)));
}

// A tile GID of 0 means an empty cell, so any other value counts as a wall.
bool GameLayer::isInTileForPosition(const CCPoint& position)
{
    if (!m_TileMap || !m_WallLayer)
        return false;
    const CCSize tile = m_TileMap->getTileSize();
    const CCSize tiles = m_TileMap->getMapSize();
    // Truncation would fold points just outside the left or top edge into the first
    // column or row; outside the map there is no tile.
    if (!(position.x >= 0 && position.y >= 0 && position.x < tiles.width * tile.width &&
          position.y <= tiles.height * tile.height))
        return false;
    // y = 0 passes the bounds test but maps to row 320/32 = 10 on a 10-row map, one past the last;
    // the layer-size check below rejects it, and it also guards a wall layer smaller than the map.
    const CCPoint cell = tileCorrdForPosition(position);
    const CCSize layer = m_WallLayer->getLayerSize();
    if (cell.x < 0 || cell.y < 0 || cell.x >= layer.width || cell.y >= layer.height)
        return false;
    return m_WallLayer->tileGIDAt(cell) != 0;
}

// A scheduled step that only advances the shared collision queue by the frame's time.
void GameLayer::start(float dt) { CollisionHandler::sharedCollisionHandler()->onUpdate(dt); }

Team* GameLayer::playerTeam() const { return TeamManager::sharedManager()->getPlayerTeam(); }

CCArray* GameLayer::enemyTeams() const { return TeamManager::sharedManager()->getNPCTeams(); }

Team* GameLayer::getPlayerTeam() const { return playerTeam(); }

CCArray* GameLayer::getNpcTeams() const { return enemyTeams(); }

// ---- Projectiles ----

void GameLayer::addBullet(Bullet* bullet, const CCPoint& at)
{
    if (!bullet)
        return;
    if (m_TileMap)
        m_TileMap->addChild(bullet, 10);
    bullet->setPosition(at);
    m_Bullets->addObject(bullet);
}

// Removal is deferred to after the loop so the indices stay valid while stepping; m_RemovedBullets
// is emptied at the end so it starts empty next frame.
void GameLayer::updateBullets(float dt)
{
    for (unsigned int i = 0; i < m_Bullets->count(); ++i) {
        Bullet* bullet = static_cast<Bullet*>(m_Bullets->objectAtIndex(i));
        bullet->update(dt);
        if (!bullet->isInvalidated())
            applyBulletHits(bullet);
        // A wall stops a shot without its hit.
        if (bullet->isInvalid() || isInTileForPosition(bullet->getPosition())) {
            bullet->removeFromParentAndCleanup(true);
            m_RemovedBullets->addObject(bullet);
        }
    }
    m_Bullets->removeObjectsInArray(m_RemovedBullets.get());
    m_RemovedBullets->removeAllObjects();
}

void GameLayer::applyBulletHits(Bullet* bullet)
{
    const CCPoint at = bullet->getPosition();
    if (bullet->m_BulletType == Bullet::kBulletSpread || bullet->m_BulletType == Bullet::kBulletBurst) {
        // Enemy shots: spent on entering the player's line, whether they strike or not.
        Team* player = playerTeam();
        // With no player team, or an empty one, the shot is not spent and flies on.
        if (!player || player->getMembers()->count() == 0)
            return;
        CCRect line;
        player->getCollisionRect(line, 0.5f);
        // Outside the line's box the shot keeps flying.
        if (!line.containsPoint(at))
            return;
        CCArray* members = player->getMembers();
        for (unsigned int i = 0; i < members->count(); ++i) {
            Character* unit = static_cast<Character*>(members->objectAtIndex(i));
            const float d = ccpDistance(at, unit->getPosition());
            // A spread shot strikes only the first member, in member order, within that member's
            // body width; a member with no body has width 0 and is struck only at distance 0.
            if (bullet->m_BulletType == Bullet::kBulletSpread) {
                if (d <= contentSizeOf(unit->getBody()).width) {
                    unit->attachDamage(bullet->createDamage());
                    break;
                }
            } else if (d <= bullet->getDamageRange()) {
                unit->attachDamage(bullet->createDamage());
            }
        }
        bullet->playHitEffect();
        bullet->invalidate();
    } else if (bullet->m_BulletType == Bullet::kBulletBomb && bullet->m_Flown <= bullet->m_Range) {
        // A bomb measures to each enemy team's position, and spares the strong units.
        CCArray* teams = enemyTeams();
        for (unsigned int t = 0; teams && t < teams->count(); ++t) {
            Team* team = static_cast<Team*>(teams->objectAtIndex(t));
            // Distance is measured to the team's position, not each member's, so a team in range
            // has all its members struck, even those standing farther away.
            if (ccpDistance(at, team->getPosition()) > bullet->getDamageRange())
                continue;
            CCArray* members = team->getMembers();
            for (unsigned int i = 0; i < members->count(); ++i) {
                Character* unit = static_cast<Character*>(members->objectAtIndex(i));
                CharacterAttribute* attribute = unit->getCharacterAttribute();
                // A unit with no attribute counts as type 0 and is struck.
                const int type = attribute ? attribute->m_CharacterType : 0;
                if (type != CharacterAttribute::kCharacterStrongEnemy && type != CharacterAttribute::kCharacterEliteEnemy)
                    unit->attachDamage(bullet->createDamage());
            }
        }
        bullet->playHitEffect();
        bullet->invalidate();
    }
}

// ---- Flame traps ----

void GameLayer::addFlameTrap(FlameTrap* trap)
{
    if (!trap)
        return;
    // The list is created on the first trap, which is why the other trap steps return early while
    // it is null.
    if (!m_FlameTraps)
        m_FlameTraps.reset(CCArray::create());
    m_FlameTraps->addObject(trap);
    if (m_TileMap)
        m_TileMap->addChild(trap, 2);
}

void GameLayer::refreshFlameTrapList(float dt)
{
    if (!m_FlameTraps)
        return;
    // Burnt-out traps are still held by m_FlameTraps after leaving the map, and are taken out of
    // the list only after the loop so the indices stay valid.
    CCRefPtr<CCArray> burntOut(CCArray::create());
    for (unsigned int i = 0; i < m_FlameTraps->count(); ++i) {
        FlameTrap* trap = static_cast<FlameTrap*>(m_FlameTraps->objectAtIndex(i));
        trap->update(dt);
        if (trap->isInvalid()) {
            trap->removeFromParentAndCleanup(true);
            burntOut->addObject(trap);
        }
    }
    m_FlameTraps->removeObjectsInArray(burntOut.get());
}

void GameLayer::manageFlameTrapCollision(float dt)
{
    if (!m_FlameTraps)
        return;
    CCArray* enemies = enemyTeams();
    Team* player = playerTeam();
    for (unsigned int i = 0; i < m_FlameTraps->count(); ++i) {
        FlameTrap* trap = static_cast<FlameTrap*>(m_FlameTraps->objectAtIndex(i));
        // Example: a 64x32 trap at (200, 100) with anchor (0.5, 0.5) covers x 168–232 and y
        // 84–116.
        const CCRect fire = boxAt(trap->getPosition(), trap->getAnchorPoint(), trap->getContentSize());
        auto burn = [&](Team* team) {
            CCArray* members = team ? team->getMembers() : nullptr;
            for (unsigned int m = 0; members && m < members->count(); ++m) {
                Character* unit = static_cast<Character*>(members->objectAtIndex(m));
                CCRect box;
                unit->getCollisionRect(box);
                if (box.intersectsRect(fire))
                    unit->handleFlameTrap(dt, trap->m_DamageRatio, trap->m_Interval);
            }
        };
        // A trap burns only the other side: player traps hit every enemy team, enemy traps only
        // the player's team.
        if (trap->m_OwnerIsPlayer) {
            for (unsigned int t = 0; enemies && t < enemies->count(); ++t)
                burn(static_cast<Team*>(enemies->objectAtIndex(t)));
        } else {
            burn(player);
        }
    }
}

// ---- Pick-ups ----

void GameLayer::addItem(Item* item, const CCPoint& at)
{
    if (!item)
        return;
    item->setPosition(at);
    // Without a map the pick-up is tracked but not shown.
    if (m_TileMap)
        m_TileMap->addChild(item, 3);
    m_Items->addObject(item);
}

void GameLayer::updateItems(float dt)
{
    // The index advances only when nothing was removed, since a removal shifts the next item into
    // the same index; an expired item is removed without a last update.
    for (unsigned int i = 0; i < m_Items->count();) {
        if (removeExpiredItem(i))
            continue;
        static_cast<Item*>(m_Items->objectAtIndex(i))->update(dt);
        ++i;
    }
}

bool GameLayer::removeExpiredItem(unsigned int index)
{
    Item* item = static_cast<Item*>(m_Items->objectAtIndex(index));
    if (!item->isExpired())
        return false;
    item->removeFromParentAndCleanup(true);
    m_Items->removeObjectAtIndex(index);
    return true;
}

void GameLayer::handleItemPickups()
{
    Team* player = playerTeam();
    // No leader means no pick-ups, even with members present.
    if (m_Items->count() == 0 || !player || player->getMembers()->count() == 0 || !player->getLeader())
        return;
    Character* leader = player->getLeader();
    // Only the leader's body box takes pick-ups; other members never do.
    const CCRect head = boxAt(leader->getPosition(), leader->getAnchorPoint(), contentSizeOf(leader->getBody()));
    // The item's box is widened on every side; at resolution scale 2 the margin is 8, so a 20x20
    // sprite box becomes 36x36.
    const float grow = 4 * QuvUtils::getResolutionScale();
    for (unsigned int i = 0; i < m_Items->count();) {
        // The reference keeps the item alive through its removal from the map and anything
        // takeItem does to the list.
        CCRefPtr<Item> item(static_cast<Item*>(m_Items->objectAtIndex(i)));
        CCRect box = boxAt(item->getPosition(), item->getAnchorPoint(), contentSizeOf(item->getSprite()));
        box = CCRect(box.origin.x - grow, box.origin.y - grow, box.size.width + 2 * grow, box.size.height + 2 * grow);
        if (!box.intersectsRect(head)) {
            ++i;
            continue;
        }
        BattleLog::detail("player与道具碰撞");
        // A refused pick-up stays at its index and is tested again next frame.
        if (!takeItem(item.get(), player)) {
            ++i;
            continue;
        }
        item->removeFromParentAndCleanup(true);
        // The item is removed at the index when it is still there; otherwise, when takeItem has
        // changed the list, it is found by pointer. The index is not advanced, since the next item
        // has moved into it.
        if (i < m_Items->count() && m_Items->objectAtIndex(i) == item.get())
            m_Items->removeObjectAtIndex(i);
        else
            m_Items->removeObject(item.get());
    }
}

bool GameLayer::takeItem(Item* item, Team* player)
{
    // Task items are tested first, then summon items; only other kinds read the item table.
    if (auto* task = dynamic_cast<SummonTaskNpcItem*>(item)) {
        if (task->isInvincible())
            return false;
        // The task pick-up is counted on the scene info before the leader plays its effect.
        GameStateModel::sharedModel()->getSceneInfo()->m_Counter2 += 1;
        player->getLeader()->handleItemGet(item->m_Info.effect_id);
        return true;
    }
    if (auto* summon = dynamic_cast<SummonNpcItem*>(item)) {
        summonFrom(summon, player);
        return true;
    }
    // A kind the item table has no row for is used up without effect.
    const int kind = item->m_Info.id;
    // Kinds are 1-based into the table: kind 3 uses row 2. Kinds out of range return true without
    // playing any effect on the leader.
    if (kind < 1 || static_cast<size_t>(kind) > m_ItemTable.m_Items.size())
        return true;
    const ItemInfo& row = m_ItemTable.m_Items[static_cast<size_t>(kind) - 1];
    switch (kind) {
    case Item::kSilver:
    case Item::kGold: {
        // Silver is worth 10 and gold 50; both totals, the field's and the model's, grow by it.
        const uint64_t money = kind == Item::kSilver ? 10 : 50;
        m_GoldAmount += money;
        GameStateModel::sharedModel()->m_CopperPickedUp += money;
        break;
    }
    case Item::kBlood:
    case Item::kPeach:
        player->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindHealth, row.last_time, row.add_life));
        break;
    case Item::kSword:
        player->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindAttack, row.last_time, row.add_attack));
        break;
    case Item::kShield:
        player->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindDefense, row.last_time, row.add_defence));
        break;
    case Item::kHorse:
        player->addItemEffect(BaseItemEffect::create(BaseItemEffect::kKindSpeed, row.last_time, row.add_speed));
        break;
    case Item::kBomb:
        if (Bullet* bomb = Bullet::createBomb()) {
            bomb->m_Ratio = row.damage_percent;
            bomb->m_DamageRange = row.damage_range;
            // Range 0 leaves no flight: the bomb is placed where the pick-up lay.
            bomb->m_Range = 0.0f;
            addBullet(bomb, item->getPosition());
        }
        break;
    case Item::kBox:
        // Coins from a picked-up box lie where they land instead of flying to the team.
        handleItemBox(row.gold_minnum, row.gold_maxnum, row.silver_minnum, row.silver_maxnum, false);
        break;
    default:
        break;
    }
    // Every kind with a table row, the default ones included, plays the row's effect on the
    // leader.
    player->getLeader()->handleItemGet(row.effect_id);
    return true;
}

void GameLayer::summonFrom(SummonNpcItem* item, Team* player)
{
    Character* unit = nullptr;
    if (item->m_IsReinforcement) {
        HumanPlayer* lender = TeamManager::sharedManager()->getReinforcementPlayer();
        // Without a lender or a best hero, nothing joins and nothing is recorded.
        if (!lender || !lender->m_BestHero)
            return;
        unit = Hero::create(lender->m_BestHero, player->getDirect());
        // The reinforcement is recorded as soon as the hero is created, before the team is asked
        // to take it.
        FightDataManager::sharedDataManager()->addReinforcementInfo(lender->m_UID);
    } else {
        // Ten summoned soldiers at most: further ones vanish.
        if (player->getSummonNPCCount() > 9)
            return;
        // The soldier joins behind the last in the line, facing its way, so that it
        // follows instead of walking into the line.
        const QUV_DIRECT facing = player->getTail() ? player->getTail()->getDirect() : QUV_DIRECT_DOWN;
        unit = Character::create(item->m_NpcId, CharacterAttribute::kCharacterSoldier, item->m_Level, facing);
        if (unit && unit->getCharacterAttribute())
            unit->getCharacterAttribute()->setHardMode(m_Degree != 0);
    }
    if (!unit)
        return;
    // The birth animation plays only when the unit has a body and the animation exists.
    if (unit->getBody())
        if (CCFiniteTimeAction* born = BattleSprites::animateOnce("QUV_Born_Effect"))
            unit->getBody()->runAction(born);
    // The team is set running only when it accepts the unit.
    if (player->addCharacter(unit, m_TileMap, CCPoint(0, 0)))
        player->run();
}

void GameLayer::handleItemBox(int goldMin, int goldMax, int silverMin, int silverMax, bool fly)
{
    // The span is computed in long long so high - low + 1 cannot overflow int, and a negative
    // remainder is folded back into range. Example: 3 to 5 gives span 3; a roll of 7 gives 7 % 3 =
    // 1, so 4 coins. Results below 0 give 0, and results above kMaxCoinsPerBox are cut down to it.
    auto count = [](int low, int high) {
        if (high < low)
            return 0;
        const long long span = static_cast<long long>(high) - low + 1;
        long long roll = QuvRandom::rand() % span;
        if (roll < 0)
            roll += span;
        const long long n = low + roll;
        return static_cast<int>(n < 0 ? 0 : n > kMaxCoinsPerBox ? kMaxCoinsPerBox : n);
    };
    // Silver is scattered before gold.
    scatterCoins(Item::kSilver, count(silverMin, silverMax), fly);
    scatterCoins(Item::kGold, count(goldMin, goldMax), fly);
}

void GameLayer::scatterCoins(int kind, int count, bool fly)
{
    const CCSize mapSize = contentSizeOf(m_TileMap);
    Team* player = playerTeam();
    for (int i = 0; i < count; ++i) {
        Item* coin = Item::createOfKind(kind);
        // A coin that cannot be created stops the rest of that metal.
        if (!coin)
            return;
        const CCPoint at = QuvUtils::randPointInMap(mapSize);
        const CCSize size = contentSizeOf(coin->getSprite());
        const CCRect place = calItemDropRandomLocation(CCRect(at.x, at.y, size.width, size.height));
        addItem(coin, place.origin);
        // Flying coins head for the team's position as it is at this moment.
        if (fly && player)
            coin->startFlying(player->getPosition());
    }
}

bool GameLayer::isFreeDropPoint(const CCPoint& point)
{
    // Without a map every point is free.
    if (!m_TileMap)
        return true;
    const CCSize size = m_TileMap->getContentSize();
    // y = 0 is the bottom edge, one row past the last: the wall test does not see it.
    if (!(point.x >= 0 && point.y > 0 && point.x < size.width && point.y <= size.height))
        return false;
    return !isInTileForPosition(point);
}

// The minimum y is 1, not 0, because y = 0 is outside the wall test. Example: a 640x320 map and a
// 40x20 rect at (620, -5) become (600, 1); a rect wider than the map gets x = 0.
CCRect GameLayer::clampIntoMap(CCRect rect) const
{
    if (!m_TileMap)
        return rect;
    const CCSize size = m_TileMap->getContentSize();
    rect.origin.x = std::max(0.0f, std::min(rect.origin.x, size.width - rect.size.width));
    rect.origin.y = std::max(1.0f, std::min(rect.origin.y, size.height - rect.size.height));
    return rect;
}

// The rect's own place is tried first. A place is kept only when its centre is free and the rect
// already lies inside the map; otherwise a new random origin is tried. After kMaxDropAttempts
// tries, the last origin is clamped into the map and may lie on a wall.
CCRect GameLayer::calItemDropRandomLocation(CCRect rect)
{
    const CCSize mapSize = contentSizeOf(m_TileMap);
    for (int attempt = 0; attempt < kMaxDropAttempts; ++attempt) {
        const CCPoint centre(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
        if (isFreeDropPoint(centre) && clampIntoMap(rect).origin.equals(rect.origin))
            break;
        rect.origin = QuvUtils::randPointInMap(mapSize);
    }
    return clampIntoMap(rect);
}
