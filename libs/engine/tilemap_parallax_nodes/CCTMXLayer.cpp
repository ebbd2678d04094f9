/*
 * Builds one tile layer of a map as a sprite batch node over its tileset's image and answers
 * questions about its cells. initWithTilesetInfo sizes the atlas, takes over the layer info's tile
 * array and copies the map's tile size, orientation and offset. setupTiles then walks the cells
 * row by row, pointing one reused sprite at each drawable tile's rect, position, depth and flips
 * in turn and copying it into the next quad. m_atlasIndexArray records which cell each quad shows,
 * so removeChild can empty the right cell.
 */
#include "tilemap_parallax_nodes/CCTMXLayer.h"

#include <cmath>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace cc {
namespace {

float contentScaleFactor() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

// Pixel values become points by dividing by the content scale; at scale 2 the pixel point (64, 32)
// becomes (32, 16).
CCPoint toPoints(const CCPoint& pixels)
{
    const float scale = contentScaleFactor();
    return CCPoint(pixels.x / scale, pixels.y / scale);
}

} // namespace

CCTMXLayer::CCTMXLayer()
    : m_pTiles(nullptr),
      m_uLayerOrientation(CCTMXOrientationOrtho),
      m_cOpacity(255),
      m_nVertexZvalue(0),
      m_bUseAutomaticVertexZ(false)
{
}

// The layer owns the tile array once init has taken it, and delete[] on the null left by the
// constructor does nothing.
CCTMXLayer::~CCTMXLayer() { delete[] m_pTiles; }

CCTMXLayer* CCTMXLayer::create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    CCTMXLayer* layer = new CCTMXLayer();
    if (layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    // Init failed, so the only reference is dropped and the caller gets null.
    layer->release();
    return nullptr;
}

bool CCTMXLayer::initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    // A null tilesetInfo is allowed (an all-empty layer), but layer and map info are required.
    if (!layerInfo || !mapInfo)
        return false;
    const CCSize layerSize = layerInfo->m_tLayerSize;
    const float cells = layerSize.width * layerSize.height;
    CCTexture2D* texture = nullptr;
    if (tilesetInfo) {
        texture = CCTextureCache::sharedTextureCache()->addImage(tilesetInfo->m_sSourceImage.c_str());
        if (!texture)
            CCLogRefusal(mapInfo->getTMXFileName(), "layer \"%s\": tileset image \"%s\" cannot be loaded",
                         layerInfo->m_sName.c_str(),
                         (tilesetInfo->m_sSourceImage.empty() ? tilesetInfo->m_sImageName : tilesetInfo->m_sSourceImage).c_str());
    }
    // Without an image the layer still answers for its cells; it just draws nothing.
    if (!texture)
        texture = static_cast<CCTexture2D*>((new CCTexture2D())->autorelease());

    // 16-bit indices bound an atlas; a larger layer grows up to that bound.
    const float wanted = cells * 0.35f + 1.0f;
    // A 100 by 100 layer wants 10000 * 0.35 + 1 = 3501 quads; NaN or anything below 1 gives 1, and
    // anything at or past kMaxQuads is capped there.
    unsigned int capacity = CCTextureAtlas::kMaxQuads;
    if (!(wanted >= 1.0f))
        capacity = 1;
    else if (wanted < static_cast<float>(CCTextureAtlas::kMaxQuads))
        capacity = static_cast<unsigned int>(wanted);
    // Fails before any member is set, so a failed init leaves the defaults from the constructor.
    if (!CCSpriteBatchNode::initWithTexture(texture, capacity))
        return false;

    m_sLayerName = layerInfo->m_sName;
    m_sMapFile = mapInfo->getTMXFileName();
    m_tLayerSize = layerSize;
    m_pTiles = layerInfo->m_pTiles;
    m_cOpacity = layerInfo->m_cOpacity;
    m_pProperties.reset(CCDictionary::createWithDictionary(layerInfo->getProperties()));

    m_pTileSet.reset(tilesetInfo);
    m_tMapTileSize = mapInfo->getTileSize();
    // Orientation and tile size must be stored before calculateLayerOffset reads them two lines
    // down.
    m_uLayerOrientation = static_cast<unsigned int>(mapInfo->getOrientation());

    setPosition(toPoints(calculateLayerOffset(layerInfo->m_tOffset)));
    m_atlasIndexArray.clear();
    m_atlasIndexArray.reserve(capacity);
    const float scale = contentScaleFactor();
    // A 10 by 8 layer of 32 by 32 pixel tiles at scale 2 is 160 by 128 points.
    setContentSize(
        CCSize(layerSize.width * m_tMapTileSize.width / scale, layerSize.height * m_tMapTileSize.height / scale));
    m_bUseAutomaticVertexZ = false;
    m_nVertexZvalue = 0;
    return true;
}

void CCTMXLayer::setupTiles()
{
    CCTexture2D* texture = getTexture();
    // A texture with zero width (as when the tileset image could not be loaded) makes no quads.
    const bool drawable = m_pTileSet && m_pTiles && texture && texture->getPixelsWide() > 0;
    if (drawable) {
        m_pTileSet->m_tImageSize = texture->getContentSizeInPixels();
        // Neighbouring tiles of the image must not bleed into each other.
        texture->setAliasTexParameters();
    }
    // Runs even when nothing is drawn, so the cc_vertexz property still takes effect.
    parseInternalProperties();
    if (!drawable)
        return;

    const unsigned int firstGid = m_pTileSet->m_uFirstGid;
    const unsigned int tileCount = m_pTileSet->tileCount();
    unsigned int foreign = 0;
    bool full = false;
    for (unsigned int y = 0; y < static_cast<unsigned int>(m_tLayerSize.height) && !full; ++y) {
        for (unsigned int x = 0; x < static_cast<unsigned int>(m_tLayerSize.width); ++x) {
            // Cells are row-major: (x, y) lives at x + y * width.
            const uint32_t gid = m_pTiles[x + static_cast<size_t>(y) * static_cast<unsigned int>(m_tLayerSize.width)];
            if (gid == 0)
                continue;
            // One image serves the layer: a tile of another tileset, or beyond this
            // one's image, would show the wrong picture.
            const uint32_t id = gid & kCCTMXTileIdMask;
            // With firstGid 10 and 20 tiles, ids 10 to 29 are drawn; 9 or 30 are counted as
            // foreign. The subtraction cannot wrap because id >= firstGid has been checked.
            if (id < firstGid || id - firstGid >= tileCount) {
                ++foreign;
                continue;
            }
            if (m_atlasIndexArray.size() >= CCTextureAtlas::kMaxQuads) {
                CCLogRefusal(m_sMapFile, "layer \"%s\": more than %u tiles; the rest are not drawn",
                             m_sLayerName.c_str(), CCTextureAtlas::kMaxQuads);
                // The flag also ends the outer loop, so the refusal is logged once.
                full = true;
                break;
            }
            // The full gid, flag bits included, is passed so that setupTileSprite can apply its
            // flips.
            appendTileForGID(gid, CCPoint(static_cast<float>(x), static_cast<float>(y)));
        }
    }
    if (foreign > 0)
        CCLogRefusal(m_sMapFile,
                     "layer \"%s\": %u cells hold tiles that are not in its tileset \"%s\" and are not drawn",
                     m_sLayerName.c_str(), foreign, m_pTileSet->m_sName.c_str());
}

void CCTMXLayer::parseInternalProperties()
{
    CCString* vertexZ = propertyNamed("cc_vertexz");
    if (!vertexZ)
        return;
    if (std::string(vertexZ->getCString()) == "automatic") {
        m_bUseAutomaticVertexZ = true;
        CCString* alphaFunc = propertyNamed("cc_alpha_func");
        // Without cc_alpha_func the alpha-test threshold is 0.
        const float alphaValue = alphaFunc ? alphaFunc->floatValue() : 0.0f;
        CCGLProgram* program =
            CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        setShaderProgram(program);
        if (program) {
            const GLint location = glGetUniformLocation(program->getProgram(), kCCUniformAlphaTestValue);
            // A GL uniform is set on the program in use, so the program is bound first.
            program->use();
            program->setUniformLocationWith1f(location, alphaValue);
        }
    } else {
        // Any value other than "automatic" is read as one fixed z for every tile.
        m_nVertexZvalue = vertexZ->intValue();
    }
}

CCSprite* CCTMXLayer::appendTileForGID(unsigned int gid, const CCPoint& pos)
{
    const CCRect pixels = m_pTileSet->rectForGID(gid);
    const float scale = contentScaleFactor();
    const CCRect rect(pixels.origin.x / scale, pixels.origin.y / scale, pixels.size.width / scale,
                      pixels.size.height / scale);
    CCSprite* tile = reusedTileWithRect(rect);
    setupTileSprite(tile, pos, gid);
    // Quads are appended, so the new quad's index is the current count.
    const unsigned int index = static_cast<unsigned int>(m_atlasIndexArray.size());
    insertQuadFromSprite(tile, index);
    // Records the cell this quad shows, in the same order as the quads.
    m_atlasIndexArray.push_back(static_cast<unsigned int>(pos.x + pos.y * m_tLayerSize.width));
    return tile;
}

CCSprite* CCTMXLayer::reusedTileWithRect(CCRect rect)
{
    if (!m_pReusedTile) {
        m_pReusedTile = CCRefPtr<CCSprite>::adopt(new CCSprite());
        m_pReusedTile->initWithTexture(getTexture(), rect, false);
    } else {
        // Detached while its rect changes, then attached to this layer again below.
        m_pReusedTile->setBatchNode(nullptr);
        m_pReusedTile->setTextureRect(rect, false, rect.size);
    }
    m_pReusedTile->setBatchNode(this);
    return m_pReusedTile.get();
}

void CCTMXLayer::setupTileSprite(CCSprite* sprite, CCPoint pos, unsigned int gid)
{
    const CCPoint position = positionAt(pos);
    sprite->setPosition(position);
    sprite->setVertexZ(static_cast<float>(vertexZForPos(pos)));
    sprite->setAnchorPoint(CCPointZero);
    sprite->setOpacity(m_cOpacity);
    // The sprite is reused, so the previous cell's flips and rotation are cleared first.
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);

    const bool horizontal = (gid & kCCTMXTileHorizontalFlag) != 0;
    const bool vertical = (gid & kCCTMXTileVerticalFlag) != 0;
    if (gid & kCCTMXTileDiagonalFlag) {
        // A diagonal flip is a quarter turn about the centre, mirrored when both or
        // neither of the other flags are set.
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        const CCSize& size = sprite->getContentSize();
        // Width and height swap here because the sprite is turned a quarter, keeping its centre
        // over the cell. With only diagonal and horizontal set it turns 90 degrees unmirrored;
        // with diagonal alone it turns 270 degrees and is mirrored.
        sprite->setPosition(CCPoint(position.x + size.height / 2, position.y + size.width / 2));
        sprite->setRotation(horizontal ? 90.0f : 270.0f);
        sprite->setFlipX(horizontal == vertical);
    } else {
        if (horizontal)
            sprite->setFlipX(true);
        if (vertical)
            sprite->setFlipY(true);
    }
}

CCPoint CCTMXLayer::positionAt(const CCPoint& pos)
{
    switch (m_uLayerOrientation) {
    case CCTMXOrientationOrtho:
        return positionForOrthoAt(pos);
    case CCTMXOrientationIso:
        return positionForIsoAt(pos);
    case CCTMXOrientationHex:
        return positionForHexAt(pos);
    // An unknown orientation puts every tile at the origin.
    default:
        return CCPointZero;
    }
}

CCPoint CCTMXLayer::positionForOrthoAt(const CCPoint& pos)
{
    // Row 0 is the top: in a 10-row layer of 32-pixel tiles, row 0 sits at y 288 pixels and row 9
    // at y 0.
    return toPoints(CCPoint(pos.x * m_tMapTileSize.width, m_tMapTileSize.height * (m_tLayerSize.height - pos.y - 1)));
}

CCPoint CCTMXLayer::positionForIsoAt(const CCPoint& pos)
{
    // In a 10 by 10 layer of 64 by 32 pixel tiles, cell (0, 0) lands at (288, 288) pixels, the top
    // corner of the diamond.
    return toPoints(CCPoint(m_tMapTileSize.width / 2 * (m_tLayerSize.width + pos.x - pos.y - 1),
                            m_tMapTileSize.height / 2 * (m_tLayerSize.height * 2 - pos.x - pos.y - 2)));
}

CCPoint CCTMXLayer::positionForHexAt(const CCPoint& pos)
{
    // Odd columns sit half a tile lower.
    const float diffY = static_cast<int>(pos.x) % 2 == 1 ? -m_tMapTileSize.height / 2 : 0.0f;
    // Columns overlap by a quarter tile; with 32-pixel tiles, column 1 sits 16 pixels lower.
    return toPoints(CCPoint(pos.x * m_tMapTileSize.width * 3 / 4,
                            (m_tLayerSize.height - pos.y - 1) * m_tMapTileSize.height + diffY));
}

CCPoint CCTMXLayer::calculateLayerOffset(const CCPoint& offset)
{
    switch (m_uLayerOrientation) {
    case CCTMXOrientationOrtho:
        // The offset is scaled by the tile size; y is negated because the offset's y runs
        // downwards and the node's upwards.
        return CCPoint(offset.x * m_tMapTileSize.width, -(m_tMapTileSize.height * offset.y));
    case CCTMXOrientationIso:
        return CCPoint((offset.x - offset.y) * m_tMapTileSize.width / 2,
                       (-offset.x - offset.y) * m_tMapTileSize.height / 2);
    default:
        // Hex layers get no offset.
        return CCPointZero;
    }
}

int CCTMXLayer::vertexZForPos(const CCPoint& pos)
{
    if (!m_bUseAutomaticVertexZ)
        return m_nVertexZvalue;
    switch (m_uLayerOrientation) {
    case CCTMXOrientationOrtho:
        // In a 10-row layer, row 0 gets -10 and row 9 gets -1, so lower rows are drawn in front.
        return static_cast<int>(-(m_tLayerSize.height - pos.y));
    case CCTMXOrientationIso: {
        const float maxVal = static_cast<float>(static_cast<unsigned int>(m_tLayerSize.width + m_tLayerSize.height));
        // In a 10 by 10 layer, cell (0, 0) gets -20 and cell (9, 9) gets -2.
        return static_cast<int>(-(maxVal - (pos.x + pos.y)));
    }
    default:
        return 0;
    }
}

unsigned int CCTMXLayer::tileGIDAt(const CCPoint& pos)
{
    const float x = std::floor(pos.x);
    const float y = std::floor(pos.y);
    // Floored first, so (2.7, 3.2) reads cell (2, 3); the negated tests also reject NaN.
    if (!m_pTiles || !(x >= 0.0f && x < m_tLayerSize.width) || !(y >= 0.0f && y < m_tLayerSize.height))
        return 0;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_tLayerSize.width);
    return m_pTiles[index] & kCCTMXTileIdMask;
}

CCString* CCTMXLayer::propertyNamed(const char* propertyName)
{
    if (!m_pProperties || !propertyName)
        return nullptr;
    // dynamic_cast makes a property that is not a string read as absent.
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(propertyName)));
}

void CCTMXLayer::addChild(CCNode*, int, int) {}

void CCTMXLayer::removeChild(CCNode* child, bool)
{
    // The only tile sprite is the reused one, while its quad is in this layer.
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    // Only the reused sprite, while it is attached to this layer, stands for a quad here.
    if (!sprite || sprite != m_pReusedTile.get() || sprite->getBatchNode() != this)
        return;
    const unsigned int atlasIndex = sprite->getAtlasIndex();
    if (atlasIndex >= m_atlasIndexArray.size())
        return;
    // Emptying the cell makes tileGIDAt answer 0 for it from now on.
    m_pTiles[m_atlasIndexArray[atlasIndex]] = 0;
    // Erasing keeps the remaining entries in atlas order.
    m_atlasIndexArray.erase(m_atlasIndexArray.begin() + atlasIndex);
    // The tile sprite is no child, so only its quad goes.
    removeSpriteFromAtlas(sprite);
}

const CCSize& CCTMXLayer::getLayerSize() { return m_tLayerSize; }
void CCTMXLayer::setLayerSize(const CCSize& size) { m_tLayerSize = size; }
const CCSize& CCTMXLayer::getMapTileSize() { return m_tMapTileSize; }
void CCTMXLayer::setMapTileSize(const CCSize& size) { m_tMapTileSize = size; }
uint32_t* CCTMXLayer::getTiles() { return m_pTiles; }
// The destructor delete[]s whatever array is held at the end, so a new array must come from new[].
void CCTMXLayer::setTiles(uint32_t* tiles) { m_pTiles = tiles; }
CCTMXTilesetInfo* CCTMXLayer::getTileSet() { return m_pTileSet.get(); }
void CCTMXLayer::setTileSet(CCTMXTilesetInfo* tileset) { m_pTileSet.reset(tileset); }
unsigned int CCTMXLayer::getLayerOrientation() { return m_uLayerOrientation; }
void CCTMXLayer::setLayerOrientation(unsigned int orientation) { m_uLayerOrientation = orientation; }
CCDictionary* CCTMXLayer::getProperties() { return m_pProperties.get(); }
void CCTMXLayer::setProperties(CCDictionary* properties) { m_pProperties.reset(properties); }

} // namespace cc
