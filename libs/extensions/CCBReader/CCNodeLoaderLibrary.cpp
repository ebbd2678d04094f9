/*
 * Keeps a map from class name to loader and holds one reference on each loader stored in it.
 * registerCCNodeLoader retains a loader only when its name is new, unregisterCCNodeLoader erases
 * the entry before releasing, and purge swaps the whole map out before any release. The destructor
 * purges with release, which balances every retain taken at registration. library() and
 * newDefaultCCNodeLoaderLibrary() return autoreleased libraries, while sharedCCNodeLoaderLibrary()
 * builds one instance that is never autoreleased.
 */
#include "CCBReader/CCNodeLoaderLibrary.h"

#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCLabelBMFontLoader.h"
#include "CCBReader/CCLabelTTFLoader.h"
#include "CCBReader/CCLayerColorLoader.h"
#include "CCBReader/CCLayerGradientLoader.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCMenuItemImageLoader.h"
#include "CCBReader/CCMenuLoader.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCParticleSystemQuadLoader.h"
#include "CCBReader/CCSpriteLoader.h"
#include "GUI/CCControlExtension/CCControlButtonLoader.h"
#include "GUI/CCControlExtension/CCScale9SpriteLoader.h"
#include "GUI/CCScrollView/CCScrollViewLoader.h"

namespace cc {
namespace extension {

CCNodeLoaderLibrary::CCNodeLoaderLibrary() {}

CCNodeLoaderLibrary::~CCNodeLoaderLibrary()
{
    // Releases every loader still registered, balancing the retain taken for each one in
    // registerCCNodeLoader.
    purge(true);
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library()
{
    CCNodeLoaderLibrary* library = new CCNodeLoaderLibrary();
    // The caller gets an autoreleased object and must retain it to keep it past the current pool;
    // newDefaultCCNodeLoaderLibrary returns the same kind of object.
    library->autorelease();
    return library;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary()
{
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::library();
    library->registerDefaultCCNodeLoaders();
    return library;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()
{
    // A function-local static is initialised once, and thread-safely under C++11. It is not
    // autoreleased, so this instance and its loaders live for the rest of the process.
    static CCNodeLoaderLibrary* shared = [] {
        CCNodeLoaderLibrary* library = new CCNodeLoaderLibrary();
        library->registerDefaultCCNodeLoaders();
        return library;
    }();
    return shared;
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders()
{
    // Each name keeps the first loader registered for it, so a custom loader registered earlier
    // under one of these names is not replaced. Each loader() result is autoreleased, and the
    // retain in registerCCNodeLoader is what keeps it alive.
    registerCCNodeLoader("CCNode", CCNodeLoader::loader());
    registerCCNodeLoader("CCLayer", CCLayerLoader::loader());
    registerCCNodeLoader("CCLayerColor", CCLayerColorLoader::loader());
    registerCCNodeLoader("CCLayerGradient", CCLayerGradientLoader::loader());
    registerCCNodeLoader("CCSprite", CCSpriteLoader::loader());
    registerCCNodeLoader("CCLabelBMFont", CCLabelBMFontLoader::loader());
    registerCCNodeLoader("CCLabelTTF", CCLabelTTFLoader::loader());
    registerCCNodeLoader("CCScale9Sprite", CCScale9SpriteLoader::loader());
    registerCCNodeLoader("CCScrollView", CCScrollViewLoader::loader());
    registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    registerCCNodeLoader("CCMenu", CCMenuLoader::loader());
    registerCCNodeLoader("CCMenuItemImage", CCMenuItemImageLoader::loader());
    registerCCNodeLoader("CCControlButton", CCControlButtonLoader::loader());
    registerCCNodeLoader("CCParticleSystemQuad", CCParticleSystemQuadLoader::loader());
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader)
{
    if (!pClassName || !pCCNodeLoader)
        return;
    // emplace leaves an existing key untouched and reports false, so a second "CCSprite" is
    // neither stored nor retained and the first loader stays in place.
    if (m_loaders.emplace(pClassName, pCCNodeLoader).second)
        pCCNodeLoader->retain();
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName)
{
    if (!pClassName)
        return;
    auto found = m_loaders.find(pClassName);
    if (found == m_loaders.end())
        return;
    // The entry is erased before release, so the map never points at a loader that release may
    // already have destroyed.
    CCNodeLoader* loader = found->second;
    m_loaders.erase(found);
    loader->release();
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName)
{
    if (!pClassName)
        return NULL;
    auto found = m_loaders.find(pClassName);
    // The transparent std::less<> comparator lets find compare the const char* directly, without
    // building a std::string.
    return found == m_loaders.end() ? NULL : found->second;
}

void CCNodeLoaderLibrary::purge(bool releaseCCNodeLoaders)
{
    // Swapping first leaves m_loaders empty before any release runs. With false, the pointers are
    // only forgotten and their references stay counted.
    std::map<std::string, CCNodeLoader*, std::less<>> loaders;
    loaders.swap(m_loaders);
    if (releaseCCNodeLoaders) {
        for (auto& entry : loaders)
            entry.second->release();
    }
}

} // namespace extension
} // namespace cc
