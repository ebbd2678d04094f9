// The battle field's frame step in each mode, and the step while the finish plays.

#include "Battle/GameLayer.h"

#include "Battle/Character.h"
#include "Battle/Bullet.h"
#include "Battle/FlameTrap.h"
#include "Battle/GameStateModel.h"
#include "Battle/Home.h"
#include "Battle/IBattleFlow.h"
#include "Battle/Item.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/NmrqTeam.h"
#include "Battle/ObstacleTeam.h"
#include "Battle/Team.h"
#include "Data/NmrqInfo.h"
#include "Data/XtdwInfo.h"
#include "Player/GameDataManager.h"
#include "support/CCPointExtension.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// Invasion teams this close to the home (times the resolution scale) reach it.
const float kHomeReach = 50.0f;
// Fewer unreleased invasion waves than this ask the server for more.
const int kMoreWavesBelow = 10;
// Coins this close to the team (times the scale) fly to it during the victory phase.
const float kCoinPull = 200.0f;

Character* unitAt(CCArray* list, unsigned int i) { return static_cast<Character*>(list->objectAtIndex(i)); }

Team* teamAt(CCArray* list, unsigned int i) { return static_cast<Team*>(list->objectAtIndex(i)); }

bool hasDead(Team* team) { return team->getDeadMembers() && team->getDeadMembers()->count() > 0; }

} // namespace

// Each frame advances the battle clock, copies it into the scene info when one exists, and then
// runs the current mode's step. Every mode that places new teams does so before collisions and
// movement, so a team placed this frame is tested and moved in the same frame. Arena places no
// teams. Only campaign turns kills into item drops and steps obstacles; invasion updates items but
// drops them from its own team step.
void GameLayer::update(float dt)
{
    m_ElapsedTime += dt;
    if (GameSceneInfo* info = GameStateModel::sharedModel()->getSceneInfo())
        info->m_ElapsedTime = m_ElapsedTime;
    // Flame traps are refreshed in every mode, ahead of the mode step.
    refreshFlameTrapList(dt);
    switch (m_GameMode) {
    case kGameModeCampaign:
        refreshObstacleList();
        refreshNPCList(dt);
        manageCollision(dt);
        updateBullets(dt);
        stepPlayerTeam(dt);
        updateNpcs(dt, true);
        updateObstacles(dt);
        updateItems(dt);
        break;
    case kGameModeLadder:
    case kGameModeArena:
        // Ladder shares arena's step and also releases level waves on their times.
        if (m_GameMode == kGameModeLadder)
            refreshNPCList(dt);
        manageCollision(dt);
        updateBullets(dt);
        stepPlayerTeam(dt);
        updateNpcs(dt, false);
        break;
    case kGameModeInvasion:
        refreshNPCList(dt);
        manageCollision(dt);
        updateBullets(dt);
        stepPlayerTeam(dt);
        stepInvasionTeams(dt);
        updateItems(dt);
        // More waves are requested while ten or fewer are unreleased. With 30 known and 20
        // released, 30 - 20 = 10 asks. A released count past the list's size gives a negative
        // difference, which also asks. The request repeats each frame while this holds.
        if (m_NanmanNpcsInfo && static_cast<int>(m_NanmanNpcsInfo->m_Waves.size()) - m_ReleasedWaves <= kMoreWavesBelow)
            IBattleFlow::current().requestMoreNanmanNpcs();
        break;
    case kGameModeHunt:
        refreshNPCList(dt);
        manageCollision(dt);
        updateBullets(dt);
        stepPlayerTeam(dt);
        stepHuntTeams(dt);
        break;
    }
    // Player-to-NPC collisions are handled after the mode step in every mode.
    managePlayerNpcCollision();
    Team* player = playerTeam();
    // A missing player team and one with no members both count as gone.
    const bool playerGone = !player || player->getMembers()->count() == 0;
    // Only invasion (at the home, and only with invasion info) and hunt (at the born point) bring
    // the player back; in the other modes a gone player stays gone.
    if (playerGone && m_GameMode == kGameModeInvasion && m_NmrqInfo)
        respawnPlayer(m_NmrqInfo->home_pos);
    else if (playerGone && m_GameMode == kGameModeHunt)
        respawnPlayer(getBornPoint());
    // The team is fetched again after a possible respawn, so the camera follows it as it now
    // stands.
    player = playerTeam();
    if (player && player->getMembers()->count() > 0)
        setViewPointCenter(player->getPosition());
    reZOrderAll();
}

// Places the player back at the point, then calls playerRunDelay once after one second.
void GameLayer::respawnPlayer(const CCPoint& at)
{
    resetPlayer(at);
    scheduleOnce(schedule_selector(GameLayer::playerRunDelay), 1.0f);
}

// Dead player units are dropped straight away, without the killed count or item drops that enemy
// teams go through.
void GameLayer::stepPlayerTeam(float dt)
{
    if (Team* player = playerTeam()) {
        player->update(dt);
        player->removeDeadMembers();  // the player's dead are not reported
    }
}

// Teams that died during a loop are gathered in m_DeadTeams and taken out here, after the loop, so
// no list shrinks while it is being indexed. The buffer is emptied for the next frame.
void GameLayer::removeDeadTeams()
{
    if (m_DeadTeams->count() == 0)
        return;
    enemyTeams()->removeObjectsInArray(m_DeadTeams.get());
    m_DeadTeams->removeAllObjects();
}

// Each enemy team is updated. Its dead are reported to the flow's killed count, and turned into
// items when drops is true, before they leave the team. Teams left dead are queued for
// removeDeadTeams.
void GameLayer::updateNpcs(float dt, bool drops)
{
    CCArray* teams = enemyTeams();
    for (unsigned int i = 0; i < teams->count(); ++i) {
        Team* team = teamAt(teams, i);
        team->update(dt);
        if (hasDead(team)) {
            if (drops)
                refreshItems(team->getDeadMembers());
            IBattleFlow::current().updateStageKilledCount(team->getDeadMembers());
        }
        team->removeDeadMembers();
        if (team->isDead())
            m_DeadTeams->addObject(team);
    }
    removeDeadTeams();
}

void GameLayer::stepInvasionTeams(float dt)
{
    CCArray* teams = enemyTeams();
    // The reach grows with the resolution scale: at scale 2 a team within 100 points of the home
    // reaches it.
    const float reach = kHomeReach * QuvUtils::getResolutionScale();
    bool homeFell = false;
    // Once the home falls, the loop stops, so later teams are not updated this frame.
    for (unsigned int i = 0; i < teams->count() && !homeFell; ++i) {
        Team* team = teamAt(teams, i);
        NmrqTeam* squad = dynamic_cast<NmrqTeam*>(team);
        team->update(dt);
        if (hasDead(team)) {
            refreshItems(team->getDeadMembers());
            IBattleFlow::current().updateStageKilledCount(team->getDeadMembers());
            if (squad)
                m_InvasionScore += squad->getMinesPerKill() * static_cast<int>(team->getDeadMembers()->count());
        }
        team->removeDeadMembers();
        // A team with a leader within reach of the home has its result recorded while its members
        // still stand, then loses them all and damages the home.
        if (m_NmrqInfo && m_Home && team->getLeader() &&
            ccpDistance(team->getPosition(), m_NmrqInfo->home_pos) <= reach) {
            handleNanmanStatisticsResult(team);
            // The count is read before removeAllMembers empties the team; afterwards it would be
            // zero.
            const unsigned int members = team->getMembers() ? team->getMembers()->count() : 0;
            team->removeAllMembers();
            // Damage is members times the squad's home damage: 5 members at 20 deal 100. A team
            // that is not an invasion team deals none.
            m_Home->handleCollision(static_cast<float>(members) * (squad ? squad->getHomeDamage() : 0.0f));
            if (GameSceneInfo* info = GameStateModel::sharedModel()->getSceneInfo())
                info->m_HomeHealth = m_Home->getLife();
            homeFell = m_Home->getLife() <= 0.0f;
        }
        if (team->isDead())
            m_DeadTeams->addObject(team);
    }
    removeDeadTeams();
    // When the home falls, every team still listed records its result as the battle ends.
    if (homeFell)
        for (unsigned int i = 0; i < teams->count(); ++i)
            handleNanmanStatisticsResult(teamAt(teams, i));
}

// Appends one result per call: the wave's group as the table id, the kind (2 for a super wave, 1
// for a normal one, 0 for neither) and the in-team index of each unit still in the team. A
// SuperEnemy converts to NormalEnemy*, as the wave code shows, so it is tested first; otherwise it
// would read as 1.
void GameLayer::handleNanmanStatisticsResult(Team* team)
{
    if (!m_NanmanNpcsInfo || !team)
        return;
    RushTable* wave = team->getRushTable();
    NanmanNpcResult result;
    result.enemyTableId = wave ? wave->m_Group : 0;
    result.kind = dynamic_cast<SuperEnemy*>(wave) ? 2 : dynamic_cast<NormalEnemy*>(wave) ? 1 : 0;
    result.teamId = static_cast<int>(team->getTeamID());
    CCArray* members = team->getMembers();
    for (unsigned int i = 0; members && i < members->count(); ++i)
        result.memberValues.insert(static_cast<int>(unitAt(members, i)->getIndexInTeam()));
    m_NanmanNpcsInfo->m_Results.push_back(result);
}

// Hunt teams carry a wave whose first NPC type tells a tree (5) from an animal (4). A kill frees
// the matching slot with a zeroed timer, so its spawn waits a full interval again.
void GameLayer::stepHuntTeams(float dt)
{
    CCArray* teams = enemyTeams();
    for (unsigned int i = 0; i < teams->count(); ++i) {
        Team* team = teamAt(teams, i);
        team->update(dt);
        RushTable* wave = team->getRushTable();
        if (hasDead(team) && wave) {
            IBattleFlow::current().updateStageKilledCount(team->getDeadMembers());
            const int kind = wave->m_Npcs.empty() ? 0 : wave->m_Npcs[0].type;
            const size_t group = static_cast<size_t>(wave->m_Group);
            // The non-negative check keeps a negative group from turning into a huge index.
            if (kind == 5 && wave->m_Group >= 0 && group < m_TreeStates.size()) {
                m_TreeStates[group] = {false, 0.0f};
            } else if (kind == 4 && wave->m_Group >= 0 && group < m_BeastStates.size()) {
                std::vector<TreeEnemyState>& slots = m_BeastStates[group];
                if (wave->m_Slot >= 0 && static_cast<size_t>(wave->m_Slot) < slots.size())
                    slots[static_cast<size_t>(wave->m_Slot)] = {false, 0.0f};
                // Loot is looked up by animal row plus one and the spawn's sequence number. A
                // type-1 loot counts a kill only for animals already listed in m_HuntKillCounts.
                const ItemLoot loot = m_Loots.getLoot(wave->m_Group + 1, wave->m_Sequence, true);
                const unsigned int animal = wave->m_Npcs[0].id;
                auto counted = m_HuntKillCounts.find(animal);
                if (loot.type == 1 && counted != m_HuntKillCounts.end())
                    counted->second += 1;
            }
        }
        team->removeDeadMembers();
        if (team->isDead())
            m_DeadTeams->addObject(team);
    }
    removeDeadTeams();
}

// Obstacles stand still unless m_ObstaclesRunning is set. Dead obstacle teams are removed after
// the loop, as with enemy teams.
void GameLayer::updateObstacles(float dt)
{
    if (!m_ObstaclesRunning)
        return;
    for (unsigned int i = 0; i < m_ObstacleTeams->count(); ++i) {
        Team* team = teamAt(m_ObstacleTeams.get(), i);
        team->update(dt);
        team->removeDeadMembers();
        if (team->isDead())
            m_DeadObstacleTeams->addObject(team);
    }
    if (m_DeadObstacleTeams->count() > 0) {
        m_ObstacleTeams->removeObjectsInArray(m_DeadObstacleTeams.get());
        m_DeadObstacleTeams->removeAllObjects();
    }
}

// Draw order follows screen height: z is the map height plus 1000, minus y. With a map 2000 high,
// a unit at y 300 gets 2700 and one at y 500 gets 2500, so the lower unit draws in front. A node
// is only reordered when its z has changed; it goes through the parent when there is one.
void GameLayer::reZOrderAll()
{
    if (!m_TileMap)
        return;
    const float base = m_TileMap->getContentSize().height + 1000.0f;
    auto place = [base](CCNode* node) {
        const int z = static_cast<int>(base - node->getPositionY());
        if (node->getZOrder() == z)
            return;
        if (CCNode* parent = node->getParent())
            parent->reorderChild(node, z);
        else
            node->setZOrder(z);
    };
    auto placeMembers = [&place](CCArray* teams) {
        for (unsigned int t = 0; teams && t < teams->count(); ++t) {
            CCArray* members = teamAt(teams, t)->getMembers();
            for (unsigned int i = 0; members && i < members->count(); ++i)
                place(unitAt(members, i));
        }
    };
    auto placeAll = [&place](CCArray* nodes) {
        for (unsigned int i = 0; nodes && i < nodes->count(); ++i)
            place(static_cast<CCNode*>(nodes->objectAtIndex(i)));
    };
    placeMembers(m_ObstacleTeams.get());
    placeAll(m_Items.get());
    placeAll(m_FlameTraps.get());
    placeMembers(enemyTeams());
    if (Team* player = playerTeam())
        placeAll(player->getMembers());
    placeAll(m_Bullets.get());
}

// Runs while the finish plays. A passed campaign drops its celebration coins once and waits
// m_FinishDelay before m_FinishDone is set; any other finish is done at once. The world keeps
// moving, but no teams are placed and no dead are removed.
void GameLayer::updateAfterLevelComplete(float dt, bool passed)
{
    if (m_GameMode == kGameModeCampaign && passed) {
        if (!m_CelebrationDropped) {
            // The flag is set first because this step runs every frame and the box must drop only
            // once.
            m_CelebrationDropped = true;
            const int n = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.m_SysConfig.pass_goldcoin_num;
            handleItemBox(n, n, 10 * n, 10 * n, false);
        }
        if (!m_FinishDone) {
            m_FinishTimer += dt;
            m_FinishDone = m_FinishTimer >= m_FinishDelay;
        }
    } else {
        m_FinishDone = true;
    }
    manageCollision(dt);
    updateBullets(dt);
    Team* player = playerTeam();
    if (player)
        player->update(dt);
    CCArray* teams = enemyTeams();
    for (unsigned int i = 0; i < teams->count(); ++i)
        teamAt(teams, i)->update(dt);
    updateObstacles(dt);

    const bool hasTeam = player && player->getMembers()->count() > 0;
    const CCPoint target = hasTeam ? player->getPosition() : CCPoint();
    const float pull = kCoinPull * QuvUtils::getResolutionScale();
    // The index is not advanced after removeExpiredItem returns true, so the item now at that
    // index is examined next.
    for (unsigned int i = 0; i < m_Items->count();) {
        if (removeExpiredItem(i))
            continue;
        Item* item = static_cast<Item*>(m_Items->objectAtIndex(i));
        // Coins within the pull radius (200 points, or 300 at scale 1.5) start flying. Items
        // already flying are retargeted each frame, so they follow the moving team.
        if (hasTeam && item->isCoinType() && !item->isFlying() && ccpDistance(item->getPosition(), target) <= pull)
            item->startFlying(target);
        if (hasTeam && item->isFlying())
            item->setFlyTarget(target);
        item->update(dt);
        ++i;
    }
    if (hasTeam)
        setViewPointCenter(player->getPosition());
    reZOrderAll();
}
