/*
 * Holds one parsed map layer and frees its tile array on destruction, but only while the layer
 * still owns that array.
 */
#include "tilemap_parallax_nodes/CCTMXLayerInfo.h"

namespace cc {

CCTMXLayerInfo::CCTMXLayerInfo()
    : m_pProperties(CCRefPtr<CCDictionary>::adopt(new CCDictionary())),
      m_pTiles(nullptr),
      m_bVisible(true),
      m_cOpacity(255),
      m_bOwnTiles(true)
{
}

CCTMXLayerInfo::~CCTMXLayerInfo()
{
    if (m_bOwnTiles)
        delete[] m_pTiles;
}

CCDictionary* CCTMXLayerInfo::getProperties() { return m_pProperties.get(); }

void CCTMXLayerInfo::setProperties(CCDictionary* properties) { m_pProperties.reset(properties); }

void CCTMXLayerInfo::adoptTiles(uint32_t* tiles)
{
    // Adopting the pointer already held must not free it, or the layer would be left with a
    // dangling array.
    if (m_bOwnTiles && m_pTiles != tiles)
        delete[] m_pTiles;
    m_pTiles = tiles;
    m_bOwnTiles = true;
}

} // namespace cc
