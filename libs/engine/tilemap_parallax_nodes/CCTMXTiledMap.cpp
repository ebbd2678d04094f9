/*
 * Builds the map node from a parsed map description: create and initWithTMXFile read the file
 * first, createWithMapInfo takes one already read, and all of them go through buildWithMapInfo.
 * That copies sizes, orientation, object groups and properties, then turns each visible layer info
 * into a child tile layer. A layer's tiles move from its info to the layer built from them, so a
 * second build from the same description adds no tile layers. The name lookups walk the children
 * or the object groups in order and return the first exact match.
 */
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

#include <algorithm>
#include <cstring>

#include "platform/CCCommon.h"

namespace cc {

CCTMXTiledMap::CCTMXTiledMap() : m_nMapOrientation(CCTMXOrientationOrtho) {}

CCTMXTiledMap::~CCTMXTiledMap() {}

CCTMXTiledMap* CCTMXTiledMap::create(const char* tmxFile)
{
    CCTMXTiledMap* map = new CCTMXTiledMap();
    // On failure the new node is released, not autoreleased, so nothing of it outlives the call.
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    map->release();
    return nullptr;
}

CCTMXTiledMap* CCTMXTiledMap::createWithMapInfo(CCTMXMapInfo* mapInfo)
{
    if (!mapInfo)
        return nullptr;
    CCRefusalCap cap(mapInfo->getTMXFileName());
    CCTMXTiledMap* map = new CCTMXTiledMap();
    // Content size starts at zero and only grows as layers are added.
    map->setContentSize(CCSizeZero);
    map->buildWithMapInfo(mapInfo);
    map->autorelease();
    return map;
}

bool CCTMXTiledMap::initWithTMXFile(const char* tmxFile)
{
    CCRefusalCap cap(tmxFile ? tmxFile : "");
    setContentSize(CCSizeZero);
    // Null here covers every refusal of the reader, and create then releases the node.
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo)
        return false;
    buildWithMapInfo(mapInfo);
    return true;
}

void CCTMXTiledMap::buildWithMapInfo(CCTMXMapInfo* mapInfo)
{
    m_tMapSize = mapInfo->getMapSize();
    m_tTileSize = mapInfo->getTileSize();
    m_nMapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    m_pTileProperties.reset(mapInfo->getTileProperties());

    // The index counts only layers actually added, so z-order and tags stay consecutive: visible
    // A, hidden B and visible C get 0 and 1.
    int index = 0;
    CCObject* item = nullptr;
    CCARRAY_FOREACH(mapInfo->getLayers(), item)
    {
        CCTMXLayerInfo* layerInfo = static_cast<CCTMXLayerInfo*>(item);
        if (!layerInfo->m_bVisible)
            continue;
        CCTMXLayer* layer = parseLayer(layerInfo, mapInfo);
        if (!layer)
            continue;
        addChild(layer, index, index);
        const CCSize& mine = getContentSize();
        const CCSize& its = layer->getContentSize();
        // Width and height are maximised separately: a 320x160 layer and a 160x480 layer give
        // 320x480.
        setContentSize(CCSize(std::max(mine.width, its.width), std::max(mine.height, its.height)));
        ++index;
    }
}

CCTMXLayer* CCTMXTiledMap::parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    // The reader has said why the data was refused; such a layer is left out.
    if (!layerInfo->m_pTiles)
        return nullptr;
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    CCTMXLayer* layer = CCTMXLayer::create(tileset, layerInfo, mapInfo);
    if (!layer)
        return nullptr;
    // The tiles are the layer's now: a second build from this info finds none.
    layerInfo->m_bOwnTiles = false;
    // Cleared only after create succeeded, so a layer that failed to build leaves its tiles with
    // the info.
    layerInfo->m_pTiles = nullptr;
    layer->setupTiles();
    return layer;
}

CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    CCArray* tilesets = mapInfo->getTilesets();
    if (!tilesets || tilesets->count() == 0 || !layerInfo->m_pTiles)
        return nullptr;
    // The decoded data holds exactly width x height GIDs, so this count stays inside the tile
    // array.
    const size_t width = static_cast<size_t>(layerInfo->m_tLayerSize.width);
    const size_t cells = width * static_cast<size_t>(layerInfo->m_tLayerSize.height);
    // The last tileset some cell reaches is the last whose first GID is at most the
    // largest GID of the layer: one pass over the cells, one over the tilesets.
    uint32_t largest = 0;
    bool any = false;
    for (size_t i = 0; i < cells; ++i) {
        const uint32_t gid = layerInfo->m_pTiles[i];
        if (gid != 0) {
            any = true;
            // Flag bits are masked off first, so a flipped tile 0x80000005 counts as id 5 and does
            // not pick the last tileset.
            largest = std::max(largest, gid & kCCTMXTileIdMask);
        }
    }
    if (!any)
        return nullptr;
    CCObject* item = nullptr;
    // Walked from last to first: with first GIDs 1 and 101, a largest id of 150 picks the second
    // tileset and 40 picks the first.
    CCARRAY_FOREACH_REVERSE(tilesets, item)
    {
        CCTMXTilesetInfo* tileset = static_cast<CCTMXTilesetInfo*>(item);
        if (largest >= tileset->m_uFirstGid)
            return tileset;
    }
    // Reached when the largest id is below every tileset's first GID.
    return nullptr;
}

CCTMXLayer* CCTMXTiledMap::layerNamed(const char* layerName)
{
    if (!layerName)
        return nullptr;
    CCObject* item = nullptr;
    CCARRAY_FOREACH(getChildren(), item)
    {
        CCTMXLayer* layer = dynamic_cast<CCTMXLayer*>(item);
        if (layer && std::strcmp(layer->getLayerName(), layerName) == 0)
            return layer;
    }
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(const char* groupName)
{
    if (!groupName || !m_pObjectGroups)
        return nullptr;
    CCObject* item = nullptr;
    CCARRAY_FOREACH(m_pObjectGroups.get(), item)
    {
        CCTMXObjectGroup* group = dynamic_cast<CCTMXObjectGroup*>(item);
        if (group && std::strcmp(group->getGroupName(), groupName) == 0)
            return group;
    }
    return nullptr;
}

const CCSize& CCTMXTiledMap::getMapSize() { return m_tMapSize; }
void CCTMXTiledMap::setMapSize(const CCSize& mapSize) { m_tMapSize = mapSize; }
const CCSize& CCTMXTiledMap::getTileSize() { return m_tTileSize; }
void CCTMXTiledMap::setTileSize(const CCSize& tileSize) { m_tTileSize = tileSize; }
int CCTMXTiledMap::getMapOrientation() { return m_nMapOrientation; }
void CCTMXTiledMap::setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
CCArray* CCTMXTiledMap::getObjectGroups() { return m_pObjectGroups.get(); }
void CCTMXTiledMap::setObjectGroups(CCArray* objectGroups) { m_pObjectGroups.reset(objectGroups); }
CCDictionary* CCTMXTiledMap::getProperties() { return m_pProperties.get(); }
void CCTMXTiledMap::setProperties(CCDictionary* properties) { m_pProperties.reset(properties); }

} // namespace cc
