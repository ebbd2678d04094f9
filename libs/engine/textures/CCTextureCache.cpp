/*
 * Keeps one process-wide dictionary of textures keyed by resolved file path, made on first call to
 * sharedTextureCache and released by purgeSharedTextureCache. addImage resolves the path and
 * returns a cached texture if there is one. Otherwise it picks a loader by extension: PVR and ETC
 * files go through addFileTexture, and other images are decoded into a CCImage and turned into a
 * texture. New file textures are filed in the dictionary, which holds them, and are reported to
 * the global observer. whiteTexture keeps an unretained pointer into the dictionary, so every
 * removal clears it.
 */
#include "textures/CCTextureCache.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"

namespace cc {

namespace {

// Both globals are shared by every cache instance; purging the cache leaves the observer in place.
CCTextureCache* g_sharedTextureCache = NULL;
CCTextureCache::FileLoadObserver g_fileLoadObserver;

// An empty std::function means nobody is listening, and calling an empty one would throw, hence
// the test.
void reportFileLoad(const std::string& key)
{
    if (g_fileLoadObserver)
        g_fileLoadObserver(key);
}

// Lowercases byte by byte; the cast to unsigned char keeps std::tolower defined for bytes above
// 127.
std::string lowerCase(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Tests for the text anywhere in the path, not only at its end.
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// No file has this name, so its full path is the name itself.
const std::string kWhiteTextureKey = "cc_2x2_white_image";

} // namespace

CCTextureCache::CCTextureCache() : m_pTextures(CCRefPtr<CCDictionary>::adopt(new CCDictionary())) {}

CCTextureCache::~CCTextureCache() {}

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    if (!g_sharedTextureCache)
        g_sharedTextureCache = new CCTextureCache();
    return g_sharedTextureCache;
}

// The global is cleared before the release, so it never points at a cache being torn down; the
// next sharedTextureCache call makes a fresh one.
void CCTextureCache::purgeSharedTextureCache()
{
    CCTextureCache* cache = g_sharedTextureCache;
    g_sharedTextureCache = NULL;
    if (cache)
        cache->release();
}

CCTexture2D* CCTextureCache::addImage(const char* path)
{
    if (!path)
        return NULL;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (fullPath.empty())
        return NULL;
    if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullPath)))
        return cached;

    // Extension tests run on a lowercased copy, in this order: "Hero.PNG" becomes "hero.png" and
    // matches ".png", while a path holding ".pvr" anywhere, such as "a.pvr.ccz", goes to the PVR
    // loader before any other test. ".tif" already matches ".tiff".
    const std::string lower = lowerCase(fullPath);
    if (contains(lower, ".pvr"))
        return addPVRImage(fullPath.c_str());
    if (contains(lower, ".pkm"))
        return addETCImage(fullPath.c_str());

    // A path matching none of the tests is passed on with the format unknown.
    CCImage::EImageFormat format = CCImage::kFmtUnKnown;
    if (contains(lower, ".png"))
        format = CCImage::kFmtPng;
    else if (contains(lower, ".jpg") || contains(lower, ".jpeg"))
        format = CCImage::kFmtJpg;
    else if (contains(lower, ".tif") || contains(lower, ".tiff"))
        format = CCImage::kFmtTiff;
    else if (contains(lower, ".webp"))
        format = CCImage::kFmtWebp;

    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    if (!image->initWithImageFile(fullPath.c_str(), format))
        return NULL;
    CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    if (!texture->initWithImage(image.get()))
        return NULL;
    // Filed under the full path, the same key looked up above, so the next request for this file
    // finds it.
    m_pTextures->setObject(texture.get(), fullPath);
    reportFileLoad(fullPath);
    return texture.get();  // the dictionary keeps it
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path)
{
    return addFileTexture(path, &CCTexture2D::initWithPVRFile);
}

CCTexture2D* CCTextureCache::addETCImage(const char* path)
{
    return addFileTexture(path, &CCTexture2D::initWithETCFile);
}

// Looks up and files under path exactly as given, unlike addImage; when addImage calls in, that
// path is already the full path. The caller gets an autoreleased texture while the dictionary
// holds its own reference.
CCTexture2D* CCTextureCache::addFileTexture(const char* path, bool (CCTexture2D::*init)(const char*))
{
    if (!path)
        return NULL;
    if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(path)))
        return cached;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    // Runs the chosen init member on the new texture; on failure the texture is dropped uncached.
    if (!((*texture).*init)(fullPath.c_str()))
        return NULL;
    m_pTextures->setObject(texture.get(), path);
    reportFileLoad(path);
    return static_cast<CCTexture2D*>(texture.detach()->autorelease());
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key)
{
    // Only keyed textures are looked up and cached, under the resolved key; unkeyed ones skip the
    // dictionary entirely.
    std::string fullKey;
    if (key) {
        fullKey = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
        if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullKey)))
            return cached;
    }
    CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    // A texture whose making failed is neither cached nor handed out.
    if (!texture->initWithImage(image))
        return NULL;
    if (!key)
        return texture.detach();  // the caller's own reference
    m_pTextures->setObject(texture.get(), fullKey);
    return static_cast<CCTexture2D*>(texture.detach()->autorelease());
}

void CCTextureCache::setFileLoadObserver(FileLoadObserver observer) { g_fileLoadObserver = std::move(observer); }

CCTexture2D* CCTextureCache::whiteTexture()
{
    // A layout's every sprite starts white: the texture is remembered, not looked up, until
    // a removal from the cache forgets it.
    if (m_pWhiteTexture)
        return m_pWhiteTexture;
    // A texture already filed under the white key is reused, as after a removal of some other
    // entry cleared the remembered pointer.
    if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(kWhiteTextureKey)))
        return m_pWhiteTexture = cached;
    // Four pixels of four bytes each, every bit set.
    unsigned char pixels[16];
    std::memset(pixels, 0xFF, sizeof pixels);
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    if (!image->initWithImageData(pixels, sizeof pixels, CCImage::kFmtRawData, 2, 2, 8))
        return NULL;
    CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    if (!texture->initWithImage(image.get()))
        return NULL;
    m_pTextures->setObject(texture.get(), kWhiteTextureKey);
    m_pWhiteTexture = texture.get();
    return static_cast<CCTexture2D*>(texture.detach()->autorelease());
}

// Resolves the key first, so it finds entries that addImage filed under full paths.
CCTexture2D* CCTextureCache::textureForKey(const char* key)
{
    if (!key)
        return NULL;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
    return static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullPath));
}

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    if (!texture)
        return;
    // Keys are gathered during the walk and removed after it, so the dictionary is not changed
    // while it is iterated; one texture may sit under several keys.
    std::vector<std::string> keys;
    CCDictElement* element = NULL;
    CCDICT_FOREACH(m_pTextures.get(), element)
    {
        if (element->getObject() == texture)
            keys.push_back(element->getStrKeyString());
    }
    for (const std::string& key : keys)
        m_pTextures->removeObjectForKey(key);
    // The removed texture may have been the white one, which this cache does not retain, so any
    // removal clears the pointer and the next whiteTexture call looks it up again.
    m_pWhiteTexture = NULL;
}

void CCTextureCache::removeTextureForKey(const char* textureKeyName)
{
    if (!textureKeyName)
        return;
    m_pTextures->removeObjectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(textureKeyName));
    m_pWhiteTexture = NULL;
}

} // namespace cc
