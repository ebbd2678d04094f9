#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"

namespace cc {

// The node that shows a TMX map: one tile layer child per visible layer of the file,
// in file order (z-order and tag 0, 1, ...), and the map's object groups, properties
// and tile properties for lookup. Its content size is the largest layer's.
class CCTMXTiledMap : public CCNode {
public:
    CCTMXTiledMap();
    ~CCTMXTiledMap() override;

    // An autoreleased map node, or null when the file cannot be read as a map.
    static CCTMXTiledMap* create(const char* tmxFile);
    bool initWithTMXFile(const char* tmxFile);
    // The same from a map read beforehand, which it uses up: its layers' tiles pass to
    // the layers, so one read builds one map.
    static CCTMXTiledMap* createWithMapInfo(CCTMXMapInfo* mapInfo);

    // The first tile layer named exactly layerName; null when there is none.
    CCTMXLayer* layerNamed(const char* layerName);
    // The first object group named exactly groupName; null when there is none.
    CCTMXObjectGroup* objectGroupNamed(const char* groupName);

    // In tiles.
    virtual const CCSize& getMapSize();
    virtual void setMapSize(const CCSize& mapSize);
    // In pixels.
    virtual const CCSize& getTileSize();
    virtual void setTileSize(const CCSize& tileSize);
    virtual int getMapOrientation();
    virtual void setMapOrientation(int orientation);
    // The setters retain the new object and release the old.
    virtual CCArray* getObjectGroups();
    virtual void setObjectGroups(CCArray* objectGroups);
    virtual CCDictionary* getProperties();
    virtual void setProperties(CCDictionary* properties);

    // GID -> dictionary of name -> CCString.
    CCDictionary* getTileProperties() { return m_pTileProperties.get(); }

private:
    CCTMXTiledMap(const CCTMXTiledMap&) = delete;
    CCTMXTiledMap& operator=(const CCTMXTiledMap&) = delete;

    void buildWithMapInfo(CCTMXMapInfo* mapInfo);
    // The layer built from the info, or null when its data was refused.
    CCTMXLayer* parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // The one tileset whose image serves the layer: the last whose first GID some
    // non-empty cell reaches; null for a layer whose cells are all empty.
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCSize m_tMapSize;
    CCSize m_tTileSize;
    int m_nMapOrientation;
    CCRefPtr<CCArray> m_pObjectGroups;
    CCRefPtr<CCDictionary> m_pProperties;
    CCRefPtr<CCDictionary> m_pTileProperties;
};

} // namespace cc
