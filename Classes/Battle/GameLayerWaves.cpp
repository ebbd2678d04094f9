// Enemy teams and scene obstacles entering the battle field: level waves by time,
// invasion waves on an interval in three lanes, hunt animals and trees in slots.

#include "Battle/GameLayer.h"

#include "Helper/SaturatingCast.h"

#include "Battle/Character.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/NmrqTeam.h"
#include "Battle/Obstacle.h"
#include "Battle/ObstacleTeam.h"
#include "Battle/Team.h"
#include "Data/CharacterAttribute.h"
#include "Data/GgzjMission.h"
#include "Data/NmrqInfo.h"
#include "Data/XtdwInfo.h"
#include "Helper/QuvRandom.h"
#include "Player/GameDataManager.h"
#include "actions/CCActionInterval.h"
#include "support/ccLog.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// Invasion lanes enter from the left going right, from the top going down and from the
// right going left.
const int kLaneDirections[3] = {4, 2, 3};
// Scene objects with this NPC id grow from nothing to full size over five seconds when placed.
const unsigned int kGrowingObstacle = 124;

// Entry type 2 makes a strong enemy and 3 an elite one; every other type, the hunt's 4 and 5
// included, makes a plain enemy.
CharacterAttribute::CharacterType levelUnitType(int entryType)
{
    if (entryType == 2)
        return CharacterAttribute::kCharacterStrongEnemy;
    if (entryType == 3)
        return CharacterAttribute::kCharacterEliteEnemy;
    return CharacterAttribute::kCharacterEnemy;
}

// Level 1 is used when there is no achievement record.
unsigned int playerLevel()
{
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    return account ? account->m_PlayerLevel : 1;
}

// A slot that is not alive waits its interval; -1 spawns at once.
bool slotDue(GameLayer::TreeEnemyState& slot, float dt, float interval)
{
    if (slot.alive)
        return false;
    if (slot.timer == -1.0f)
        return true;
    // The timer restarts from zero after a kill: with an interval of 10 and frames of 0.5, the
    // slot is due on the twentieth frame.
    slot.timer += dt;
    return slot.timer >= interval;
}

} // namespace

// The AI is started when asked, invincibility is applied and the team is listed. A team made with
// new holds one reference; CCArray retains on addObject, so the release leaves the list as the
// owner.
void GameLayer::addReleasedTeam(Team* team, bool aiStart)
{
    if (aiStart)
        team->aiStart();
    team->handleInvincible();
    m_NpcTeams->addObject(team);
    team->release();
}

// Arena and any other mode release nothing here.
void GameLayer::refreshNPCList(float dt)
{
    switch (m_GameMode) {
    case kGameModeCampaign:
    case kGameModeLadder:
        releaseLevelWaves();
        break;
    case kGameModeInvasion:
        releaseInvasionWave(dt);
        break;
    case kGameModeHunt:
        spawnHunt(dt);
        break;
    default:
        break;
    }
}

// Counts the members of every NPC team; no list gives zero.
size_t GameLayer::npcUnitsAlive() const
{
    size_t alive = 0;
    for (unsigned int i = 0; m_NpcTeams && i < m_NpcTeams->count(); ++i)
        if (CCArray* members = static_cast<Team*>(m_NpcTeams->objectAtIndex(i))->getMembers())
            alive += members->count();
    return alive;
}

// Keeps one bit per bound, so each message is logged at most once while its bit stays set. The
// bound must be below 32.
void GameLayer::logBoundOnce(unsigned int bound, const char* text)
{
    if (m_BoundsLogged & (1u << bound))
        return;
    m_BoundsLogged |= 1u << bound;
    CCLog("GameLayer: %s", text);
}

// Returns true for the first 20 refused lanes. The 21st logs a single notice that the rest are
// silenced, and from then on it returns false.
bool GameLayer::logRefusedLane()
{
    const unsigned int kShown = 20;
    if (++m_RefusedLanes <= kShown)
        return true;
    if (m_RefusedLanes == kShown + 1)
        CCLog("GameLayer: further refused invasion lanes are not logged");
    return false;
}

// Releases pending waves from the front while their time has come. It stops at the first wave that
// is not yet due, so a due wave behind it waits. A wave that would take the field past
// kMaxUnitsAlive holds back itself and all later waves. The released ones are erased together at
// the end, so indexes stay fixed during the loop.
void GameLayer::releaseLevelWaves()
{
    size_t released = 0;
    size_t alive = npcUnitsAlive();
    while (released < m_PendingWaves.size() &&
           static_cast<float>(m_PendingWaves[released]->m_Time) <= m_ElapsedTime) {
        // A wave waits while the field holds as many units as it may.
        if (alive + m_PendingWaves[released]->m_Npcs.size() > kMaxUnitsAlive) {
            logBoundOnce(0, "the field holds as many enemy units as it may; waves wait");
            break;
        }
        RushTable* wave = m_PendingWaves[released++];
        alive += wave->m_Npcs.size();
        const QUV_DIRECT direction = QuvUtils::getDirection(static_cast<unsigned int>(wave->m_Direction));
        Team* team = new Team(this, ++m_WaveTeamCounter);
        team->setRushTable(wave);
        for (const RushTable::Npc& npc : wave->m_Npcs) {
            Character* unit = Character::create(npc.id, levelUnitType(npc.type), npc.level, direction);
            if (!unit)
                continue;
            if (CharacterAttribute* attribute = unit->getCharacterAttribute())
                attribute->setHardMode(m_Degree != 0);
            // Units are placed with no parent here; they are added to the tile map only after the
            // team is listed, at each unit's own z order.
            team->addCharacter(unit, nullptr, wave->m_Position);
            unit->setDirect(direction, false);
        }
        const int move = wave->m_MoveType;
        // The AI starts only for move types 1, 2 and 3.
        addReleasedTeam(team, move == 1 || move == 2 || move == 3);
        CCArray* members = team->getMembers();
        for (unsigned int i = 0; i < members->count(); ++i) {
            Character* unit = static_cast<Character*>(members->objectAtIndex(i));
            if (m_TileMap)
                m_TileMap->addChild(unit, unit->getZOrder());
            CharacterAttribute* attribute = unit->getCharacterAttribute();
            // With a mission table, each unit's base stats are multiplied by m_NpcBuffRatio, and
            // hard mode is turned off again after the setting above.
            if (!m_MissionRushTable || !attribute)
                continue;
            attribute->m_DefaultHealth *= m_NpcBuffRatio;
            attribute->m_DefaultAttack *= m_NpcBuffRatio;
            attribute->m_DefaultDefense *= m_NpcBuffRatio;
            attribute->setHardMode(false);
            CCLog("==== GGZJ NPC BEGIN ====");
            attribute->printBasicAttributes();
            CCLog("==== GGZJ NPC END ====");
        }
    }
    m_PendingWaves.erase(m_PendingWaves.begin(), m_PendingWaves.begin() + static_cast<long>(released));
}

// The first wave goes out at once; after that, one goes out every rush_interval. The counter and
// timer advance even when the wave's data has not arrived, so m_ReleasedWaves can pass the known
// waves; the frame step then asks for more.
void GameLayer::releaseInvasionWave(float dt)
{
    m_WaveTimer += dt;
    if (!m_NmrqInfo || (m_ReleasedWaves != 0 && m_WaveTimer < m_NmrqInfo->rush_interval))
        return;
    m_WaveTimer = 0.0f;
    m_ReleasedWaves += 1;
    const int w = m_ReleasedWaves;
    if (!m_NanmanNpcsInfo || static_cast<size_t>(w) > m_NanmanNpcsInfo->m_Waves.size())
        return;  // the frame step asks for more waves
    // Waves are numbered from 1, so wave w reads entry w - 1.
    const std::vector<NanmanNpcInfo>& lanes = m_NanmanNpcsInfo->m_Waves[static_cast<size_t>(w) - 1];
    size_t alive = npcUnitsAlive();
    // At most three lanes are read, one for each entry in kLaneDirections.
    for (size_t lane = 0; lane < lanes.size() && lane < 3; ++lane) {
        const NanmanNpcInfo& entry = lanes[lane];
        // The cap is checked before each lane, not each unit, so a lane that starts under the cap
        // adds its whole roster.
        if (alive >= kMaxUnitsAlive) {
            logBoundOnce(1, "the field holds as many enemy units as it may; invasion lanes are skipped");
            break;
        }
        // The server names the template row and the script lists the lanes' starts:
        // either out of range is refused, never read past.
        if (lane >= m_NmrqInfo->m_EnemyPositions.size()) {
            if (logRefusedLane())
                CCLog("GameLayer: invasion wave %d lane %zu has no start point; it is not released", w, lane);
            continue;
        }
        NormalEnemy* wave = nullptr;
        // Rows are numbered from 1; a row of 0 or less becomes the largest size_t, which fails
        // every bounds check below.
        const size_t row = entry.row >= 1 ? static_cast<size_t>(entry.row) - 1 : static_cast<size_t>(-1);
        // Kind 2 reads the super table; any other kind reads the normal table.
        if (entry.kind == 2 && row < m_NmrqInfo->m_SuperEnemies.size() && m_NmrqInfo->m_SuperEnemies[row])
            wave = new SuperEnemy(*m_NmrqInfo->m_SuperEnemies[row]);
        else if (entry.kind != 2 && row < m_NmrqInfo->m_NormalEnemies.size() && m_NmrqInfo->m_NormalEnemies[row])
            wave = new NormalEnemy(*m_NmrqInfo->m_NormalEnemies[row]);
        if (!wave) {
            if (logRefusedLane())
                CCLog("GameLayer: invasion wave %d lane %zu names template row %d of kind %d, which does not exist; "
                      "it is not released",
                      w, lane, entry.row, entry.kind);
            continue;
        }
        // A copy of the template is given the lane's direction and start point, move type 255, the
        // wave number as group and the lane as slot. The statistics and hunt code later read
        // these.
        wave->m_Direction = kLaneDirections[lane];
        wave->m_MoveType = 255;
        wave->m_Position = m_NmrqInfo->m_EnemyPositions[lane];
        wave->m_Group = w;
        wave->m_Slot = static_cast<int>(lane);
        // The team carries the template's home damage and mines per kill, which the invasion team
        // step uses when the team reaches the home or loses members.
        NmrqTeam* team = new NmrqTeam(this, wave->damage_home, wave->mine_num, entry.row);
        team->setRushTable(wave);
        wave->release();
        const QUV_DIRECT direction = QuvUtils::getDirection(static_cast<unsigned int>(kLaneDirections[lane]));
        for (const RushTable::Npc& npc : wave->m_Npcs) {
            Character* unit = Character::create(npc.id, CharacterAttribute::kCharacterEnemy, npc.level, direction);
            if (!unit)
                continue;
            team->addCharacter(unit, m_TileMap, wave->m_Position);
            unit->setDirect(direction, false);
            // Stats grow with the square of the wave number.
            handleNpcAttributePerWave(unit);
            ++alive;
        }
        addReleasedTeam(team, true);
    }
}

// Bonus attack is the wave number squared times add_attack percent of current attack. At wave 3,
// with add_attack 10 and attack 200: 9 * 10 / 100 * 200 = 180. Health grows the same way with
// add_life, and the unit then starts at its full new limit. Non-positive results give no bonus.
void GameLayer::handleNpcAttributePerWave(Character* unit)
{
    CharacterAttribute* attribute = unit ? unit->getCharacterAttribute() : nullptr;
    if (!attribute || !m_NmrqInfo)
        return;
    // Growth past what the numbers hold saturates, as the rest of the battle does.
    const double square = static_cast<double>(m_ReleasedWaves) * static_cast<double>(m_ReleasedWaves);
    const double attack = square * m_NmrqInfo->add_attack / 100.0 * static_cast<double>(attribute->getCurrentAttack());
    attribute->setAdditionAttack(attack > 0 ? saturatingCast<unsigned int>(attack) : 0);
    const double life =
        square * m_NmrqInfo->add_life / 100.0 * static_cast<double>(attribute->getCurrentHealthLimit());
    attribute->setAdditionHealthLimit(life > 0 ? saturatingCast<unsigned int>(life) : 0);
    attribute->m_CurrentHealth = attribute->getCurrentHealthLimit();
}

// Animals come from the current tier: row k uses the slots in m_BeastStates[k] and its own
// interval. Trees use the current row's positions, one slot each. Rows and positions without a
// matching slot are skipped.
void GameLayer::spawnHunt(float dt)
{
    if (!m_XtdwInfo)
        return;
    const std::vector<BeastEnemy>& tiers = m_XtdwInfo->Beast_Table;
    if (static_cast<size_t>(m_BeastTier) < tiers.size()) {
        const std::vector<BeastEnemy::NPC>& animals = tiers[static_cast<size_t>(m_BeastTier)].npcs;
        for (size_t k = 0; k < animals.size() && k < m_BeastStates.size(); ++k)
            for (size_t s = 0; s < m_BeastStates[k].size(); ++s)
                if (slotDue(m_BeastStates[k][s], dt, animals[k].interval))
                    spawnAnimal(static_cast<int>(k), static_cast<int>(s));
    }
    const std::vector<TreeEnemy>& trees = m_XtdwInfo->Tree_Table;
    if (static_cast<size_t>(m_TreeIndex) < trees.size()) {
        const TreeEnemy& row = trees[static_cast<size_t>(m_TreeIndex)];
        for (size_t i = 0; i < m_TreeStates.size() && i < row.positions.size(); ++i)
            if (slotDue(m_TreeStates[i], dt, row.interval))
                spawnTree(static_cast<int>(i));
    }
}

void GameLayer::spawnAnimal(int animal, int slot)
{
    // The slot is marked alive first, so slotDue skips it until the kill in the hunt step frees
    // it.
    const BeastEnemy::NPC& kind = m_XtdwInfo->Beast_Table[static_cast<size_t>(m_BeastTier)].npcs[static_cast<size_t>(animal)];
    m_BeastStates[static_cast<size_t>(animal)][static_cast<size_t>(slot)] = {true, 0.0f};
    const CCSize map = m_TileMap ? m_TileMap->getContentSize() : CCSize();
    RushTable* wave = new RushTable();
    wave->m_Group = animal;
    wave->m_Slot = slot;
    wave->m_Position = QuvUtils::randPointInMap(map);
    wave->m_Direction = QuvRandom::rand() % 4 + 1;
    // A negative random value leaves a remainder below zero; adding four brings it back into 1 to
    // 4. For example, -3 % 4 + 1 = -2, which becomes 2.
    if (wave->m_Direction < 1)
        wave->m_Direction += 4;
    // Type 4 marks the unit as an animal for the hunt step; negative levels become 0.
    wave->m_Npcs.push_back({0, kind.id, static_cast<unsigned int>(kind.level > 0 ? kind.level : 0), 4});
    wave->m_MoveType = 2;
    wave->m_Speed = kind.speed > 0 ? static_cast<unsigned int>(kind.speed) : 0;
    // The animal may roam the whole map, from its top-left corner to its bottom-right corner.
    wave->m_RangeFrom = CCPoint(0, map.height);
    wave->m_RangeTo = CCPoint(map.width, 0);
    // Each animal id counts its own spawns from 1; the death's loot lookup uses this number.
    wave->m_Sequence = ++m_BeastSpawnCounts[kind.id];
    Team* team = new Team(this, ++m_WaveTeamCounter);
    team->setRushTable(wave);
    wave->release();
    const QUV_DIRECT direction = QuvUtils::getDirection(static_cast<unsigned int>(wave->m_Direction));
    if (Character* unit = Character::create(kind.id, CharacterAttribute::kCharacterEnemy, wave->m_Npcs[0].level, direction)) {
        team->addCharacter(unit, m_TileMap, wave->m_Position);
        unit->setDirect(direction, false);
    }
    addReleasedTeam(team, true);
}

// A tree's level is level_ratio times the player's level, computed in long long and floored at 0.
// It faces down, does not move, starts no AI, and takes team ids above kTreeTeamIDBase.
void GameLayer::spawnTree(int position)
{
    const TreeEnemy& row = m_XtdwInfo->Tree_Table[static_cast<size_t>(m_TreeIndex)];
    m_TreeStates[static_cast<size_t>(position)] = {true, 0.0f};
    const long long level = static_cast<long long>(row.level_ratio) * playerLevel();
    RushTable* wave = new RushTable();
    wave->m_Group = position;
    wave->m_Position = row.positions[static_cast<size_t>(position)];
    wave->m_Direction = 2;
    wave->m_Npcs.push_back(
        {0, static_cast<unsigned int>(row.id), static_cast<unsigned int>(level > 0 ? level : 0), 5});
    wave->m_MoveType = 0;
    Team* team = new Team(this, kTreeTeamIDBase + ++m_TreeTeamCounter);
    team->setRushTable(wave);
    wave->release();
    const QUV_DIRECT down = QuvUtils::getDirection(2);
    if (Character* unit =
            Character::create(wave->m_Npcs[0].id, CharacterAttribute::kCharacterEnemy, wave->m_Npcs[0].level, down)) {
        team->addCharacter(unit, m_TileMap, wave->m_Position);
        unit->setDirect(down, false);
    }
    addReleasedTeam(team, false);
}

// A scene object is due when its interval is 0, when it has never been placed (last is 0), or when
// its interval has passed since it was last placed. An object with interval 30 placed at 12 is due
// again at 42. Objects with interval 0 are placed once and erased; the others stay and record the
// time they were placed. Reaching kMaxSceneObjects ends the pass for this frame.
void GameLayer::refreshObstacleList()
{
    for (size_t i = 0; i < m_PendingSceneObjects.size();) {
        float& last = m_PendingSceneObjects[i].first;
        SceneTable* object = m_PendingSceneObjects[i].second;
        const bool due = object->interval == 0.0f || last == 0.0f || m_ElapsedTime - last >= object->interval;
        if (!due) {
            ++i;
            continue;
        }
        if (m_ObstacleTeams && m_ObstacleTeams->count() >= kMaxSceneObjects) {
            logBoundOnce(2, "the field holds as many scene objects as it may; no more are placed");
            return;
        }
        const QUV_DIRECT direction = QuvUtils::getDirection(static_cast<unsigned int>(object->direction));
        ObstacleTeam* team = new ObstacleTeam(this);
        team->setSceneTable(object);
        const unsigned int level = object->level > 0 ? static_cast<unsigned int>(object->level) : 0;
        if (Obstacle* obstacle = Obstacle::create(static_cast<unsigned int>(object->npc_id),
                                                  CharacterAttribute::kCharacterObstacle, level, direction)) {
            if (CharacterAttribute* attribute = obstacle->getCharacterAttribute())
                attribute->setHardMode(m_Degree != 0);
            team->addCharacter(obstacle, m_TileMap, object->position);
            obstacle->setDirect(direction, false);
            if (static_cast<unsigned int>(object->npc_id) == kGrowingObstacle) {
                obstacle->setScale(0.0f);
                obstacle->runAction(CCScaleTo::create(5.0f, 1.0f));
            }
        }
        // Only move type 2 starts the obstacle's AI.
        if (object->move_type == 2)
            team->aiStart();
        m_ObstacleTeams->addObject(team);
        team->release();
        if (object->interval == 0.0f) {
            m_PendingSceneObjects.erase(m_PendingSceneObjects.begin() + static_cast<long>(i));
            continue;
        }
        last = m_ElapsedTime;
        ++i;
    }
}
