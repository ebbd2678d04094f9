#pragma once

#include <cstdint>

#include "Battle/GameMode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "Data/ItemTable.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
class CCTMXLayer;
class CCTMXTiledMap;
}

class Bullet;
class FlameTrap;
class Item;
class SummonNpcItem;
class Team;

// The battle field: one tile map on which the battle is fought. It holds the map and
// answers the tile queries the teams ask, and carries what lies and flies on the map:
// projectiles with their hit rules, pick-ups and how the player's head takes them, and
// flame traps with the units they burn. The battle's set-up and the frame step that
// calls these sub-steps in each mode's order come with the field's own work.
class GameLayer : public cc::CCLayer {
public:
    explicit GameLayer(GameMode mode);
    ~GameLayer() override;

    // A field of the mode on the map; null when the layer cannot be set up.
    static GameLayer* createWithTileMap(cc::CCTMXTiledMap* map, GameMode mode);

    // Puts the map on the field; its tile layer "stop" (hidden) holds the walls.
    void setTileMap(cc::CCTMXTiledMap* map);
    cc::CCTMXTiledMap* getTileMap() const { return m_TileMap; }
    GameMode getGameMode() const { return m_GameMode; }

    // The tile column and row of a field position, rows counted from the map's top.
    cc::CCPoint tileCorrdForPosition(const cc::CCPoint& position);
    // Whether a wall tile lies at the position; positions outside the map have none.
    bool isInTileForPosition(const cc::CCPoint& position);

    // The field's half-second timer: steps the queue of delayed collision restarts.
    void start(float dt);

    // Campaign difficulty: units summoned on the field are in hard mode when it is not 0.
    void setDegree(int degree) { m_Degree = degree; }
    int getDegree() const { return m_Degree; }
    uint64_t getGoldAmount() const { return m_GoldAmount; }
    ItemTable& getItemTable() { return m_ItemTable; }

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
    // Inside the map and on no wall.
    bool isFreeDropPoint(const cc::CCPoint& point);

    GameMode m_GameMode;
    int m_Degree = 0;
    cc::CCTMXTiledMap* m_TileMap = nullptr;
    cc::CCTMXLayer* m_WallLayer = nullptr;
    cc::CCRefPtr<cc::CCArray> m_Bullets;
    cc::CCRefPtr<cc::CCArray> m_RemovedBullets;
    cc::CCRefPtr<cc::CCArray> m_Items;
    cc::CCRefPtr<cc::CCArray> m_FlameTraps;
    ItemTable m_ItemTable;
    uint64_t m_GoldAmount = 0;
};
