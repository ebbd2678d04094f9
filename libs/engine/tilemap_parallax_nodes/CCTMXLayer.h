#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "tilemap_parallax_nodes/CCTMXLayerInfo.h"
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"
#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"

namespace cc {

// One tile layer of a map: a batch node over its tileset's image holding one quad per
// non-empty cell, all drawn in one call. The quads are made with a single reused
// sprite, set up for each cell in turn; the layer itself takes no children.
// Cell coordinates are (column, row), row 0 at the top of the map.
class CCTMXLayer : public CCSpriteBatchNode {
public:
    CCTMXLayer();
    ~CCTMXLayer() override;

    // An autoreleased layer, or null when the init fails. Without a tileset (a layer
    // whose cells are all empty) the layer has no image and makes no quads.
    static CCTMXLayer* create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // Takes over the layer info's tile array; the caller clears the info's owns-tiles flag.
    bool initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    // Makes the quads of all non-empty cells; called once, after creation.
    void setupTiles();

    // The lower-left corner of the cell inside the layer, in points.
    CCPoint positionAt(const CCPoint& tileCoordinate);
    // The cell's tile id without flag bits; 0 for an empty cell or one outside the layer.
    unsigned int tileGIDAt(const CCPoint& tileCoordinate);
    // The layer property of that name, null when there is none.
    CCString* propertyNamed(const char* propertyName);

    const char* getLayerName() const { return m_sLayerName.c_str(); }
    void setLayerName(const char* layerName) { m_sLayerName = layerName ? layerName : ""; }

    // A tile layer takes no children; every addChild form ends here.
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCSpriteBatchNode::addChild;
    // Removes a tile sprite's quad and empties its cell; any other node is ignored.
    void removeChild(CCNode* child, bool cleanup) override;
    using CCSpriteBatchNode::removeChild;

    // In tiles.
    virtual const CCSize& getLayerSize();
    virtual void setLayerSize(const CCSize& size);
    // In pixels.
    virtual const CCSize& getMapTileSize();
    virtual void setMapTileSize(const CCSize& size);
    // Row-major GIDs, owned by the layer; the setter only stores the pointer.
    virtual uint32_t* getTiles();
    virtual void setTiles(uint32_t* tiles);
    // The setters retain the new object and release the old.
    virtual CCTMXTilesetInfo* getTileSet();
    virtual void setTileSet(CCTMXTilesetInfo* tileset);
    virtual unsigned int getLayerOrientation();
    virtual void setLayerOrientation(unsigned int orientation);
    virtual CCDictionary* getProperties();
    virtual void setProperties(CCDictionary* properties);

    // How many quads the layer holds, one per drawn cell.
    unsigned int tileQuadCount() const { return static_cast<unsigned int>(m_atlasIndexArray.size()); }

private:
    friend class CCTMXLayerTestPeer;
    CCTMXLayer(const CCTMXLayer&) = delete;
    CCTMXLayer& operator=(const CCTMXLayer&) = delete;

    CCPoint positionForOrthoAt(const CCPoint& pos);
    CCPoint positionForIsoAt(const CCPoint& pos);
    CCPoint positionForHexAt(const CCPoint& pos);
    CCPoint calculateLayerOffset(const CCPoint& offset);
    int vertexZForPos(const CCPoint& pos);
    void parseInternalProperties();
    CCSprite* appendTileForGID(unsigned int gid, const CCPoint& pos);
    CCSprite* reusedTileWithRect(CCRect rect);
    void setupTileSprite(CCSprite* sprite, CCPoint pos, unsigned int gid);

    CCSize m_tLayerSize;
    CCSize m_tMapTileSize;
    uint32_t* m_pTiles;
    CCRefPtr<CCTMXTilesetInfo> m_pTileSet;
    unsigned int m_uLayerOrientation;
    CCRefPtr<CCDictionary> m_pProperties;
    std::string m_sLayerName;
    // Where the layer came from, so that its log lines say which map they are about.
    std::string m_sMapFile;
    unsigned char m_cOpacity;
    int m_nVertexZvalue;
    bool m_bUseAutomaticVertexZ;
    CCRefPtr<CCSprite> m_pReusedTile;
    // Per quad, in atlas order: the index x + y * width of the cell it shows.
    std::vector<unsigned int> m_atlasIndexArray;
};

} // namespace cc
