/*
 * Drives one texture load across calls to resume. The first call resolves the path. Files that are
 * not PVR, cannot be resolved, or are already cached go straight to addImage. Otherwise a
 * CCTexturePVR loader advances a chunk per slice until it is done, and the result is filed in the
 * cache under the full path. finish records the outcome and drops the loader, so later calls
 * return at once.
 */
#include "textures/CCTextureLoad.h"

#include <cctype>

#include "cocoa/CCDictionary.h"
#include "platform/CCFileUtils.h"
#include "support/CCWorkSlice.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/CCTexturePVR.h"

namespace cc {

CCTextureLoad::CCTextureLoad(const std::string& path) : m_path(path) {}

CCTextureLoad::~CCTextureLoad()
{
    if (m_pvr)
        m_pvr->release();
}

bool CCTextureLoad::finish(CCTexture2D* texture)
{
    // The load keeps its own reference to the outcome, which may be null after a failure.
    m_texture = CCRefPtr<CCTexture2D>(texture);
    if (m_pvr) {
        m_pvr->release();
        m_pvr = nullptr;
    }
    m_finished = true;
    return true;
}

bool CCTextureLoad::resume(const CCWorkSlice& slice)
{
    // A finished load does no more work, whatever the slice.
    if (m_finished)
        return true;
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // The loader exists only between the first call and finish, so its absence marks the first
    // call.
    if (!m_pvr) {
        m_fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(m_path);
        std::string lower(m_fullPath);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Everything addImage does in one go, or finds cached, is done here in one call.
        if (m_fullPath.empty() || lower.find(".pvr") == std::string::npos ||
            cache->m_pTextures->objectForKey(m_fullPath))
            return finish(cache->addImage(m_path.c_str()));
        m_pvr = new CCTexturePVR();
        if (!m_pvr->beginLoading(m_fullPath.c_str()))
            return finish(nullptr);
    }
    switch (m_pvr->continueLoading(slice)) {
    case CCTexturePVR::kLoadMore:
        return false;
    case CCTexturePVR::kLoadFailed:
        return finish(nullptr);
    case CCTexturePVR::kLoadDone:
        break;
    }
    // Loaded in one go by someone else meanwhile: theirs stays, this one goes.
    if (CCTexture2D* cached = static_cast<CCTexture2D*>(cache->m_pTextures->objectForKey(m_fullPath)))
        return finish(cached);
    CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    texture->initWithLoadedPVR(m_pvr);
    cache->m_pTextures->setObject(texture.get(), m_fullPath);
    return finish(texture.get());
}

} // namespace cc
