/*
 * Reads a TMX tile map, given as a file or as XML text, into layers, tilesets, object groups and
 * property dictionaries, acting as the SAX parser's delegate. startElement names each element,
 * checks it against the stack of open elements, and starts it only when it sits under an accepted
 * parent. endElement pops that stack and, at the end of a layer's data, decodes the collected
 * Base64 text into tiles. An external tileset file is parsed by recursion one level deep and
 * cached by path. Item and tile budgets bound the work, problems are logged through refuse, and
 * finishParse turns the resulting flags into the final answer.
 */
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "support/base64.h"
#include "support/ccUtils.h"
#include "support/zip_support/ZipUtils.h"

namespace cc {
namespace {

// The first value of the attribute, or "" when absent.
const char* attribute(const char** atts, const char* name)
{
    // The walk stops at the first null name or value, so a null or empty list gives "". When a
    // name repeats, the earliest pair wins.
    for (const char** a = atts; a && a[0] && a[1]; a += 2) {
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    }
    return "";
}

// Conversions of numbers read from the file never overflow: out-of-range values
// saturate (ccSaturatedInt for floating ones, where NaN counts as 0).
int saturateToInt(long long value)
{
    // Example: 3000000000 becomes INT_MAX and -3000000000 becomes INT_MIN. Values in range pass
    // through unchanged.
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

// The leading integer of the text, 0 when there is none (as atoi, without overflow).
int readInt(const char* text) { return saturateToInt(std::strtoll(text, nullptr, 10)); }

// The leading real of the text, 0 when there is none (as atof), as a float.
float readFloat(const char* text)
{
    // Values beyond float range become infinities instead of an out-of-range cast. For example
    // "1e300" gives +HUGE_VALF. NaN fails both tests and is cast as it is.
    const double value = std::strtod(text, nullptr);
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

void setString(CCDictionary* dict, const std::string& key, const std::string& value)
{
    CCRefPtr<CCString> text = CCRefPtr<CCString>::adopt(new CCString(value));
    dict->setObject(text.get(), key);
}

// A layer size usable for a tile array: whole, non-negative and small enough that
// width x height x 4 cannot overflow.
bool wholeLayerSize(const CCSize& size, uint64_t& cells)
{
    // The 2^29 cap keeps width x height below 2^58, so the later x 4 byte count stays far inside
    // uint64_t.
    const float limit = 536870912.0f;  // 2^29 tiles a side
    for (float side : {size.width, size.height}) {
        // The negated test also rejects NaN, because every comparison with NaN is false. The floor
        // test rejects fractions such as 10.5.
        if (!(side >= 0.0f && side <= limit) || std::floor(side) != side)
            return false;
    }
    // Example: a 30 x 20 layer gives 600 cells.
    cells = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    return true;
}

} // namespace

// m_uItemsLeft and m_uCellsLeft are budgets for the whole map, counting every external tileset
// file it reads. The cell budget is the largest inflatable byte count divided by the 4 bytes of
// one GID.
CCTMXMapInfo::CCTMXMapInfo()
    : m_nOrientation(CCTMXOrientationOrtho),
      m_pLayers(CCRefPtr<CCArray>::adopt(new CCArray())),
      m_pTilesets(CCRefPtr<CCArray>::adopt(new CCArray())),
      m_pObjectGroups(CCRefPtr<CCArray>::adopt(new CCArray(4))),
      m_nParentElement(TMXPropertyNone),
      m_uParentGID(0),
      m_nLayerAttribs(TMXLayerAttribNone),
      m_bStoringCharacters(false),
      m_pProperties(CCRefPtr<CCDictionary>::adopt(new CCDictionary())),
      m_pTileProperties(CCRefPtr<CCDictionary>::adopt(new CCDictionary())),
      m_uCurrentFirstGID(0),
      m_bInExternalTileset(false),
      m_bSawMap(false),
      m_bOrientationKnown(false),
      m_bUnknownCompression(false),
      m_bInfinite(false),
      m_bDataHasElements(false),
      m_pReadingExternal(nullptr),
      m_uItemsLeft(kMaxItems),
      m_uCellsLeft(ZipUtils::getMaxInflatedLength() / 4),
      m_bTooLarge(false)
{
}

CCTMXMapInfo::~CCTMXMapInfo() {}

CCTMXMapInfo* CCTMXMapInfo::formatWithTMXFile(const char* tmxFile)
{
    // On success the caller gets an autoreleased object. On failure the new object is released and
    // null is returned.
    CCTMXMapInfo* info = new CCTMXMapInfo();
    if (info->initWithTMXFile(tmxFile)) {
        info->autorelease();
        return info;
    }
    info->release();
    return nullptr;
}

CCTMXMapInfo* CCTMXMapInfo::formatWithXML(const char* xml, unsigned int length, const char* mapPath)
{
    CCTMXMapInfo* info = new CCTMXMapInfo();
    if (info->initWithXML(xml, length, mapPath)) {
        info->autorelease();
        return info;
    }
    info->release();
    return nullptr;
}

void CCTMXMapInfo::internalInit(const char* mapPath)
{
    // The full path becomes the name used in every refusal. It is also compared against external
    // tileset paths, so a tileset cannot name the map itself.
    m_sTMXFileName = CCFileUtils::sharedFileUtils()->fullPathForFilename(mapPath);
    m_sCurrentString.clear();
    m_bStoringCharacters = false;
    m_nLayerAttribs = TMXLayerAttribNone;
    m_nParentElement = TMXPropertyNone;
    m_uCurrentFirstGID = 0;
}

bool CCTMXMapInfo::initWithTMXFile(const char* tmxFile)
{
    if (!tmxFile)
        return false;
    // The cap object lives until this function returns, so it covers the whole parse, including
    // any external tileset files read during it.
    CCRefusalCap cap(tmxFile);
    internalInit(tmxFile);
    return finishParse(parseXMLFile(m_sTMXFileName.c_str()));
}

bool CCTMXMapInfo::initWithXML(const char* xml, unsigned int length, const char* mapPath)
{
    if (!xml || !mapPath)
        return false;
    CCRefusalCap cap(mapPath);
    internalInit(mapPath);
    return finishParse(parseXMLData(xml, length));
}

bool CCTMXMapInfo::finishParse(bool parsed)
{
    if (!parsed)
        return false;
    // A document can be well-formed yet contain no accepted map element, for example one whose
    // root is a tileset. Such a document fails here.
    if (!m_bSawMap) {
        refuse("map", "the file has no map element");
        return false;
    }
    // Unsupported features are reported together in one message, for example "image layers, group
    // layers". They do not change the result.
    if (!m_unsupported.empty()) {
        std::string features = m_unsupported.front();
        for (size_t i = 1; i < m_unsupported.size(); ++i)
            features += ", " + m_unsupported[i];
        refuse("map", "drawn without what it uses and the reader does not support: " + features);
    }
    // An unknown orientation, an infinite map, or an exceeded budget fails the load even though
    // parsing finished.
    return m_bOrientationKnown && !m_bInfinite && !m_bTooLarge;
}

void CCTMXMapInfo::refuse(const char* what, const std::string& detail) const
{
    CCLogRefusal(m_sTMXFileName, "%s: %s", what, detail.c_str());
}

bool CCTMXMapInfo::spendItems(size_t count)
{
    // Example: with 3 items left, spendItems(2) leaves 1. A later spendItems(5) logs once and sets
    // m_bTooLarge. From then on every call fails, and startElement accepts no further element.
    if (!m_bTooLarge && count <= m_uItemsLeft) {
        m_uItemsLeft -= count;
        return true;
    }
    if (!m_bTooLarge)
        refuse("map", "holds more than " + std::to_string(kMaxItems) +
                          " objects, polygon points, properties, tilesets and tiles with properties");
    m_bTooLarge = true;
    return false;
}

void CCTMXMapInfo::noteUnsupported(const char* feature)
{
    // The list holds strings, so the same feature text is listed once however often it appears.
    if (std::find(m_unsupported.begin(), m_unsupported.end(), feature) == m_unsupported.end())
        m_unsupported.push_back(feature);
}

bool CCTMXMapInfo::parseXMLFile(const char* xmlFilename)
{
    if (!xmlFilename)
        return false;
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (!data)
        return false;
    bool parsed = false;
    // parseXMLData takes an unsigned int length, so larger files are refused here rather than
    // truncated.
    if (size > UINT_MAX)
        refuse("file", path + " is too large");
    else
        parsed = parseXMLData(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    delete[] data;
    // The size check keeps a too-large file from also being reported as malformed.
    if (!parsed && size <= UINT_MAX)
        refuse("file", path + " is not well-formed XML");
    return parsed;
}

bool CCTMXMapInfo::parseXMLData(const char* xml, unsigned int length)
{
    CCSAXParser parser;
    if (!parser.init("UTF-8"))
        return false;
    parser.setDelegator(this);
    // Allocation failures thrown by the handlers during the parse end up here. Setting m_bTooLarge
    // makes finishParse fail even when the file has no other problem.
    try {
        return parser.parse(xml, length);
    } catch (const std::bad_alloc&) {
        refuse("map", "not enough memory to read it");
        m_bTooLarge = true;
        return false;
    }
}

bool CCTMXMapInfo::inPlace(Element kind) const
{
    // The parent is the innermost open element. parentIs also requires that parent to have been
    // accepted, so every child of a skipped element is skipped as well.
    const OpenElement* parent = m_openElements.empty() ? nullptr : &m_openElements.back();
    auto parentIs = [parent](Element expected) { return parent && parent->taken && parent->kind == expected; };
    switch (kind) {
    case Element::Map:
        // A map is accepted only at the root of the main document, never inside an external
        // tileset file.
        return !parent && !m_bInExternalTileset;
    case Element::Tileset:
        // Inside an external file the tileset must be the root element, because the map's open
        // elements were moved aside before that file was parsed.
        return m_bInExternalTileset ? !parent : parentIs(Element::Map);
    case Element::Tile:
    case Element::Image:
        return parentIs(Element::Tileset);
    case Element::Layer:
    case Element::ObjectGroup:
        return parentIs(Element::Map);
    case Element::Data:
        return parentIs(Element::Layer);
    case Element::Object:
        return parentIs(Element::ObjectGroup);
    case Element::Polygon:
        return parentIs(Element::Object);
    case Element::TileOffset:
        return parentIs(Element::Tileset);
    case Element::ImageLayer:
    case Element::Group:
        return parentIs(Element::Map);
    case Element::Properties:
        // Properties are accepted under exactly these five owners. startProperty relies on this
        // when it looks two levels up the stack.
        return parent && parent->taken &&
               (parent->kind == Element::Map || parent->kind == Element::Layer ||
                parent->kind == Element::ObjectGroup || parent->kind == Element::Object ||
                parent->kind == Element::Tile);
    case Element::Property:
        return parentIs(Element::Properties);
    case Element::Other:
        break;
    }
    return false;
}

void CCTMXMapInfo::startElement(void*, const char* name, const char** atts)
{
    static const struct {
        const char* name;
        Element kind;
    } kinds[] = {{"map", Element::Map},
                 {"tileset", Element::Tileset},
                 {"tile", Element::Tile},
                 {"image", Element::Image},
                 {"layer", Element::Layer},
                 {"data", Element::Data},
                 {"objectgroup", Element::ObjectGroup},
                 {"object", Element::Object},
                 {"properties", Element::Properties},
                 {"property", Element::Property},
                 {"polygon", Element::Polygon},
                 {"tileoffset", Element::TileOffset},
                 {"imagelayer", Element::ImageLayer},
                 {"group", Element::Group}};
    // Unknown names become Other. They are never accepted but are still pushed, so every end tag
    // pops its own start.
    Element kind = Element::Other;
    for (const auto& entry : kinds) {
        if (std::strcmp(name, entry.name) == 0) {
            kind = entry.kind;
            break;
        }
    }
    // Chunks or XML tiles inside a layer's data.
    if (!m_openElements.empty() && m_openElements.back().taken && m_openElements.back().kind == Element::Data)
        m_bDataHasElements = true;
    // Once a budget is exceeded, nothing more is accepted, so later elements leave no trace.
    bool taken = kind != Element::Other && !m_bTooLarge && inPlace(kind);
    if (taken)
        taken = startKnownElement(kind, atts);
    // The element is pushed whether or not it was accepted, keeping the stack in step with the
    // document.
    m_openElements.push_back(OpenElement{kind, taken});
}

bool CCTMXMapInfo::startKnownElement(Element kind, const char** atts)
{
    switch (kind) {
    case Element::Map:
        startMap(atts);
        break;
    case Element::Tileset:
        return startTileset(atts);
    case Element::Tile: {
        // inPlace accepted a tileset parent, and startTileset returns true only after appending,
        // so the last tileset is this tile's parent.
        CCTMXTilesetInfo* tileset = static_cast<CCTMXTilesetInfo*>(m_pTilesets->lastObject());
        if (!spendItems(1))
            return false;
        const unsigned int id = static_cast<unsigned int>(readInt(attribute(atts, "id")));
        // Example: firstgid 101 and id 4 give GID 105. Properties read later attach to that GID.
        m_uParentGID = tileset->m_uFirstGid + id;
        CCRefPtr<CCDictionary> properties = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
        m_pTileProperties->setObject(properties.get(), static_cast<long>(m_uParentGID));
        // The external record keeps the tile id and dictionary so that a later reference to the
        // same file can copy them under its own first GID.
        if (m_pReadingExternal)
            m_pReadingExternal->tiles.emplace_back(id, properties);
        m_nParentElement = TMXPropertyTile;
        break;
    }
    case Element::Image: {
        CCTMXTilesetInfo* tileset = static_cast<CCTMXTilesetInfo*>(m_pTilesets->lastObject());
        tileset->m_sImageName = attribute(atts, "source");
        // An empty path here means the image lies outside the resource root. That case has already
        // been refused by resolveNameInMap.
        tileset->m_sSourceImage = resolveNameInMap(tileset->m_sImageName, "image");
        if (*attribute(atts, "trans"))
            noteUnsupported("an image colour key");
        break;
    }
    case Element::Layer:
        startLayer(atts);
        m_nParentElement = TMXPropertyLayer;
        break;
    case Element::ObjectGroup: {
        if (!spendItems(1))
            return false;
        CCRefPtr<CCTMXObjectGroup> group = CCRefPtr<CCTMXObjectGroup>::adopt(new CCTMXObjectGroup());
        group->setGroupName(attribute(atts, "name"));
        // The group's x and y are in tiles and are stored in pixels. For example x=2 with 32-pixel
        // tiles gives 64.
        group->setPositionOffset(CCPoint(readFloat(attribute(atts, "x")) * m_tTileSize.width,
                                         readFloat(attribute(atts, "y")) * m_tTileSize.height));
        m_pObjectGroups->addObject(group.get());
        m_nParentElement = TMXPropertyObjectGroup;
        break;
    }
    case Element::Data:
        startData(atts);
        break;
    case Element::Object:
        if (!spendItems(1))
            return false;
        startObject(atts);
        m_nParentElement = TMXPropertyObject;
        break;
    case Element::Polygon:
        startPolygon(atts);
        break;
    case Element::Property:
        if (!spendItems(1))
            return false;
        startProperty(atts);
        break;
    case Element::TileOffset:
        noteUnsupported("a tileset's tile offset");
        // Returning false skips this element and all its children. The feature is only noted, and
        // the load still succeeds.
        return false;
    case Element::ImageLayer:
        noteUnsupported("image layers");
        return false;
    case Element::Group:
        noteUnsupported("group layers");
        return false;
    // A properties element does nothing itself, but it must be accepted so that its property
    // children are.
    case Element::Properties:
    case Element::Other:
        break;
    }
    return true;
}

void CCTMXMapInfo::startMap(const char** atts)
{
    m_bSawMap = true;
    const std::string orientation = attribute(atts, "orientation");
    // An unknown orientation is logged, but reading goes on so that other problems can be reported
    // too. finishParse then fails the load.
    m_bOrientationKnown = true;
    if (orientation == "orthogonal") {
        setOrientation(CCTMXOrientationOrtho);
    } else if (orientation == "isometric") {
        setOrientation(CCTMXOrientationIso);
    } else if (orientation == "hexagonal") {
        setOrientation(CCTMXOrientationHex);
    } else {
        m_bOrientationKnown = false;
        refuse("map", "orientation \"" + orientation + "\" is not supported");
    }
    // The map size is in tiles and the tile size in pixels. startObject multiplies the two to get
    // the map height in pixels.
    setMapSize(CCSize(readFloat(attribute(atts, "width")), readFloat(attribute(atts, "height"))));
    setTileSize(CCSize(readFloat(attribute(atts, "tilewidth")), readFloat(attribute(atts, "tileheight"))));
    m_nParentElement = TMXPropertyMap;

    // Chunks are placed by their own coordinates, which the layers do not keep.
    if (std::strcmp(attribute(atts, "infinite"), "1") == 0) {
        m_bInfinite = true;
        refuse("map", "infinite maps are not supported");
    }
    if (m_nOrientation == CCTMXOrientationHex && m_bOrientationKnown) {
        // Hexagons are drawn in columns, odd ones half a tile lower, sides half a tile wide.
        const char* axis = attribute(atts, "staggeraxis");
        const char* index = attribute(atts, "staggerindex");
        const char* side = attribute(atts, "hexsidelength");
        if (*axis && std::strcmp(axis, "x") != 0)
            noteUnsupported("a hexagonal stagger axis other than x");
        if (*index && std::strcmp(index, "odd") != 0)
            noteUnsupported("a hexagonal stagger index other than odd");
        // Example: with a 64-pixel tile width, any hexsidelength other than 32 is noted as
        // unsupported.
        if (*side && readFloat(side) != m_tTileSize.width / 2)
            noteUnsupported("a hexagonal side length other than half the tile width");
    }
}

void CCTMXMapInfo::startLayer(const char** atts)
{
    CCRefPtr<CCTMXLayerInfo> layer = CCRefPtr<CCTMXLayerInfo>::adopt(new CCTMXLayerInfo());
    layer->m_sName = attribute(atts, "name");
    layer->m_tLayerSize = CCSize(readFloat(attribute(atts, "width")), readFloat(attribute(atts, "height")));
    // Only the exact text "0" hides the layer, so a missing attribute leaves it visible.
    layer->m_bVisible = std::strcmp(attribute(atts, "visible"), "0") != 0;
    const char* opacity = attribute(atts, "opacity");
    if (*opacity) {
        // Clamped, so that a value beyond 0..1 (or NaN) cannot overflow the byte.
        const double value = 255.0 * std::strtod(opacity, nullptr);
        layer->m_cOpacity = static_cast<unsigned char>(value >= 0.0 ? (value <= 255.0 ? value : 255.0) : 0.0);
    }
    // The offset is kept in tiles, unlike object group offsets, which are converted to pixels.
    layer->m_tOffset = CCPoint(readFloat(attribute(atts, "x")), readFloat(attribute(atts, "y")));
    m_pLayers->addObject(layer.get());
}

void CCTMXMapInfo::endElement(void*, const char*)
{
    // An end tag with nothing open is ignored.
    if (m_openElements.empty())
        return;
    const OpenElement element = m_openElements.back();
    m_openElements.pop_back();
    // Skipped elements end without touching any state, because their starts changed nothing.
    if (!element.taken)
        return;
    switch (element.kind) {
    case Element::Data:
        // Decoding waits for the end tag because only then has all of the data's text been
        // collected.
        decodeLayerData();
        break;
    case Element::Map:
    case Element::Layer:
    case Element::ObjectGroup:
    case Element::Object:
    case Element::Tile:  // properties after a tile's end are not that tile's
        // This clears the element that property values attach to once that element closes.
        m_nParentElement = TMXPropertyNone;
        break;
    default:
        break;
    }
}

void CCTMXMapInfo::textHandler(void*, const char* ch, int len)
{
    // Text is kept only between the start and end of Base64 data, so whitespace elsewhere never
    // reaches the tile decoder.
    if (m_bStoringCharacters && ch && len > 0)
        m_sCurrentString.append(ch, static_cast<size_t>(len));
}

std::string CCTMXMapInfo::resolveNameInMap(const std::string& name, const char* what) const
{
    // The name is resolved against the map file's location. An empty result means it points
    // outside the resource root.
    const std::string path = CCFileUtils::sharedFileUtils()->resolveNameInDataFile(name, m_sTMXFileName);
    if (path.empty())
        refuse(what, "\"" + name + "\" names no file inside the resource root");
    return path;
}

bool CCTMXMapInfo::startTileset(const char** atts)
{
    // A tileset that names a source is not accepted itself. Its children are skipped, and the
    // external file supplies the tileset.
    const std::string source = attribute(atts, "source");
    if (!source.empty()) {
        startExternalTileset(source, atts);
        return false;  // its children describe nothing of ours
    }
    if (!spendItems(1))
        return false;
    CCRefPtr<CCTMXTilesetInfo> tileset = CCRefPtr<CCTMXTilesetInfo>::adopt(new CCTMXTilesetInfo());
    tileset->m_sName = attribute(atts, "name");
    // Inside an external file, the tileset is recorded with the file's own firstgid, which a later
    // reference falls back on when it gives none.
    if (m_pReadingExternal) {
        m_pReadingExternal->tileset = tileset;
        m_pReadingExternal->ownFirstGid = static_cast<unsigned int>(readInt(attribute(atts, "firstgid")));
    }
    // A first GID from the map's reference overrides the file's own value. It is used once and
    // then cleared. Zero means the reference gave none.
    if (m_uCurrentFirstGID != 0) {
        tileset->m_uFirstGid = m_uCurrentFirstGID;
        m_uCurrentFirstGID = 0;
    } else {
        tileset->m_uFirstGid = static_cast<unsigned int>(readInt(attribute(atts, "firstgid")));
    }
    tileset->m_uSpacing = static_cast<unsigned int>(readInt(attribute(atts, "spacing")));
    tileset->m_uMargin = static_cast<unsigned int>(readInt(attribute(atts, "margin")));
    tileset->m_tTileSize = CCSize(readFloat(attribute(atts, "tilewidth")), readFloat(attribute(atts, "tileheight")));
    m_pTilesets->addObject(tileset.get());
    return true;
}

void CCTMXMapInfo::startExternalTileset(const std::string& source, const char** atts)
{
    // One level only: a tileset file naming further files could nest without end.
    if (m_bInExternalTileset) {
        refuse("tileset", "an external tileset names another file, \"" + source + "\"");
        return;
    }
    std::string path = resolveNameInMap(source, "tileset");
    if (path.empty())
        return;
    // Paths are compared and cached in their full form, so the self-reference check and the cache
    // both work on one spelling.
    path = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (path == m_sTMXFileName) {
        refuse("tileset", "\"" + source + "\" names the map itself");
        return;
    }
    const unsigned int firstGid = static_cast<unsigned int>(readInt(attribute(atts, "firstgid")));
    // Each file is parsed once a map, however often the map names it.
    if (m_externalTilesets.count(path) != 0) {
        reuseExternalTileset(path, firstGid);
        return;
    }
    // The map's open elements are moved aside. This lets the external file's root tileset pass
    // inPlace's no-parent rule, and its elements cannot match the map's.
    std::vector<OpenElement> mapElements;
    mapElements.swap(m_openElements);
    m_uCurrentFirstGID = firstGid;
    m_bInExternalTileset = true;
    // The record is created before parsing. A file that fails still leaves an entry with no
    // tileset, so later references do not parse it again.
    m_pReadingExternal = &m_externalTilesets[path];
    // The result is not needed here, because parseXMLFile has already logged any failure.
    parseXMLFile(path.c_str());
    m_pReadingExternal = nullptr;
    m_bInExternalTileset = false;
    // A file that could not be read leaves no first GID for the next inline tileset.
    m_uCurrentFirstGID = 0;
    m_openElements.swap(mapElements);
}

void CCTMXMapInfo::reuseExternalTileset(const std::string& path, unsigned int firstGid)
{
    // The copy is charged 1 + its tile count items, the same budget a fresh parse would spend.
    const ExternalTileset& known = m_externalTilesets[path];
    // A file that gave no tileset has said why once already.
    if (!known.tileset || !spendItems(1 + known.tiles.size()))
        return;
    CCRefPtr<CCTMXTilesetInfo> tileset = CCRefPtr<CCTMXTilesetInfo>::adopt(new CCTMXTilesetInfo());
    const CCTMXTilesetInfo& source = *known.tileset;
    tileset->m_sName = source.m_sName;
    // A reference without a firstgid falls back to the value found inside the file.
    tileset->m_uFirstGid = firstGid != 0 ? firstGid : known.ownFirstGid;
    tileset->m_tTileSize = source.m_tTileSize;
    tileset->m_uSpacing = source.m_uSpacing;
    tileset->m_uMargin = source.m_uMargin;
    tileset->m_sSourceImage = source.m_sSourceImage;
    tileset->m_sImageName = source.m_sImageName;
    m_pTilesets->addObject(tileset.get());
    for (const auto& tile : known.tiles) {
        // Each reference gets its own copies of the dictionaries. Example: firstgid 201 and tile
        // id 3 put the properties at GID 204.
        CCRefPtr<CCDictionary> properties = CCRefPtr<CCDictionary>::adopt(static_cast<CCDictionary*>(tile.second->copy()));
        m_pTileProperties->setObject(properties.get(), static_cast<long>(tileset->m_uFirstGid + tile.first));
    }
}

void CCTMXMapInfo::startData(const char** atts)
{
    // Each data element describes its own encoding.
    m_nLayerAttribs = TMXLayerAttribNone;
    m_bUnknownCompression = false;
    m_bStoringCharacters = false;
    m_bDataHasElements = false;
    m_sCurrentString.clear();
    // For non-Base64 data the text is not stored. decodeLayerData then refuses the layer.
    if (std::strcmp(attribute(atts, "encoding"), "base64") != 0)
        return;
    m_nLayerAttribs |= TMXLayerAttribBase64;
    m_bStoringCharacters = true;
    const std::string compression = attribute(atts, "compression");
    if (compression == "gzip")
        m_nLayerAttribs |= TMXLayerAttribGzip;
    else if (compression == "zlib")
        m_nLayerAttribs |= TMXLayerAttribZlib;
    else if (!compression.empty())
        m_bUnknownCompression = true;
}

void CCTMXMapInfo::decodeLayerData()
{
    // Data is accepted only under an accepted layer, so the last layer is the one this data
    // belongs to.
    CCTMXLayerInfo* layer = static_cast<CCTMXLayerInfo*>(m_pLayers->lastObject());
    m_bStoringCharacters = false;
    std::string text;
    // The swap also empties the shared buffer for the next data element.
    text.swap(m_sCurrentString);
    const std::string what = "layer \"" + layer->m_sName + "\"";
    const bool hasElements = m_bDataHasElements;
    m_bDataHasElements = false;
    // The checks run in order, and the first failure leaves the layer with no tile array. A null
    // array marks refused data.
    if (hasElements) {
        refuse(what.c_str(), "data holds elements (chunks or XML tiles), which are not supported");
        return;
    }

    if (!(m_nLayerAttribs & TMXLayerAttribBase64)) {
        refuse(what.c_str(), "data is not Base64");
        return;
    }
    if (m_bUnknownCompression) {
        refuse(what.c_str(), "data compression is neither gzip nor zlib");
        return;
    }
    uint64_t cells = 0;
    // Example: a 30 x 20 layer needs 600 cells, or 2400 bytes. A zero area, a fractional size, or
    // Base64 text longer than base64Decode's unsigned int length is refused.
    if (!wholeLayerSize(layer->m_tLayerSize, cells) || cells == 0 || cells * 4 > ZipUtils::getMaxInflatedLength() ||
        text.size() > UINT_MAX) {
        refuse(what.c_str(), "size is not a usable number of tiles");
        return;
    }
    // The cell budget is shared by all layers of the map and is charged only when a layer's tiles
    // are actually stored.
    if (cells > m_uCellsLeft) {
        refuse(what.c_str(), "the map's layers together hold more than " +
                                 std::to_string(ZipUtils::getMaxInflatedLength() / 4) + " tiles");
        return;
    }
    const unsigned int expected = static_cast<unsigned int>(cells * 4);

    unsigned char* bytes = nullptr;
    unsigned int length = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<unsigned int>(text.size()), &bytes);
    if (!bytes) {
        refuse(what.c_str(), "data is not valid Base64");
        return;
    }
    if (m_nLayerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        unsigned char* inflated = nullptr;
        // Inflating stops where the layer's size says the data ends.
        length = ZipUtils::ccInflateMemoryAtMost(bytes, length, &inflated, expected);
        delete[] bytes;
        bytes = inflated;
        if (!bytes) {
            refuse(what.c_str(), "data does not inflate to the " + std::to_string(expected) + " bytes its size needs");
            return;
        }
    }
    // The byte count must match exactly. Example: 2396 bytes for a 600-cell layer is refused
    // rather than padded.
    if (length != expected) {
        delete[] bytes;
        refuse(what.c_str(),
               "data holds " + std::to_string(length) + " bytes where its size needs " + std::to_string(expected));
        return;
    }
    // If the nothrow allocation fails, the layer is refused and its cell budget is not charged.
    uint32_t* tiles = new (std::nothrow) uint32_t[cells];
    if (tiles) {
        m_uCellsLeft -= cells;
        // GIDs are stored little-endian whatever the machine.
        for (uint64_t i = 0; i < cells; ++i) {
            const unsigned char* p = bytes + i * 4;
            // Example: bytes 01 02 00 00 give GID 0x0201, which is 513.
            tiles[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
        layer->adoptTiles(tiles);
    } else {
        refuse(what.c_str(), "no memory for its tiles");
    }
    delete[] bytes;
}

void CCTMXMapInfo::startObject(const char** atts)
{
    CCTMXObjectGroup* group = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject());
    CCRefPtr<CCDictionary> object = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    // Each attribute is stored as its raw text, and a missing one is stored as "".
    for (const char* key : {"name", "type", "width", "height", "gid"})
        setString(object.get(), key, attribute(atts, key));

    const CCPoint offset = group->getPositionOffset();
    // The sum is done in long long so that the int attribute plus the pixel offset cannot overflow
    // before it is saturated.
    const long long x = static_cast<long long>(readInt(attribute(atts, "x"))) + ccSaturatedInt(double(offset.x));
    setString(object.get(), "x", std::to_string(saturateToInt(x)));

    // TMX measures y down from the top edge to the object's top; ours runs up from the
    // bottom edge of the map to the object's bottom edge.
    const long long mapHeight = ccSaturatedInt(double(m_tMapSize.height * m_tTileSize.height));
    const long long top = static_cast<long long>(readInt(attribute(atts, "y"))) + ccSaturatedInt(double(offset.y));
    const long long y = mapHeight - top - readInt(attribute(atts, "height"));
    setString(object.get(), "y", std::to_string(saturateToInt(y)));

    group->getObjects()->addObject(object.get());
}

void CCTMXMapInfo::startPolygon(const char** atts)
{
    CCTMXObjectGroup* group = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject());
    // Polygon is accepted only under an accepted object, so the last object of the last group is
    // its owner.
    CCDictionary* object = static_cast<CCDictionary*>(group->getObjects()->lastObject());
    const CCPoint offset = group->getPositionOffset();
    const int offsetX = ccSaturatedInt(double(offset.x));
    const int offsetY = ccSaturatedInt(double(offset.y));

    const std::string text = attribute(atts, "points");
    // Example: "0,0 32,0 32,32" has two spaces, giving 3 points. "0,0 32,0 " ends in a space,
    // giving 2. The budget is charged before any point is built.
    const size_t count =
        text.empty() ? 0 : static_cast<size_t>(std::count(text.begin(), text.end(), ' ')) + (text.back() == ' ' ? 0 : 1);
    if (!spendItems(count))
        return;
    CCRefPtr<CCArray> points = CCRefPtr<CCArray>::adopt(new CCArray());
    size_t start = 0;
    // One point per space-separated piece, empty pieces included, none after a
    // trailing space.
    while (!text.empty() && start < text.size() + (text.back() == ' ' ? 0 : 1)) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        // A piece without digits before its comma gets no x. A piece without a comma gets no y. In
        // "1,2,3" the y is "2" and the rest is ignored.
        const std::string piece = text.substr(start, end - start);
        CCRefPtr<CCDictionary> point = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
        const size_t comma = piece.find(',');
        const std::string xText = piece.substr(0, comma);
        if (!xText.empty())
            setString(point.get(), "x",
                      std::to_string(saturateToInt(static_cast<long long>(readInt(xText.c_str())) + offsetX)));
        if (comma != std::string::npos) {
            const size_t next = piece.find(',', comma + 1);
            const std::string yText =
                piece.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
            if (!yText.empty())
                setString(point.get(), "y",
                          std::to_string(saturateToInt(static_cast<long long>(readInt(yText.c_str())) + offsetY)));
        }
        // An empty piece, for example between two spaces, still adds a point, one with neither
        // key.
        points->addObject(point.get());
        start = end + 1;
    }
    object->setObject(points.get(), std::string("points"));
}

void CCTMXMapInfo::startProperty(const char** atts)
{
    // The owner is the element holding this property's properties element.
    const Element owner = m_openElements[m_openElements.size() - 2].kind;
    CCDictionary* target = nullptr;
    switch (owner) {
    case Element::Map:
        target = m_pProperties.get();
        break;
    case Element::Layer:
        target = static_cast<CCTMXLayerInfo*>(m_pLayers->lastObject())->getProperties();
        break;
    case Element::ObjectGroup:
        target = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject())->getProperties();
        break;
    case Element::Object: {
        CCTMXObjectGroup* group = static_cast<CCTMXObjectGroup*>(m_pObjectGroups->lastObject());
        target = static_cast<CCDictionary*>(group->getObjects()->lastObject());
        break;
    }
    case Element::Tile:
        // Tile properties go to the dictionary that startKnownElement created for the current
        // tile's GID.
        target = static_cast<CCDictionary*>(m_pTileProperties->objectForKey(static_cast<long>(m_uParentGID)));
        break;
    default:
        break;
    }
    // Only the five owners that inPlace allows set a target. Any other owner leaves the property
    // unstored.
    if (target)
        setString(target, attribute(atts, "name"), attribute(atts, "value"));
}

// The size getters return references into this object, which stay valid only while the object
// lives.
int CCTMXMapInfo::getOrientation() { return m_nOrientation; }
void CCTMXMapInfo::setOrientation(int orientation) { m_nOrientation = orientation; }
const CCSize& CCTMXMapInfo::getMapSize() { return m_tMapSize; }
void CCTMXMapInfo::setMapSize(const CCSize& mapSize) { m_tMapSize = mapSize; }
const CCSize& CCTMXMapInfo::getTileSize() { return m_tTileSize; }
void CCTMXMapInfo::setTileSize(const CCSize& tileSize) { m_tTileSize = tileSize; }
CCArray* CCTMXMapInfo::getLayers() { return m_pLayers.get(); }
void CCTMXMapInfo::setLayers(CCArray* layers) { m_pLayers.reset(layers); }
CCArray* CCTMXMapInfo::getTilesets() { return m_pTilesets.get(); }
void CCTMXMapInfo::setTilesets(CCArray* tilesets) { m_pTilesets.reset(tilesets); }
CCArray* CCTMXMapInfo::getObjectGroups() { return m_pObjectGroups.get(); }
void CCTMXMapInfo::setObjectGroups(CCArray* objectGroups) { m_pObjectGroups.reset(objectGroups); }
int CCTMXMapInfo::getParentElement() { return m_nParentElement; }
void CCTMXMapInfo::setParentElement(int parentElement) { m_nParentElement = parentElement; }
unsigned int CCTMXMapInfo::getParentGID() { return m_uParentGID; }
void CCTMXMapInfo::setParentGID(unsigned int gid) { m_uParentGID = gid; }
int CCTMXMapInfo::getLayerAttribs() { return m_nLayerAttribs; }
void CCTMXMapInfo::setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
bool CCTMXMapInfo::getStoringCharacters() { return m_bStoringCharacters; }
void CCTMXMapInfo::setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
CCDictionary* CCTMXMapInfo::getProperties() { return m_pProperties.get(); }
void CCTMXMapInfo::setProperties(CCDictionary* properties) { m_pProperties.reset(properties); }
CCDictionary* CCTMXMapInfo::getTileProperties() { return m_pTileProperties.get(); }

} // namespace cc
