#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"

namespace cc {

CCTMXTilesetInfo::CCTMXTilesetInfo() : m_uFirstGid(0), m_uSpacing(0), m_uMargin(0) {}

CCTMXTilesetInfo::~CCTMXTilesetInfo() {}

unsigned int CCTMXTilesetInfo::columns() const
{
    const float step = m_tTileSize.width + static_cast<float>(m_uSpacing);
    const float span = static_cast<float>(m_uSpacing) + (m_tImageSize.width - static_cast<float>(m_uMargin * 2));
    const float columns = span / step;
    // Written so that NaN, a non-positive step and huge values all answer 0.
    if (!(step > 0.0f) || !(columns >= 1.0f) || !(columns < 2147483648.0f))
        return 0;
    return static_cast<unsigned int>(static_cast<int>(columns));
}

CCRect CCTMXTilesetInfo::rectForGID(unsigned int gid)
{
    const unsigned int columns = this->columns();
    if (columns == 0)
        return CCRectZero;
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
