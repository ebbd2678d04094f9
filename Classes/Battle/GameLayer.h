#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Battle/GameMode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "Data/GameLevel.h"
#include "Data/ItemLoots.h"
#include "Data/ItemTable.h"
#include "Data/RushTable.h"
#include "Helper/QuvUtils.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
class CCSprite;
class CCTMXLayer;
class CCTMXTiledMap;
}

class Bullet;
class Character;
class FlameTrap;
class Home;
class Item;
class JWCPlayer;
class NanmanNpcsInfo;
class NmrqInfo;
class SummonNpcItem;
class Team;
class XtdwInfo;
struct MissionRushTable;

// The arena set-up: the opponent's units, the speed of both teams and the opponent.
struct JwcParam {
    std::vector<RushTable::Npc> npcs;
    float moveSpeed = 0.0f;
    JWCPlayer* player = nullptr;
};

// The battle field: one tile map with every unit, pick-up, projectile and trap of one
// battle on it. It holds the teams, the waves still to come and each mode's counters,
// steps them all each frame in the mode's order, tests what touches what, drops the
// server's loot where units fall and finishes the battle once its outcome is decided.
class GameLayer : public cc::CCLayer {
public:
    // A hunt slot or tree position: alive, or the seconds it has waited (-1: spawn now).
    struct TreeEnemyState {
        bool alive = false;
        float timer = -1.0f;
    };

    static constexpr float kFinishDelay = 10.0f;
    // Trees count their team ids from here, apart from the animals' and the obstacles'
    // 9999, so that the battle record keeps them apart.
    static constexpr unsigned int kTreeTeamIDBase = 10000;
    static const unsigned int kHuntTrackedIds[3];
    // Bounds no real stage comes near: a script or table past them is cut there, with
    // one line, instead of building what it asks for.
    static constexpr size_t kMaxWaves = 2000;
    static constexpr size_t kMaxSceneObjects = 2000;
    static constexpr size_t kMaxUnitsAlive = 1000;
    static constexpr int kMaxHuntSlots = 100;

    explicit GameLayer(GameMode mode);
    ~GameLayer() override;

    // The creators, one per mode; null when the field cannot be set up.
    static GameLayer* create(const GameLevel& level, int degree);
    static GameLayer* ggzjGameLayer(int ladderLevel, MissionRushTable* group);
    static GameLayer* jwcGameLayer(JwcParam& param);
    static GameLayer* nmrqGameLayer(NmrqInfo* info);
    static GameLayer* xtdwGameLayer(XtdwInfo* info);
    // A field of the mode on the map with no teams, waves or timers: the tests' bench.
    static GameLayer* createWithTileMap(cc::CCTMXTiledMap* map, GameMode mode);

    // Builds the field of its mode: the map, the player's team, the timers.
    bool init() override;
    // One frame of the battle, in the mode's order.
    void update(float dt) override;
    // One frame while the finish banner plays: no waves, no kills counted.
    void updateAfterLevelComplete(float dt, bool passed);

    // Puts the map on the field; its tile layer "stop" (hidden) holds the walls.
    void setTileMap(cc::CCTMXTiledMap* map);
    cc::CCTMXTiledMap* getTileMap() const { return m_TileMap; }
    GameMode getGameMode() const { return m_GameMode; }

    // The tile column and row of a field position, rows counted from the map's top.
    cc::CCPoint tileCorrdForPosition(const cc::CCPoint& position);
    // Whether a wall tile lies at the position; positions outside the map have none.
    bool isInTileForPosition(const cc::CCPoint& position);
    // The camera: the layer moved so that the point is centred, within the map's edges.
    void setViewPointCenter(const cc::CCPoint& point);
    // A new player's team of the fight heroes at the point, facing up, not yet running.
    void resetPlayer(cc::CCPoint at);
    // The light mask laid over the map (a multiplying blend), or null.
    cc::CCSprite* createMapMask(const char* fileName);
    // The player's start: "BornPoint" of the map's object group "PlayerStart".
    cc::CCPoint getBornPoint();

    // Timers: the player's team runs, obstacles start, the collision queue steps.
    void playerRunDelay(float dt);
    void obstacleRunDelay(float dt);
    void start(float dt);

    // The frame's sub-steps.
    void updateNpcs(float dt, bool drops);
    void updateObstacles(float dt);
    void reZOrderAll();
    void handleNanmanStatisticsResult(Team* team);

    // Collision detection.
    void manageCollision(float dt);
    void managePlayerNpcCollision();
    void handlePlayerAutoDirection();
    void handleCollideEffect(cc::CCPoint at);

    // Waves and spawning.
    void refreshNPCList(float dt);
    void refreshObstacleList();
    void handleNpcAttributePerWave(Character* unit);

    // Drops: the server's loot of the dead units, placed near each.
    void refreshItems(cc::CCArray* deadUnits);
    // A free place near the rectangle, searched in widening rings; the rectangle itself
    // when none lies inside the map.
    cc::CCRect calItemDropLocation(QUV_DIRECT direction, cc::CCRect rect);

    void handleSlide(const cc::CCPoint& delta);
    void setGameWillFinish(bool finish) { m_GameWillFinish = finish; }
    bool getGameWillFinish() const { return m_GameWillFinish; }
    bool isFinishDone() const { return m_FinishDone; }

    // Campaign difficulty: units created on the field are in hard mode when it is not 0.
    void setDegree(int degree) { m_Degree = degree; }
    int getDegree() const { return m_Degree; }
    uint64_t getGoldAmount() const { return m_GoldAmount; }
    ItemTable& getItemTable() { return m_ItemTable; }
    ItemLoots& getLoots() { return m_Loots; }
    // Retained; the invasion's waves, drops and statistics.
    void setNanmanNpcsInfo(NanmanNpcsInfo* info);
    NanmanNpcsInfo* getNanmanNpcsInfo() const { return m_NanmanNpcsInfo.get(); }
    float getElapsedTime() const { return m_ElapsedTime; }
    int getReleasedWaves() const { return m_ReleasedWaves; }
    int getInvasionScore() const { return m_InvasionScore; }
    float getNpcBuffRatio() const { return m_NpcBuffRatio; }
    Home* getHome() const { return m_Home.get(); }
    const std::map<unsigned int, int>& getHuntKillCounts() const { return m_HuntKillCounts; }
    const std::vector<std::vector<TreeEnemyState>>& getBeastStates() const { return m_BeastStates; }
    const std::vector<TreeEnemyState>& getTreeStates() const { return m_TreeStates; }
    int getBeastTier() const { return m_BeastTier; }
    int getTreeIndex() const { return m_TreeIndex; }
    size_t getPendingWaveCount() const { return m_PendingWaves.size(); }
    size_t getPendingSceneObjectCount() const { return m_PendingSceneObjects.size(); }
    cc::CCArray* getNpcTeams() const;
    cc::CCArray* getObstacleTeams() const { return m_ObstacleTeams.get(); }
    Team* getPlayerTeam() const;
    cc::CCSprite* getCollideEffect() const { return m_CollideEffect.get(); }
    bool areObstaclesRunning() const { return m_ObstaclesRunning; }

    // Projectiles: on the map at z 10 at the point, then flown and applied each frame;
    // a spent shot, or one on a wall tile, leaves the field.
    void addBullet(Bullet* bullet, const cc::CCPoint& at);
    void updateBullets(float dt);
    cc::CCArray* getBullets() const { return m_Bullets.get(); }

    // Flame traps: on the map at z 2, timed each frame and removed when burnt out.
    void addFlameTrap(FlameTrap* trap);
    void refreshFlameTrapList(float dt);
    // A trap burns the units of the other side whose collision boxes it touches.
    void manageFlameTrapCollision(float dt);
    // Null until the first trap is laid.
    cc::CCArray* getFlameTraps() const { return m_FlameTraps.get(); }

    // Pick-ups: on the map at z 3 at the point.
    void addItem(Item* item, const cc::CCPoint& at);
    // Expired pick-ups leave, the others run their lifetime.
    void updateItems(float dt);
    // The player's head takes the pick-ups it touches (the collision step's part).
    void handleItemPickups();
    // Scatters silver, then gold coins at random places off the walls; with `fly` they
    // fly to the player's team. An inverted range scatters none of that metal.
    void handleItemBox(int goldMin, int goldMax, int silverMin, int silverMax, bool fly);
    // A random place whose centre lies on no wall, tried a bounded number of times.
    cc::CCRect calItemDropRandomLocation(cc::CCRect rect);
    cc::CCArray* getItems() const { return m_Items.get(); }

    // At most this many coins of one metal come out of one box.
    static constexpr int kMaxCoinsPerBox = 100;

private:
    // The teams the field's rules act on, as the team manager holds them.
    Team* playerTeam() const;
    cc::CCArray* enemyTeams() const;
    // The hit rules of spread, burst and bomb shots.
    void applyBulletHits(Bullet* bullet);
    // What taking the pick-up does; false when it stays (a task still fading in).
    bool takeItem(Item* item, Team* player);
    void summonFrom(SummonNpcItem* item, Team* player);
    void scatterCoins(int kind, int count, bool fly);
    // Takes the pick-up at the index off the field when it has expired.
    bool removeExpiredItem(unsigned int index);
    // Inside the map and on no wall.
    bool isFreeDropPoint(const cc::CCPoint& point);
    // The rect moved the least that puts it wholly inside the map (above its bottom edge).
    cc::CCRect clampIntoMap(cc::CCRect rect) const;

    // Set-up of each mode's teams.
    void setUpCampaignTeams();
    void setUpArenaTeams();
    void setUpInvasion();
    // The fight heroes added to the team at the point, the leader (n - 1) body heights
    // up when `offset`; the point the leader stands on.
    cc::CCPoint addFightHeroes(Team* team, cc::CCPoint at, bool offset);
    void setPlayerTeam(Team* team);
    void computeNpcBuffRatio();
    void setUpHuntSlots();
    // The frame's mode steps.
    void stepPlayerTeam(float dt);
    void stepInvasionTeams(float dt);
    void stepHuntTeams(float dt);
    void removeDeadTeams();
    void respawnPlayer(const cc::CCPoint& at);
    // Releases.
    void releaseLevelWaves();
    void releaseInvasionWave(float dt);
    void spawnHunt(float dt);
    void spawnAnimal(int animal, int slot);
    void spawnTree(int position);
    void addReleasedTeam(Team* team, bool aiStart);
    // Drops.
    Item* dropOf(Character* unit);
    void placeDrop(Item* item, Character* unit);
    bool isFreeDropPlace(const cc::CCRect& rect);
    // Collision helpers.
    bool isWallAt(const cc::CCPoint& point) { return isInTileForPosition(point); }
    void offerTargets(Character* from, Character* to, bool standingUsesDirection);

    GameLevel m_Level;
    int m_Degree = 0;
    cc::CCTMXTiledMap* m_TileMap = nullptr;
    cc::CCTMXLayer* m_WallLayer = nullptr;
    cc::CCRefPtr<Team> m_PlayerTeam;
    cc::CCRefPtr<cc::CCArray> m_NpcTeams;
    cc::CCRefPtr<cc::CCArray> m_ObstacleTeams;
    cc::CCRefPtr<cc::CCArray> m_DeadTeams;
    cc::CCRefPtr<cc::CCArray> m_DeadObstacleTeams;
    cc::CCRefPtr<cc::CCArray> m_Bullets;
    cc::CCRefPtr<cc::CCArray> m_RemovedBullets;
    cc::CCRefPtr<cc::CCArray> m_Items;
    cc::CCRefPtr<cc::CCArray> m_FlameTraps;
    float m_ElapsedTime = 0.0f;
    // Enemy units on the field now, across the released teams.
    size_t npcUnitsAlive() const;
    // Logs the line of a bound once per battle.
    void logBoundOnce(unsigned int bound, const char* text);

    unsigned int m_BoundsLogged = 0;
    // Whether a refused invasion lane is still to be logged: the first few of a battle are.
    bool logRefusedLane();
    unsigned int m_RefusedLanes = 0;
    std::vector<RushTable*> m_PendingWaves;
    std::vector<std::pair<float, SceneTable*>> m_PendingSceneObjects;
    ItemTable m_ItemTable;
    int m_LadderLevel = 0;
    MissionRushTable* m_MissionRushTable = nullptr;
    float m_NpcBuffRatio = 0.0f;
    std::vector<RushTable::Npc> m_ArenaNpcs;
    float m_ArenaMoveSpeed = 0.0f;
    JWCPlayer* m_ArenaPlayer = nullptr;
    cc::CCRefPtr<RushTable> m_ArenaRushTable;
    NmrqInfo* m_NmrqInfo = nullptr;
    float m_WaveTimer = 0.0f;
    int m_ReleasedWaves = 0;
    unsigned int m_TreeTeamCounter = 0;
    cc::CCRefPtr<Home> m_Home;
    int m_InvasionScore = 0;
    cc::CCRefPtr<NanmanNpcsInfo> m_NanmanNpcsInfo;
    XtdwInfo* m_XtdwInfo = nullptr;
    int m_BeastTier = 0;
    int m_TreeIndex = 0;
    std::vector<std::vector<TreeEnemyState>> m_BeastStates;
    std::vector<TreeEnemyState> m_TreeStates;
    std::map<uint64_t, int> m_BeastSpawnCounts;
    std::map<unsigned int, int> m_HuntKillCounts;
    GameMode m_GameMode;
    bool m_ObstaclesRunning = false;
    cc::CCRefPtr<cc::CCSprite> m_CollideEffect;
    uint64_t m_GoldAmount = 0;
    float m_LastArenaWake = 0.0f;
    ItemLoots m_Loots;
    unsigned int m_WaveTeamCounter = 0;
    bool m_CelebrationDropped = false;
    bool m_GameWillFinish = false;
    bool m_FinishDone = false;
    float m_FinishTimer = 0.0f;
    float m_FinishDelay = kFinishDelay;
};
