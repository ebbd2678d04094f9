#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

// One tile layer of a map as read from the file.
class CCTMXLayerInfo : public CCObject {
public:
    CCTMXLayerInfo();
    ~CCTMXLayerInfo() override;

    // Name -> CCString. The setter retains the new dictionary and releases the old.
    virtual CCDictionary* getProperties();
    virtual void setProperties(CCDictionary* properties);

    // Takes over a tile array made with new[] (freeing one held before) and sets the
    // owns-tiles flag.
    void adoptTiles(uint32_t* tiles);

    CCRefPtr<CCDictionary> m_pProperties;
    std::string m_sName;
    // In tiles. When a tile array is present its width and height are whole numbers
    // and it holds exactly width x height entries.
    CCSize m_tLayerSize;
    // Row-major GIDs, row 0 at the top of the map; null when the data was refused.
    uint32_t* m_pTiles;
    bool m_bVisible;
    unsigned char m_cOpacity;
    // While set the destructor frees the tile array; cleared once a tile layer owns it.
    bool m_bOwnTiles;
    // In tiles.
    CCPoint m_tOffset;

private:
    CCTMXLayerInfo(const CCTMXLayerInfo&) = delete;
    CCTMXLayerInfo& operator=(const CCTMXLayerInfo&) = delete;
};

} // namespace cc
