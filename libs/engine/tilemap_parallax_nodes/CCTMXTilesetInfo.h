#pragma once

#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cc {

// Flag bits of a global tile id (GID); the low 29 bits are the tile id proper, 0 for
// an empty cell. Mask the flags off before comparing or looking up a tile id.
enum : unsigned int {
    kCCTMXTileHorizontalFlag = 0x80000000u,
    kCCTMXTileVerticalFlag = 0x40000000u,
    kCCTMXTileDiagonalFlag = 0x20000000u,
    kCCTMXTileFlagsMask = 0xE0000000u,
    kCCTMXTileIdMask = 0x1FFFFFFFu,
};

// One tileset of a map: the geometry of its image, cut into tiles. Sizes in pixels.
class CCTMXTilesetInfo : public CCObject {
public:
    CCTMXTilesetInfo();
    ~CCTMXTilesetInfo() override;

    // The tile's rectangle in pixels of the image, y downwards from the image's top;
    // flag bits are ignored. An image too narrow for one tile gives an empty rectangle.
    CCRect rectForGID(unsigned int gid);
    // Tiles per row of the image, 0 when it holds not even one.
    unsigned int columns() const;
    // Tiles the image holds, so that GIDs from first GID to first GID + tileCount() - 1
    // are this tileset's.
    unsigned int tileCount() const;

    std::string m_sName;
    unsigned int m_uFirstGid;
    CCSize m_tTileSize;
    unsigned int m_uSpacing;
    unsigned int m_uMargin;
    std::string m_sSourceImage;
    // The image as the map named it, for log lines when it was refused.
    std::string m_sImageName;
    // Not read from the file: the tile layer sets it from its texture.
    CCSize m_tImageSize;
};

} // namespace cc
