#include "Battle/GameLayer.h"

#include <cmath>

#include "Battle/CollisionHandler.h"
#include "Battle/TeamManager.h"
#include "Helper/SaturatingCast.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

GameLayer::~GameLayer()
{
    if (TeamManager::sharedManager()->getBattleField() == this)
        TeamManager::sharedManager()->setBattleField(nullptr);
}

GameLayer* GameLayer::createWithTileMap(CCTMXTiledMap* map, GameMode mode)
{
    GameLayer* field = new GameLayer(mode);
    if (!field->init()) {
        delete field;
        return nullptr;
    }
    field->setTileMap(map);
    field->autorelease();
    return field;
}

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

CCPoint GameLayer::tileCorrdForPosition(const CCPoint& position)
{
    if (!m_TileMap)
        return CCPoint();
    const CCSize tile = m_TileMap->getTileSize();
    const float mapHeight = m_TileMap->getMapSize().height * tile.height;
    return CCPoint(static_cast<float>(saturatingCast<int>(position.x / tile.width)),
                   static_cast<float>(saturatingCast<int>((mapHeight - position.y) / tile.height)));
}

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
    const CCPoint cell = tileCorrdForPosition(position);
    const CCSize layer = m_WallLayer->getLayerSize();
    if (cell.x < 0 || cell.y < 0 || cell.x >= layer.width || cell.y >= layer.height)
        return false;
    return m_WallLayer->tileGIDAt(cell) != 0;
}

void GameLayer::start(float dt) { CollisionHandler::sharedCollisionHandler()->onUpdate(dt); }
