/*
 * Drives one sheet through the cache's own steps. The first call reads the property list, later
 * calls make its texture slice by slice, and the last call adds the frames and drops the copies it
 * held.
 */
#include "sprite_nodes/CCSpriteSheetLoad.h"

#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCWorkSlice.h"
#include "support/ccLog.h"
#include "textures/CCTextureLoad.h"

namespace cc {

struct CCSpriteSheetLoad::Sheet {
    std::vector<CCSpriteFrameCache::SheetEntry> entries;
    std::string texturePath;
};

CCSpriteSheetLoad::CCSpriteSheetLoad(const std::string& plist) : m_plist(plist) {}

CCSpriteSheetLoad::~CCSpriteSheetLoad() {}

bool CCSpriteSheetLoad::resume(const CCWorkSlice& slice)
{
    if (m_finished)
        return true;
    // The refusal lines of this call, from the sheet and from its texture, are capped together.
    CCRefusalCap cap(m_plist);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    if (!m_sheet) {
        const CCSpriteFrameCache::ReadSheet* read = cache->readSheetFile(m_plist.c_str());
        // The sheet is loaded already or cannot be used, and readSheetFile has logged why, so
        // there is nothing left to do.
        if (!read) {
            m_finished = true;
            return true;
        }
        // Copied: the cache may read the sheet again before its texture is made.
        m_sheet.reset(new Sheet{read->entries, read->texturePath});
        m_texture.reset(new CCTextureLoad(m_sheet->texturePath));
    }
    // The slice ran out before the texture was made, so the copy and the texture load stay for the
    // next call.
    if (!m_texture->resume(slice))
        return false;
    cache->addSheetFrames(m_plist.c_str(), m_sheet->entries, m_sheet->texturePath, m_texture->texture());
    m_sheet.reset();
    m_texture.reset();
    m_finished = true;
    return true;
}

} // namespace cc
