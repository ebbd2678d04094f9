#pragma once

#include <map>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "platform/CCSAXParser.h"
#include "tilemap_parallax_nodes/CCTMXLayerInfo.h"
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"
#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"

namespace cc {

// Map orientation, shared with the tile layer and the tiled-map node.
enum {
    CCTMXOrientationOrtho = 0,
    CCTMXOrientationHex = 1,
    CCTMXOrientationIso = 2,
};

// The element the last property-owning start element was.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

// Encoding bits of the layer data element being read.
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

// Reads a TMX map (XML) into a plain description: orientation and geometry,
// tilesets, tile layers with their decoded GIDs, object groups, and the properties
// of the map, layers, groups, objects and tiles. Sizes in pixels, map and layer
// sizes in tiles.
//
// Outside bytes are checked as they are read: an element counts only in its place
// in the TMX tree (others are ignored); a layer's data must be Base64, plain or
// gzip/zlib compressed, and decode to exactly width x height GIDs, or the layer keeps
// no tiles; external tileset and image names are taken relative to the map's folder and
// must stay inside the resource root, and an external tileset file cannot name further
// files. Infinite maps are refused; features drawn wrongly or not at all (tile offsets,
// colour keys, other hexagon layouts, image and group layers) are named in one line.
// Each refusal logs one line naming the file and why.
class CCTMXMapInfo : public CCObject, public CCSAXDelegator {
public:
    CCTMXMapInfo();
    ~CCTMXMapInfo() override;

    // The map read from the file, autoreleased; null when it cannot be read, is not
    // well-formed, has no map element or an unknown orientation.
    static CCTMXMapInfo* formatWithTMXFile(const char* tmxFile);
    // The same from bytes in memory; mapPath names the file they came from (its folder
    // is where tilesets and images are looked for).
    static CCTMXMapInfo* formatWithXML(const char* xml, unsigned int length, const char* mapPath);

    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* xml, unsigned int length, const char* mapPath);

    // Parses one XML file (resolved through the search paths) into this map.
    bool parseXMLFile(const char* xmlFilename);

    // Objects, polygon points, properties, tilesets and tiles with properties a map may
    // hold together; a map with more is refused. Each costs hundreds of bytes.
    static const unsigned int kMaxItems = 100000;
    bool parseXMLData(const char* xml, unsigned int length);

    virtual int getOrientation();
    virtual void setOrientation(int orientation);
    virtual const CCSize& getMapSize();
    virtual void setMapSize(const CCSize& mapSize);
    virtual const CCSize& getTileSize();
    virtual void setTileSize(const CCSize& tileSize);
    // The array and dictionary setters retain the new object and release the old.
    virtual CCArray* getLayers();
    virtual void setLayers(CCArray* layers);
    virtual CCArray* getTilesets();
    virtual void setTilesets(CCArray* tilesets);
    virtual CCArray* getObjectGroups();
    virtual void setObjectGroups(CCArray* objectGroups);
    virtual int getParentElement();
    virtual void setParentElement(int parentElement);
    virtual unsigned int getParentGID();
    virtual void setParentGID(unsigned int gid);
    virtual int getLayerAttribs();
    virtual void setLayerAttribs(int attribs);
    virtual bool getStoringCharacters();
    virtual void setStoringCharacters(bool storing);
    virtual CCDictionary* getProperties();
    virtual void setProperties(CCDictionary* properties);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    // GID -> dictionary of name -> CCString.
    CCDictionary* getTileProperties();

    const std::string& getTMXFileName() const { return m_sTMXFileName; }

private:
    CCTMXMapInfo(const CCTMXMapInfo&) = delete;
    CCTMXMapInfo& operator=(const CCTMXMapInfo&) = delete;

    enum class Element {
        Other,
        Map,
        Tileset,
        Tile,
        Image,
        Layer,
        Data,
        ObjectGroup,
        Object,
        Properties,
        Property,
        Polygon,
        TileOffset,
        ImageLayer,
        Group
    };
    struct OpenElement {
        Element kind;
        // False when the element was ignored, so its children are out of place too.
        bool taken;
    };

    void internalInit(const char* mapPath);
    bool finishParse(bool parsed);
    void refuse(const char* what, const std::string& detail) const;
    // Remembers a feature the map uses and the reader does not draw; one line names them all.
    void noteUnsupported(const char* feature);

    // Whether an element of this kind belongs where it starts.
    bool inPlace(Element kind) const;
    // Handles an element in its place; false when its children are to be ignored.
    bool startKnownElement(Element kind, const char** atts);
    void startMap(const char** atts);
    void startLayer(const char** atts);
    bool startTileset(const char** atts);
    void startExternalTileset(const std::string& source, const char** atts);
    // Adds the tileset a file gave before again, under another first GID.
    void reuseExternalTileset(const std::string& path, unsigned int firstGid);
    // Counts items against kMaxItems; false (the map refused, said once) past it.
    bool spendItems(size_t count);
    void startObject(const char** atts);
    void startPolygon(const char** atts);
    void startProperty(const char** atts);
    void startData(const char** atts);
    void decodeLayerData();
    // The map's folder joined with a name read from the file; empty when the name is refused.
    std::string resolveNameInMap(const std::string& name, const char* what) const;

    int m_nOrientation;
    CCSize m_tMapSize;
    CCSize m_tTileSize;
    CCRefPtr<CCArray> m_pLayers;
    CCRefPtr<CCArray> m_pTilesets;
    CCRefPtr<CCArray> m_pObjectGroups;
    int m_nParentElement;
    unsigned int m_uParentGID;
    int m_nLayerAttribs;
    bool m_bStoringCharacters;
    CCRefPtr<CCDictionary> m_pProperties;
    std::string m_sTMXFileName;
    std::string m_sCurrentString;
    CCRefPtr<CCDictionary> m_pTileProperties;
    unsigned int m_uCurrentFirstGID;

    std::vector<OpenElement> m_openElements;
    // True while an external tileset file is parsed.
    bool m_bInExternalTileset;
    bool m_bSawMap;
    bool m_bOrientationKnown;
    // A data element named a compression other than gzip or zlib.
    bool m_bUnknownCompression;
    bool m_bInfinite;
    // The layer data being read has child elements.
    bool m_bDataHasElements;
    std::vector<std::string> m_unsupported;

    // What each external tileset file gave, so that a file named again is not parsed again.
    struct ExternalTileset {
        CCRefPtr<CCTMXTilesetInfo> tileset;  // null when the file gave none
        unsigned int ownFirstGid = 0;        // its own firstgid attribute
        std::vector<std::pair<unsigned int, CCRefPtr<CCDictionary>>> tiles;  // tile id, properties
    };
    std::map<std::string, ExternalTileset> m_externalTilesets;
    ExternalTileset* m_pReadingExternal;
    size_t m_uItemsLeft;
    // Tiles the map's layers may still hold together.
    uint64_t m_uCellsLeft;
    bool m_bTooLarge;
};

} // namespace cc
