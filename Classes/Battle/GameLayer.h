#pragma once

#include "Battle/GameMode.h"
#include "cocoa/CCGeometry.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
class CCTMXLayer;
class CCTMXTiledMap;
}

// The battle field: one tile map on which the battle is fought. So far it holds the map
// and answers the tile queries the teams ask; the battle's set-up and frame step come
// with the field's own work.
class GameLayer : public cc::CCLayer {
public:
    explicit GameLayer(GameMode mode) : m_GameMode(mode) {}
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

private:
    GameMode m_GameMode;
    cc::CCTMXTiledMap* m_TileMap = nullptr;
    cc::CCTMXLayer* m_WallLayer = nullptr;
};
