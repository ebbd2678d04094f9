/*
 * Cuts a tileset image into a grid of tiles. tilesAlong counts the whole tiles along one side from
 * the image side, tile side, spacing and margin. columns and tileCount build on it, and rectForGID
 * turns a GID into the pixel rectangle of its grid cell, row by row from the top left.
 */
#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"

namespace cc {

CCTMXTilesetInfo::CCTMXTilesetInfo() : m_uFirstGid(0), m_uSpacing(0), m_uMargin(0) {}

CCTMXTilesetInfo::~CCTMXTilesetInfo() {}

namespace {

// Whole tiles along one side of the image; NaN, a non-positive step and huge values
// all answer 0.
unsigned int tilesAlong(float imageSide, float tileSide, unsigned int spacing, unsigned int margin)
{
    const float step = tileSide + static_cast<float>(spacing);
    // The spacing is added once because the last tile has no gap after it: a 100 px side, 32 px
    // tiles, spacing 2 and margin 1 give (2 + 98) / 34 = 2.94, so 2 tiles.
    const float tiles = (static_cast<float>(spacing) + (imageSide - static_cast<float>(margin * 2))) / step;
    // Written as negated comparisons so that a NaN fails each test and answers 0.
    if (!(step > 0.0f) || !(tiles >= 1.0f) || !(tiles < 2147483648.0f))
        return 0;
    return static_cast<unsigned int>(static_cast<int>(tiles));
}

} // namespace

unsigned int CCTMXTilesetInfo::columns() const
{
    return tilesAlong(m_tImageSize.width, m_tTileSize.width, m_uSpacing, m_uMargin);
}

unsigned int CCTMXTilesetInfo::tileCount() const
{
    const unsigned long long count = static_cast<unsigned long long>(columns()) *
                                     tilesAlong(m_tImageSize.height, m_tTileSize.height, m_uSpacing, m_uMargin);
    // The product of two sides can pass 32 bits, so it is clamped to the largest unsigned value.
    return count > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(count);
}

CCRect CCTMXTilesetInfo::rectForGID(unsigned int gid)
{
    const unsigned int columns = this->columns();
    if (columns == 0)
        return CCRectZero;
    // Ids count from the tileset's first GID: with 8 columns, local id 10 is column 2 of row 1.
    const unsigned int local = (gid & kCCTMXTileIdMask) - m_uFirstGid;
    CCRect rect;
    rect.size = m_tTileSize;
    rect.origin.x = static_cast<float>(m_uMargin) +
                    static_cast<float>(local % columns) * (m_tTileSize.width + static_cast<float>(m_uSpacing));
    rect.origin.y = static_cast<float>(m_uMargin) +
                    static_cast<float>(local / columns) * (m_tTileSize.height + static_cast<float>(m_uSpacing));
    return rect;
}

} // namespace cc
